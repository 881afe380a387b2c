/*
 * Checks how PortMap turns port numbers 1 to 50 into device paths: a built-in table, overridden
 * entry by entry by the "Ports" section of an ini file, with each unusable entry reported through
 * Problems. Each test writes its own temporary ini with Write, and the destructor removes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/PortMap.h"

namespace telvane::testing {
namespace {

class PortMapTest : public ::testing::Test {
 protected:
  ~PortMapTest() override { std::filesystem::remove(path); }

  // Writes text as the whole ini file and returns the path to give to PortMap::Load.
  std::string Write(const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      (std::string("telvane-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
       ".ini");
};

#ifdef _WIN32
TEST_F(PortMapTest, PortNumberIsTheComName) { EXPECT_EQ(PortMap::Load("").Device(5), "COM5"); }
#else
// Default ranges are 1 to 4 to ttyS0 to ttyS3, 5 to 20 to ttyUSB0 to ttyUSB15, 21 to 36 to ttyACM0
// to ttyACM15, and 37 to 50 to ttyS4 to ttyS17. For example, 20 gives ttyUSB(20 - 5) = ttyUSB15.
// Numbers outside 1 to 50 give an empty string.
TEST_F(PortMapTest, DefaultTableOnItsBoundaries) {
  // A file that does not exist yields the default table.
  const PortMap map = PortMap::Load((path.parent_path() / "no-such-telvane.ini").string());
  const std::pair<int, const char*> cases[] = {
      {1, "/dev/ttyS0"},
      {4, "/dev/ttyS3"},
      {5, "/dev/ttyUSB0"},
      {20, "/dev/ttyUSB15"},
      {21, "/dev/ttyACM0"},
      {36, "/dev/ttyACM15"},
      {37, "/dev/ttyS4"},
      {50, "/dev/ttyS17"},
      {0, ""},
      {51, ""},
  };
  for (auto [n, device] : cases) EXPECT_EQ(map.Device(n), device) << "port " << n;
}
#endif

TEST_F(PortMapTest, PortsSectionOverridesSingleNumbersOnly) {
  const PortMap defaults = PortMap::Load("");
  // Keys match without regard to case, and spaces around "=" are trimmed. Keys in other sections,
  // empty values and keys that are not COM plus a positive number leave the defaults.
  const PortMap map = PortMap::Load(
      Write("[General]\nCOM6=/dev/general\n"
            "[Ports]\nCOM5=/dev/pts/7\ncom12 = /dev/serial/by-id/usb-FTDI_FT232R-if00-port0\n"
            "COM7=\nCOM=/dev/a\nCOMx=/dev/b\nCOM0=/dev/c\nCOM-1=/dev/d\nTTY8=/dev/e\n"));
  EXPECT_EQ(map.Device(5), "/dev/pts/7");
  EXPECT_EQ(map.Device(12), "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
  for (int n : {0, 6, 7, 8, -1}) EXPECT_EQ(map.Device(n), defaults.Device(n)) << "port " << n;
}

TEST_F(PortMapTest, KeysUnderABrokenHeaderAreNotUsedAndTheFirstOfTwoNamesCounts) {
  const PortMap defaults = PortMap::Load("");
  const PortMap map = PortMap::Load(
      Write("[Ports\n;c\nCOM7=/dev/x\n[Ports]\nCOM5=/dev/a\ncom5=/dev/b\nCOM05=/dev/c\n"));
  EXPECT_EQ(map.Device(7), defaults.Device(7));
  EXPECT_EQ(map.Device(5), "/dev/a");
}

// Nothing in "Ports" is passed over without a word: a path written the Windows way works, and
// an entry that cannot be used says why, once.
TEST_F(PortMapTest, EntriesThatCannotBeUsedAreNamedWithTheReason) {
  const std::string missing = (path.parent_path() / "telvane-no-such-device").string();
  const std::string file = path.string();  // a plain file: there, but no serial device
  const PortMap map = PortMap::Load(
      Write("[Ports]\nCOM5=\"/dev/null\"\nCOM6='" + missing + "'\nCOM7=/dev/null ; USB adapter\n"
            "COM8=" + file + "\nCOM51=/dev/null\nCOM9=\ncom5=/dev/zero\n"));
  EXPECT_EQ(map.Device(5), "/dev/null") << "the quotes are not part of the path";
  std::vector<std::string> expected = {
      "Ports: 'COM51' names no port from COM1 to COM50; ignored",
      "COM9: no device is named; COM9 keeps its usual device",
      "com5: '/dev/zero' is ignored; the first entry for COM5 counts",
  };
#ifndef _WIN32
  // The expected order is not file order: COM51, COM9 and com5 come first, then the device checks
  // for COM6, COM7 and COM8.
  expected.push_back("COM6: '" + missing + "' does not exist");
  expected.push_back("COM7: '/dev/null ; USB adapter' does not exist");
  expected.push_back("COM8: '" + file + "' is not a serial device");
#endif
  EXPECT_EQ(map.Problems(), expected);
}

TEST_F(PortMapTest, AFileOfManyWrongEntriesNamesTwentyAndCountsTheRest) {
  std::string text = "[Ports]\n";
  // 1000 bad keys: 20 are named one by one, and the remaining 1000 - 20 = 980 are folded into a
  // last line.
  for (int n = 0; n < 1000; ++n) text += "X" + std::to_string(n) + "=/dev/null\n";
  const std::vector<std::string> problems = PortMap::Load(Write(text)).Problems();
  ASSERT_EQ(problems.size(), 21u);
  EXPECT_EQ(problems.back(), "Ports: ... and 980 more entries that cannot be used");
}

}  // namespace
}  // namespace telvane::testing
