// Why a device can or cannot be the serial line. Pseudo-terminals stand in for adapters, a
// child process holds one for "held by", and the permission judgement is made for a user
// other than the root these tests run as.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "link/PortDiagnosis.h"

namespace telvane::testing {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal whose slave side nobody has open.
class Pty {
 public:
  // posix_openpt opens a master, grantpt and unlockpt make its slave openable, and ptsname gives
  // the slave's path. Only the master is kept open, so the slave exists but nothing uses it.
  Pty() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    grantpt(master_);
    unlockpt(master_);
    path_ = ptsname(master_);
  }
  // Closing the master makes the slave go away.
  ~Pty() { close(master_); }
  const std::string& Path() const { return path_; }

 private:
  int master_;
  std::string path_;
};

// A process named `program` holding `device` open as its standard input until the end.
class Holder {
 public:
  // The child opens the device, makes it standard input with dup2 and execs program with the
  // argument "60", which sleep takes as seconds. _exit(127) ends the child if the exec fails.
  Holder(const std::string& program, const std::string& device) {
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(device.c_str(), O_RDWR | O_NOCTTY);
      dup2(fd, 0);
      execl(program.c_str(), program.c_str(), "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until the child has the device open under its new name.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const fs::path fd0 = "/proc/" + std::to_string(pid_) + "/fd/0";
    std::error_code error;
    // Polls every 5 ms for at most 5 seconds until /proc shows fd 0 linked to the device and comm
    // equal to the program's file name. Until the exec, the forked child still carries the test
    // binary's name, so a diagnosis made then would name the wrong program.
    while (std::chrono::steady_clock::now() < until &&
           (fs::read_symlink(fd0, error) != device || Name() != fs::path(program).filename().string()))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~Holder() {
    // SIGKILL ends the sleep early and waitpid reaps the child, so the device is released before
    // the next block diagnoses it.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  int Pid() const { return pid_; }

 private:
  std::string Name() const {
    // /proc/PID/comm holds the process name on one line.
    std::ifstream comm("/proc/" + std::to_string(pid_) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
  }
  pid_t pid_;
};

class PortDiagnosisTest : public ::testing::Test {
 protected:
  PortDiagnosisTest() {
    // Clears whatever an earlier run left under the same name before creating the folder again.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~PortDiagnosisTest() override { fs::remove_all(dir); }

  // Root passes every permission check, so tests that use it see only the other reasons.
  const UserIdentity root{0, {0}};
  fs::path dir = fs::path(::testing::TempDir()) /
      (std::string("telvane-port-diagnosis-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PortDiagnosisTest, WhatCannotBeASerialDeviceIsNamedForWhatItIs) {
  std::ofstream(dir / "file") << "x";
  fs::create_symlink(dir / "gone", dir / "dangling");
  // "/dev/" plus 9995 characters gives the 10000 that the expected reason reports.
  const std::string longPath = "/dev/" + std::string(9995, 'x');
  const struct {
    std::string path;
    PortUse use;
    std::string why;
  } cases[] = {
      {dir.string(), PortUse::NotSerial, dir.string() + " is a folder, not a serial device"},
      {(dir / "file").string(), PortUse::NotSerial, (dir / "file").string() + " is a file, not a serial device"},
      {"/dev/null", PortUse::NotSerial, "/dev/null is not a serial device"},
      {(dir / "dangling").string(), PortUse::Missing,
       (dir / "dangling").string() + " is a link to nothing (" + (dir / "gone").string() + ")"},
      {longPath, PortUse::NotSerial, "the path is 10000 characters long"},
      {(dir / "absent").string(), PortUse::Missing, (dir / "absent").string() + ": no such device"},
  };
  for (const auto& c : cases) {
    const PortState state = DiagnosePort(c.path, root);
    // Only the first 80 characters are printed, so the long path does not flood a failure message.
    EXPECT_EQ(state.Use, c.use) << c.path.substr(0, 80);
    EXPECT_EQ(state.Why, c.why);
  }
}

TEST_F(PortDiagnosisTest, AFreePseudoTerminalAndALinkToItAreFree) {
  Pty pty;
  fs::create_symlink(pty.Path(), dir / "adapter");
  for (const std::string& path : {pty.Path(), (dir / "adapter").string()}) {
    const PortState state = DiagnosePort(path, root);
    EXPECT_EQ(state.Use, PortUse::Free) << path;
    EXPECT_EQ(state.Why, "free");
    EXPECT_EQ(PortProblem(path), "");
  }
}

TEST_F(PortDiagnosisTest, AHoldingProcessIsNamedWithItsIdAndTheUsualGrabbersWithTheirRemedy) {
  Pty pty;
  // Copies of sleep under these names give the holding process the names the diagnosis looks for.
  // owner_all makes the copies executable.
  fs::copy_file("/bin/sleep", dir / "ModemManager");
  fs::copy_file("/bin/sleep", dir / "brltty");
  fs::permissions(dir / "ModemManager", fs::perms::owner_all);
  fs::permissions(dir / "brltty", fs::perms::owner_all);
  {
    Holder holder("/bin/sleep", pty.Path());
    const PortState state = DiagnosePort(pty.Path(), root);
    EXPECT_EQ(state.Use, PortUse::Held);
    EXPECT_EQ(state.Why, pty.Path() + " is held by another program: sleep (pid " +
                             std::to_string(holder.Pid()) + ")");
  }
  {
    Holder holder((dir / "ModemManager").string(), pty.Path());
    EXPECT_EQ(DiagnosePort(pty.Path(), root).Why,
              pty.Path() + " is held by ModemManager (pid " + std::to_string(holder.Pid()) +
                  "), which takes USB serial adapters for modems: stop it (sudo systemctl stop "
                  "ModemManager) or keep it off the adapter with a udev rule (user guide, "
                  "\"Connecting an adapter\")");
  }
  {
    Holder holder((dir / "brltty").string(), pty.Path());
    const std::string why = DiagnosePort(pty.Path(), root).Why;
    // Comparing the position with 0 checks only that the message starts with this text; the rest
    // of the remedy is not compared.
    EXPECT_EQ(why.find(pty.Path() + " is held by brltty (pid " + std::to_string(holder.Pid()) +
                       "), the Braille display driver: remove the package brltty"),
              0u)
        << why;
  }
  // Once the holder is gone the port is free again; our own open never counts as another's.
  const int own = open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
  EXPECT_EQ(DiagnosePort(pty.Path(), root).Use, PortUse::Free);
  close(own);
}

// A device node like a real adapter's: the owner root, the group dialout, mode 0660.
TEST_F(PortDiagnosisTest, NotPermittedNamesTheGroupThatOwnsTheDeviceAndHowToJoinIt) {
  // Without a dialout group the node gets gid 20, and the expected message names that number
  // instead.
  const group* dialout = getgrnam("dialout");
  const gid_t gid = dialout ? dialout->gr_gid : 20;
  const std::string groupName = dialout ? "dialout" : std::to_string(gid);
  const std::string node = (dir / "ttyUSB0").string();
  // A character node with no terminal behind it. Creating it and giving it to root both need root.
  ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0660, makedev(1, 3)), 0) << "mknod needs root";
  ASSERT_EQ(chown(node.c_str(), 0, gid), 0);
  // mknod's mode is reduced by the umask, so chmod sets 0660 exactly.
  chmod(node.c_str(), 0660);
  // The outsider is user 1000 with groups 1000 and 24 but not the node's group; the member has the
  // node's group.
  const UserIdentity outsider{1000, {1000, 24}};
  const UserIdentity member{1000, {1000, static_cast<unsigned>(gid)}};

  const PortState refused = DiagnosePort(node, outsider);
  EXPECT_EQ(refused.Use, PortUse::NotPermitted);
  EXPECT_EQ(refused.Why, "you are not in the group '" + groupName + "' that owns " + node +
                             ": sudo adduser USER " + groupName + ", then log out and in again");
  // A member gets past the permission; this node is no terminal, which is the next thing said.
  EXPECT_EQ(DiagnosePort(node, member).Use, PortUse::NotSerial);

  // With mode 0600 only the owner, root, may open it, so group membership no longer helps the
  // member.
  chmod(node.c_str(), 0600);
  EXPECT_EQ(DiagnosePort(node, member).Why,
            "you may not open " + node +
                " (only its owner may): ask the administrator for a udev rule giving it to the "
                "group 'dialout'");
  // No mode refuses root, so root reaches the terminal check.
  EXPECT_EQ(DiagnosePort(node, UserIdentity{0, {0}}).Use, PortUse::NotSerial);
}

}  // namespace
}  // namespace telvane::testing
#endif
