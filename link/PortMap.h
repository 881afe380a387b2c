#pragma once
// Which device a port number of the selector (1 to 50) stands for. On Windows port n is
// "COMn". Elsewhere a fixed table gives the usual device names, and the section "Ports" of
// the settings file overrides single numbers ("COM5=/dev/serial/by-id/usb-FTDI..."), so an
// operator can pin an adapter by its stable link and tests can point a number at a
// pseudo-terminal.
#include <map>
#include <string>
#include <vector>

namespace telvane {

class PortMap {
 public:
  // The selector's last number.
  static constexpr int HighestPort = 50;

  // The defaults with the overrides of the file's "Ports" section, read by the same rules as
  // the rest of the file (common/IniDocument.h); a missing or unreadable file leaves the
  // defaults. Read once at start, before the ports are probed.
  static PortMap Load(const std::string& iniPath);

  // The device path of port `n`; empty for a number without one.
  std::string Device(int n) const;

  // What keeps an entry of "Ports" from being used, one trace line each (the first 20, then
  // how many more): a key that names no port of the selector, an empty path, a second entry
  // for a number, and, looked at now, a device that does not exist or is not a serial device
  // ("COM42: '/dev/ttyUSB9' does not exist"). Windows device names are not files, so there
  // only the entries themselves are checked.
  std::vector<std::string> Problems() const;

 private:
  std::map<int, std::string> overrides_;
  std::vector<std::string> ignored_;
  std::size_t ignoredTotal_ = 0;
};

}  // namespace telvane
