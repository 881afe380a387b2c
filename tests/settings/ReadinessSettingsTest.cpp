// The readiness check's section of the settings file: what it keeps, what it reads back, and
// that the rest of the file stays byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "settings/ReadinessSettings.h"
#include "tests/support/FileBytes.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under gtest's TempDir, named after the test, so files never carry
// over between tests; SetUp creates it and TearDown removes it with everything in it.
class ReadinessSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode keeps "\r\n" and every other byte exactly as given, which matters because the
  // tests compare the saved file byte for byte.
  void WriteFile(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Bytes() const { return testing::FileBytes(path_); }

  // path_ is built from folder_, so folder_ must stay declared first: members initialise in
  // declaration order, and swapping them would build path_ from an empty folder_.
  fs::path folder_ = fs::path(::testing::TempDir()) /
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string path_ = (folder_ / "Telvane.ini").string();
};

// The eight keys of "General" with the spacing, comments, case and line ends an operator may
// have left, a section of ports and a line no profile reader understands.
const std::string HandEdited =
    "; set up by the federation\r\n"
    "[General]\r\n"
    "Language = 4\r\n"
    "Languages=1001000000110100\r\n"
    "ComPort=3\r\n"
    "loops=25\r\n"
    "EchoInterval=150\r\n"
    "FindInterval=250\r\n"
    "JudgeNoInterval=190\r\n"
    "BaudRate=19200\r\n"
    "\r\n"
    "[Ports]\n"
    "3=/dev/ttyUSB0\n"
    "this line is not understood\n";

// The section must be appended after the hand-edited text, with CRLF lines, comments, blanks and
// the unknown line before it left untouched.
TEST_F(ReadinessSettingsTest, TheSectionIsAddedAndEveryOtherByteOfTheFileStays) {
  WriteFile(HandEdited);
  ReadinessSettings values;
  values.Expected = "1,2,4";
  values.Event = "Nationals \xE2\x80\x94 3 m springboard";
  values.Operator = "J. Smith";
  values.Limits.LostNotReadyPercent = 2.5;
  values.AwardStep = true;
  {
    // Each block opens its own Settings, so every step reads the file as the previous save left
    // it.
    Settings file(path_);
    WriteReadinessSettings(file, values);
    file.Save();
  }
  const std::string saved = Bytes();
  ASSERT_GE(saved.size(), HandEdited.size());
  // A prefix comparison: whatever the section adds, the first HandEdited.size() bytes must be the
  // original file unchanged.
  EXPECT_EQ(saved.substr(0, HandEdited.size()), HandEdited);
  EXPECT_NE(saved.find("[Readiness]"), std::string::npos);
  EXPECT_NE(saved.find("LostNotReadyPercent=2.5"), std::string::npos) << saved;

  // Saving the same values again leaves the file as it is; a changed value changes its line.
  {
    Settings file(path_);
    // A read followed by a write of the same values must give back exactly the bytes it read, so
    // the round trip can change nothing.
    WriteReadinessSettings(file, ReadReadinessSettings(file));
    file.Save();
  }
  EXPECT_EQ(Bytes(), saved);
  {
    Settings file(path_);
    ReadinessSettings changed = ReadReadinessSettings(file);
    changed.Venue = "Aquatics Centre";
    WriteReadinessSettings(file, changed);
    file.Save();
  }
  std::string expected = saved;
  const std::string before = "Venue=";
  // Venue was never set, so the first save wrote an empty "Venue=" line; the only change expected
  // is the new text placed right after the first "Venue=" in that file.
  expected.insert(expected.find(before) + before.size(), "Aquatics Centre");
  EXPECT_EQ(Bytes(), expected);
}

