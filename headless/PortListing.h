#pragma once
// `telvane --ports`: every port number whose device is there, or that names something that
// cannot be a serial device, in one line each with what the system says of it and its state.
#include <string>

#include "link/DeviceInfo.h"
#include "link/PortDiagnosis.h"
#include "link/PortMap.h"

namespace telvane {

// One line per port, or "No port found" when no number leads to anything.
std::string ListPorts(const PortMap& map, const DeviceInfo& info, const UserIdentity& who,
                      const std::string& procRoot = "/proc");

}  // namespace telvane
