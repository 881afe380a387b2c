// What the system says of an adapter, read from a device tree laid out by the test the way
// Linux lays out an FTDI adapter: /sys/class/tty/ttyUSB0/device leads to the driver's folder
// (latency_timer), two folders below the USB device (idVendor, serial, ...).
#include <gtest/gtest.h>

// The device tree is Linux's, and its links need no privileges there.
#ifndef _WIN32

#include <filesystem>
#include <fstream>

#include "link/PortDescription.h"
#include "link/SysfsDeviceInfo.h"

namespace telvane::testing {
namespace {

namespace fs = std::filesystem;

// The descriptive files end in a newline, as sysfs writes them. An empty file stands for
// /dev/ttyUSB0 and the by-id folder starts empty, so each test adds what it needs.
class DeviceInfoTest : public ::testing::Test {
 protected:
  DeviceInfoTest() {
    fs::remove_all(root);
    fs::create_directories(usb / "1-1:1.0" / "ttyUSB0");
    fs::create_directories(root / "sys" / "class" / "tty" / "ttyUSB0");
    fs::create_directory_symlink(usb / "1-1:1.0" / "ttyUSB0",
                                 root / "sys" / "class" / "tty" / "ttyUSB0" / "device");
    Write(usb / "idVendor", "0403\n");
    Write(usb / "idProduct", "6001\n");
    Write(usb / "manufacturer", "FTDI\n");
    Write(usb / "product", "FT232R USB UART\n");
    Write(usb / "serial", "A10K3Z9X\n");
    fs::create_directories(root / "dev" / "serial" / "by-id");
    Write(root / "dev" / "ttyUSB0", "");
  }
  ~DeviceInfoTest() override { fs::remove_all(root); }

  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
  // Points the reader at the built sys and by-id roots, then describes the device node there.
  DeviceFacts Read() const {
    return SysfsDeviceInfo((root / "sys").string(), (root / "dev" / "serial" / "by-id").string())
        .Read((root / "dev" / "ttyUSB0").string());
  }

  fs::path root = fs::path(::testing::TempDir()) /
      (std::string("telvane-device-info-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path usb = root / "sys" / "devices" / "pci0000:00" / "usb1" / "1-1";
};

TEST_F(DeviceInfoTest, AdapterIsDescribedByWhatTheSystemSays) {
  // The relative target ../../ttyUSB0 resolves from dev/serial/by-id to the device node, which
  // makes this link the device's stable name.
  const fs::path stable = root / "dev" / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A10K3Z9X-if00-port0";
  fs::create_symlink("../../ttyUSB0", stable);
  Write(usb / "1-1:1.0" / "ttyUSB0" / "latency_timer", "16\n");
  const DeviceFacts facts = Read();
  EXPECT_EQ(facts.StableName, stable.string());
  // The line joins the port number, path, stable name, maker and product, USB ids and serial, then
  // the state. Trailing newlines from the files are dropped.
  EXPECT_EQ(DescribePort(5, "/dev/ttyUSB0", facts, "free"),
            "COM5: /dev/ttyUSB0, " + stable.string() +
                ", FTDI FT232R USB UART, USB 0403:6001 serial A10K3Z9X, free");
  EXPECT_EQ(LatencyNote(facts),
            "response times include up to 16 ms of the adapter's latency timer; set it to 1 ms "
            "(see \"Connecting an adapter\" in the user guide)");
}

TEST_F(DeviceInfoTest, LatencyNoteOnlyForATimerAboveTwoMilliseconds) {
  // Only a whole number above 2 earns the note, and 255 without a newline still counts. An empty
  // file, letters, a negative value, a unit suffix and a number too large for 64 bits give no
  // note.
  const std::pair<const char*, bool> cases[] = {
      {"1\n", false}, {"2\n", false}, {"3\n", true}, {"255", true},  {"", false},
      {"abc", false}, {"-4", false},  {"16ms", false}, {"99999999999999999999", false},
  };
  for (auto [value, noted] : cases) {
    Write(usb / "1-1:1.0" / "ttyUSB0" / "latency_timer", value);
    EXPECT_EQ(!LatencyNote(Read()).empty(), noted) << "latency_timer '" << value << "'";
  }
  // With no latency_timer file, there is no timer value.
  fs::remove(usb / "1-1:1.0" / "ttyUSB0" / "latency_timer");
  EXPECT_FALSE(Read().LatencyTimerMs);
}

TEST_F(DeviceInfoTest, UnknownDeviceHasEmptyFactsAndAShortLine) {
  fs::remove_all(root / "sys" / "class");
  // Roots that do not exist give empty facts, so the line has only the port and the path before
  // the state.
  const DeviceFacts facts = SysfsDeviceInfo((root / "nothing").string(), (root / "none").string())
                                .Read("/dev/pts/7");
  EXPECT_EQ(DescribePort(42, "/dev/pts/7", facts, "free"), "COM42: /dev/pts/7, free");
  // A 10000-character path is cut to 120 characters plus three for the ellipsis.
  EXPECT_EQ(DescribePort(6, std::string(10000, 'x'), {}, "not serial").size(),
            std::string("COM6: ").size() + 120 + 3 + std::string(", not serial").size());
}

}  // namespace
}  // namespace telvane::testing
#endif
