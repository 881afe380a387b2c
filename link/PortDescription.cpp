#include "link/PortDescription.h"

namespace telvane {

namespace {
// A path longer than this is shown by its start: it cannot be a device anyway.
constexpr std::size_t ShownPathChars = 120;
}  // namespace

// Empty fields are left out rather than shown as blanks, so the line stays short for a
// pseudo-terminal or a built-in port.
std::string DescribePort(int number, const std::string& device, const DeviceFacts& facts,
                         const std::string& state) {
  std::string line = "COM" + std::to_string(number) + ": " +
                     (device.size() > ShownPathChars ? device.substr(0, ShownPathChars) + "..." : device);
  if (!facts.StableName.empty()) line += ", " + facts.StableName;
  std::string maker = facts.Maker;
  if (!facts.Product.empty()) maker += (maker.empty() ? "" : " ") + facts.Product;
  if (!maker.empty()) line += ", " + maker;
  if (!facts.VendorId.empty()) line += ", USB " + facts.VendorId + ":" + facts.ProductId;
  if (!facts.Serial.empty()) line += " serial " + facts.Serial;
  return line + ", " + state;
}

}  // namespace telvane
