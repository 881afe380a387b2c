/*
 * Builds the `--ports` text: each port number from 1 to the highest that maps to a device and
 * leads to something gets one descriptive line.
 */
#include "headless/PortListing.h"


#include "link/PortDescription.h"

namespace telvane {

std::string ListPorts(const PortMap& map, const DeviceInfo& info, const UserIdentity& who,
                      const std::string& procRoot) {
  std::string lines;
  for (int n = 1; n <= PortMap::HighestPort; ++n) {
    const std::string device = map.Device(n);
    if (device.empty()) continue;
    const PortState state = DiagnosePort(device, who, procRoot);
    if (NothingAt(device, state)) continue;
    // Only a device that may be serial is asked for facts; a non-serial one is described with
    // empty facts.
    const DeviceFacts facts = state.Use == PortUse::NotSerial ? DeviceFacts{} : info.Read(device);
    lines += DescribePort(n, device, facts, state.Why) + "\n";
  }
  return lines.empty() ? "No port found\n" : lines;
}

}  // namespace telvane
