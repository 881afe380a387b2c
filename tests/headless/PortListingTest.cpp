// `telvane --ports` over a "Ports" section that points numbers at a pseudo-terminal and at
// everything that cannot be a serial device.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "headless/PortListing.h"
#include "link/SysfsDeviceInfo.h"

namespace telvane::testing {
namespace {

namespace fs = std::filesystem;

// Builds a folder, a regular file, a dangling link and a pseudo-terminal. It then writes a Ports
// section that maps COM5 to COM11 onto these, /dev/null, an over-long path and a missing file, and
// checks the line ListPorts gives each.
TEST(PortListingTest, EachPortInOneLineWithItsStateOrWhyItIsNoPort) {
  const fs::path dir = fs::path(::testing::TempDir()) /
      (std::string("telvane-port-listing-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "file") << "x";
  fs::create_symlink(dir / "gone", dir / "dangling");
  // The pseudo-terminal's slave is a real terminal device and the only entry listed as free.
  // grantpt and unlockpt make it usable, and ptsname gives its path.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  grantpt(master);
  unlockpt(master);
  const std::string pty = ptsname(master);
  // "/dev/" plus 9995 characters makes 10000. The listing shows the first 120, then "...", then
  // the full length.
  const std::string longPath = "/dev/" + std::string(9995, 'y');
  std::ofstream(dir / "Telvane.ini") << "[Ports]\nCOM5=" << pty << "\nCOM6=" << (dir / "folder").string()
                                     << "\nCOM7=/dev/null\nCOM8=" << (dir / "dangling").string()
                                     << "\nCOM9=" << longPath << "\nCOM10=" << (dir / "file").string()
                                     << "\nCOM11=" << (dir / "absent").string() << "\n";

  const std::string listing =
      ListPorts(PortMap::Load((dir / "Telvane.ini").string()),
                SysfsDeviceInfo((dir / "sys").string(), (dir / "by-id").string()), UserIdentity{0, {0}});
  std::map<std::string, std::string> lines;
  std::istringstream in(listing);
  // Lines are keyed by the text before the first colon, so each port can be looked up by name.
  for (std::string line; std::getline(in, line);) lines[line.substr(0, line.find(':'))] = line;

  EXPECT_EQ(lines["COM5"], "COM5: " + pty + ", free");
  EXPECT_EQ(lines["COM6"], "COM6: " + (dir / "folder").string() + ", " + (dir / "folder").string() +
                               " is a folder, not a serial device");
  EXPECT_EQ(lines["COM7"], "COM7: /dev/null, /dev/null is not a serial device");
  EXPECT_EQ(lines["COM8"], "COM8: " + (dir / "dangling").string() + ", " + (dir / "dangling").string() +
                               " is a link to nothing (" + (dir / "gone").string() + ")");
  EXPECT_EQ(lines["COM9"], "COM9: " + longPath.substr(0, 120) + "..., the path is 10000 characters long");
  EXPECT_EQ(lines["COM10"], "COM10: " + (dir / "file").string() + ", " + (dir / "file").string() +
                                " is a file, not a serial device");
  EXPECT_EQ(lines.count("COM11"), 0u) << "nothing there is no port";
  // The master stays open until the listing is done, so the slave exists while it is examined.
  close(master);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace telvane::testing
#endif
