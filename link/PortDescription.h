#pragma once
// One port in one line, as the selector's tool tip and `telvane --ports` show it: number,
// device, stable name, maker and product, USB vendor:product and serial number, and state.
#include <string>

#include "link/DeviceInfo.h"

namespace telvane {

std::string DescribePort(int number, const std::string& device, const DeviceFacts& facts,
                         const std::string& state);

}  // namespace telvane
