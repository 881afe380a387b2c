#include "headless/PortListing.h"

#include <filesystem>
#include <system_error>

#include "link/PortDescription.h"

namespace telvane {

std::string ListPorts(const PortMap& map, const DeviceInfo& info, const UserIdentity& who,
                      const std::string& procRoot) {
  std::string lines;
  for (int n = 1; n <= PortMap::HighestPort; ++n) {
    const std::string device = map.Device(n);
    if (device.empty()) continue;
    const PortState state = DiagnosePort(device, who, procRoot);
    std::error_code error;
    // A name with nothing behind it (most of the default table) is no port at all.
    if (state.Use == PortUse::Missing && !std::filesystem::is_symlink(device, error)) continue;
    const DeviceFacts facts = state.Use == PortUse::NotSerial ? DeviceFacts{} : info.Read(device);
    lines += DescribePort(n, device, facts, state.Why) + "\n";
  }
  return lines.empty() ? "No port found\n" : lines;
}

}  // namespace telvane
