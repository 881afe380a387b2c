#include "link/PortMap.h"

#include <cctype>

#include "common/IniDocument.h"
#include "common/Text.h"
#include "common/WholeFile.h"

namespace telvane {

namespace {

#ifdef _WIN32
std::string DefaultDevice(int n) { return n >= 1 ? "COM" + std::to_string(n) : std::string(); }
#else
// Built-in serial ports first (1 to 4), then USB serial adapters, then USB modems (CDC ACM),
// then the rest of the built-in ports.
struct Range {
  int first;
  int last;
  const char* prefix;
  int firstIndex;
};
constexpr Range DefaultTable[] = {
    {1, 4, "/dev/ttyS", 0},
    {5, 20, "/dev/ttyUSB", 0},
    {21, 36, "/dev/ttyACM", 0},
    {37, 50, "/dev/ttyS", 4},
};

std::string DefaultDevice(int n) {
  for (const Range& r : DefaultTable)
    if (n >= r.first && n <= r.last) return r.prefix + std::to_string(r.firstIndex + n - r.first);
  return {};
}
#endif

bool IsComPrefix(std::string_view prefix) {
  const char* com = "COM";
  for (std::size_t i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(prefix[i])) != com[i]) return false;
  return true;
}

}  // namespace

PortMap PortMap::Load(const std::string& iniPath) {
  PortMap map;
  const IniDocument ini(ReadWholeFile(iniPath, MaxIniFileBytes).Bytes);
  // Names are matched without regard to case; of two keys for one number ("COM5", "com05")
  // the first in the file counts. Only the selector's numbers are kept, so a file of a million
  // keys costs nothing.
  ini.ForEachKey("Ports", [&](std::string_view name, std::string_view device) {
    if (name.size() < 4 || !IsComPrefix(name.substr(0, 3))) return;
    auto n = ParseInt(name.substr(3));
    if (n && *n >= 1 && *n <= HighestPort && !device.empty()) map.overrides_.emplace(*n, device);
  });
  return map;
}

std::string PortMap::Device(int n) const {
  auto it = overrides_.find(n);
  return it != overrides_.end() ? it->second : DefaultDevice(n);
}

}  // namespace telvane
