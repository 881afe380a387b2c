#pragma once
// DeviceInfo from the Linux device tree. The tty's "device" link leads to the serial driver's
// folder (where an FTDI adapter keeps latency_timer); the USB device's attributes (idVendor,
// idProduct, manufacturer, product, serial) are in the nearest folder above it that has
// idVendor. Stable names are the links of the by-id folder that lead to the same device.
//
// Both roots can be moved, so tests can lay out a device tree of their own: the environment
// variable TELVANE_SYSFS_ROOT stands for /sys and TELVANE_SERIAL_BY_ID for /dev/serial/by-id.
// Elsewhere than Linux the folders do not exist and every device reads as unknown.
#include <string>

#include "link/DeviceInfo.h"

namespace telvane {

class SysfsDeviceInfo : public DeviceInfo {
 public:
  SysfsDeviceInfo(std::string sysfsRoot, std::string byIdFolder)
      : sysfsRoot_(std::move(sysfsRoot)), byIdFolder_(std::move(byIdFolder)) {}
  // The roots the environment names, or /sys and /dev/serial/by-id.
  static SysfsDeviceInfo FromEnvironment();

  DeviceFacts Read(const std::string& devicePath) const override;

 private:
  std::string sysfsRoot_;
  std::string byIdFolder_;
};

}  // namespace telvane