// The three long texts are built around a cut after byte 2000: Operator's two-byte letter
// straddles it and is dropped whole, while Venue's letter ends exactly on it and is kept, so 2000
// bytes are read back.
TEST_F(ReadinessSettingsTest, ValuesReadBackAsWrittenAndTextsAreMadeStorable) {
  WriteFile("");
  ReadinessSettings values;
  values.Expected = "11";
  values.Event = "Day 1\r\nheat\x01";
  values.Event.append(3000, 'x');
  values.Operator.assign(1999, 'a');
  values.Operator.append("\xC3\xA9");  // a two-byte letter across the cut
  values.Venue.assign(1998, 'a');
  values.Venue.append("\xC3\xA9z");  // a two-byte letter that ends where the cut falls
  values.ReportFolder = "/home/op/reports";
  values.Loops = 100;
  values.Limits.AwardSeconds = 90;
  values.Limits.LostWarningPercent = 0.5;
  values.Limits.MedianWarningMs = 25;
  values.Limits.P95WarningMs = 55.5;
  values.Limits.BatteryWeakBelow = 40;
  values.Limits.BatteryLowBelow = 25;
  {
    Settings file(path_);
    WriteReadinessSettings(file, values);
    file.Save();
  }
  const ReadinessSettings read = ReadReadinessSettings(Settings(path_));
  EXPECT_EQ(read.Expected, "11");
  // CR, LF and \x01 each come back as a blank: "Day 1\r\nheat\x01" reads as "Day 1  heat ", 12
  // bytes, before the 3000 'x' bytes are cut to MaxTextBytes.
  EXPECT_EQ(read.Event.substr(0, 12), "Day 1  heat ");
  EXPECT_EQ(read.Event.size(), ReadinessSettings::MaxTextBytes);
  EXPECT_EQ(read.Operator, std::string(1999, 'a'));
  EXPECT_EQ(read.Venue, std::string(1998, 'a') + "\xC3\xA9");
  EXPECT_EQ(read.ReportFolder, "/home/op/reports");
  EXPECT_EQ(read.Loops, 100);
  // AwardStep and LostNotReadyPercent were never set, so they read back as their defaults, false
  // and 2.0.
  EXPECT_FALSE(read.AwardStep);
  EXPECT_EQ(read.Limits.AwardSeconds, 90);
  EXPECT_EQ(read.Limits.LostNotReadyPercent, 2.0);
  EXPECT_EQ(read.Limits.LostWarningPercent, 0.5);
  EXPECT_EQ(read.Limits.MedianWarningMs, 25.0);
  EXPECT_EQ(read.Limits.P95WarningMs, 55.5);
  EXPECT_EQ(read.Limits.BatteryWeakBelow, 40);
  EXPECT_EQ(read.Limits.BatteryLowBelow, 25);
}

// Each value is broken in its own way: a word, a zero, a decimal comma, a negative number, "nan"
// and a percentage above 100.
TEST_F(ReadinessSettingsTest, AHandEditedValueThatIsNoNumberOrOutOfRangeReadsAsTheDefault) {
  WriteFile(
      "[Readiness]\n"
      "Loops=forty\n"
      "AwardSeconds=0\n"
      "LostNotReadyPercent=2,5\n"
      "P95WarningMs=-3\n"
      "MedianWarningMs=nan\n"
      "BatteryLowBelow=101\n");
  const ReadinessSettings read = ReadReadinessSettings(Settings(path_));
  // The expectations compare against a default-constructed ReadinessSettings rather than literal
  // numbers, so they still hold if a default changes.
  const ReadinessSettings defaults;
  EXPECT_EQ(read.Loops, defaults.Loops);
  EXPECT_EQ(read.Limits.AwardSeconds, defaults.Limits.AwardSeconds);
  EXPECT_EQ(read.Limits.LostNotReadyPercent, defaults.Limits.LostNotReadyPercent);
  EXPECT_EQ(read.Limits.P95WarningMs, defaults.Limits.P95WarningMs);
  EXPECT_EQ(read.Limits.MedianWarningMs, defaults.Limits.MedianWarningMs);
  EXPECT_EQ(read.Limits.BatteryLowBelow, defaults.Limits.BatteryLowBelow);
}

}  // namespace
}  // namespace telvane
