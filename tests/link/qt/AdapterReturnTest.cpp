// A lost adapter coming back: pseudo-terminals stand in for it, a symbolic link for the name
// the "Ports" section pins it by, and a device tree laid out by the test for its USB serial
// number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/qt/QtTimer.h"
#include "link/qt/PortWatch.h"
#include "link/qt/QtSerialPort.h"
#include "tests/link/qt/PseudoTerminal.h"
#include "tests/qt/EventLoop.h"

namespace telvane::testing {
namespace {

namespace fs = std::filesystem;
constexpr int Number = 42;

class AdapterReturnTest : public ::testing::Test {
 protected:
  AdapterReturnTest() {
    fs::remove_all(dir);
    fs::create_directories(dir / "sys" / "class" / "tty");
    std::ofstream(ini) << "[Ports]\nCOM" << Number << "=" << link.string() << "\n";
    setenv("TELVANE_SYSFS_ROOT", (dir / "sys").c_str(), 1);
    port = std::make_unique<QtSerialPort>(PortMap::Load(ini.string()));
    port->SetOnGone([this](const std::string&) { ++lost; });
    port->SetOnData([this](std::string_view bytes) { received += bytes; });
    port->SetPort(Number);
    port->SetBaud(19200);
    QObject::connect(port.get(), &QtSerialPort::Reopened, [this](int n, const QString& device) {
      reopened.push_back({n, device.toStdString()});
    });
  }
  ~AdapterReturnTest() override {
    port.reset();
    unsetenv("TELVANE_SYSFS_ROOT");
    fs::remove_all(dir);
  }

  void PointLinkAt(const fs::path& target) {
    fs::remove(link);
    fs::create_symlink(target, link);
  }
  // The USB serial number the device tree gives a pseudo-terminal (/dev/pts/N is tty "N").
  void GiveSerial(const PseudoTerminal& pty, const std::string& serial) {
    const fs::path device = dir / "sys" / "class" / "tty" / fs::path(pty.SlavePath()).filename() / "device";
    fs::create_directories(device);
    std::ofstream(device / "idVendor") << "0403\n";
    std::ofstream(device / "idProduct") << "6001\n";
    std::ofstream(device / "serial") << serial << "\n";
  }
  void Unplug(PseudoTerminal& pty) {
    pty.CloseMaster();
    ASSERT_TRUE(RunEventsUntil([this] { return lost > 0; }));
    ASSERT_TRUE(port->AwaitsReturn());
  }

  // A folder of each test's own: ctest runs the cases of this file side by side, and a shared
  // one was removed under a running case by the next one's set-up.
  fs::path dir = fs::temp_directory_path() /
                 (std::string("telvane-adapter-return-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path ini = dir / "Telvane.ini";
  fs::path link = dir / "adapter";
  std::unique_ptr<QtSerialPort> port;
  int lost = 0;
  std::string received;
  std::vector<std::pair<int, std::string>> reopened;
};

TEST_F(AdapterReturnTest, TheSamePathAgainASerialDeviceIsReopenedAnythingElseIsNot) {
  auto first = std::make_unique<PseudoTerminal>();
  PointLinkAt(first->SlavePath());
  ASSERT_TRUE(port->Open()) << port->ErrorText();
  Unplug(*first);

  EXPECT_FALSE(port->TryReopen()) << "the link leads nowhere";
  std::ofstream(dir / "file") << "x";
  PointLinkAt(dir / "file");
  EXPECT_FALSE(port->TryReopen()) << "a file is no adapter";
  PointLinkAt(dir);
  EXPECT_FALSE(port->TryReopen()) << "nor is a folder";
  EXPECT_FALSE(port->IsOpen());

  PseudoTerminal second;
  PointLinkAt(second.SlavePath());
  ASSERT_TRUE(port->TryReopen());
  EXPECT_TRUE(port->IsOpen());
  EXPECT_FALSE(port->AwaitsReturn());
  EXPECT_EQ(reopened, (std::vector<std::pair<int, std::string>>{{Number, link.string()}}));
  second.Send("after the return");
  EXPECT_TRUE(RunEventsUntil([this] { return received == "after the return"; }));
}

TEST_F(AdapterReturnTest, AnAdapterWithASerialNumberIsKnownByItAlone) {
  PseudoTerminal first;
  GiveSerial(first, "A10K3Z9X");
  PointLinkAt(first.SlavePath());
  ASSERT_TRUE(port->Open()) << port->ErrorText();
  Unplug(first);

  // Another adapter under the old name is not opened without the operator.
  PseudoTerminal other;
  GiveSerial(other, "B77Q1");
  PointLinkAt(other.SlavePath());
  EXPECT_FALSE(port->TryReopen());
  EXPECT_FALSE(port->IsOpen());

  PseudoTerminal same;
  GiveSerial(same, "A10K3Z9X");
  PointLinkAt(same.SlavePath());
  EXPECT_TRUE(port->TryReopen());
  EXPECT_TRUE(port->IsOpen());
}

// The operator's choice opens what the map names now, and ends the wait for the lost one.
TEST_F(AdapterReturnTest, ChoosingThePortAgainOpensTheCurrentDevice) {
  PseudoTerminal first;
  PointLinkAt(first.SlavePath());
  ASSERT_TRUE(port->Open());
  Unplug(first);
  PseudoTerminal now;
  std::ofstream(ini) << "[Ports]\nCOM" << Number << "=" << now.SlavePath() << "\n";
  port->SetMap(PortMap::Load(ini.string()));
  ASSERT_TRUE(port->Open()) << port->ErrorText();
  EXPECT_FALSE(port->AwaitsReturn());
  now.Send("x");
  EXPECT_TRUE(RunEventsUntil([this] { return received == "x"; }));
}

TEST_F(AdapterReturnTest, TheWatchSeesADeviceAppearAndTheSectionChangeAndReopensTheLostOne) {
  PortWatch watch(*port, ini.string());
  int changed = 0;
  QObject::connect(&watch, &PortWatch::ListChanged, [&] { ++changed; });
  watch.Start();
  RunEventsFor(1200);
  EXPECT_EQ(changed, 0) << "nothing changed, nothing told";

  auto first = std::make_unique<PseudoTerminal>();
  PointLinkAt(first->SlavePath());
  ASSERT_TRUE(RunEventsUntil([&] { return changed == 1; }, 2500));

  std::ofstream(ini) << "[Ports]\nCOM" << Number << "=" << link.string() << "\nCOM43=" << first->SlavePath() << "\n";
  ASSERT_TRUE(RunEventsUntil([&] { return changed == 2; }, 2500));
  EXPECT_EQ(port->Map().Device(43), first->SlavePath());

  ASSERT_TRUE(port->Open());
  Unplug(*first);
  PseudoTerminal second;
  PointLinkAt(second.SlavePath());
  EXPECT_TRUE(RunEventsUntil([&] { return reopened.size() == 1; }, 2500));
}

}  // namespace
}  // namespace telvane::testing
