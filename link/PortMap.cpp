#include "link/PortMap.h"

#include <cctype>
#include <optional>

#include "common/IniDocument.h"
#include "common/PlainText.h"
#include "common/Text.h"
#include "common/WholeFile.h"
#include "link/PortDiagnosis.h"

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

// A file of a million wrong entries names a few and counts the rest; so does a long path.
constexpr std::size_t MaxReportedEntries = 20;
constexpr std::size_t MaxShownBytes = 80;

std::string Shown(std::string_view text) { return "'" + ReadableBytes(text, MaxShownBytes) + "'"; }

#ifndef _WIN32
// Why the device at `path` cannot be a serial port, in the words of a settings line; empty
// when it can be one. The port's own diagnosis judges the file.
std::string DeviceTrouble(const std::string& path) {
  const std::optional<PortState> trouble = FileTrouble(path);
  if (!trouble) return {};
  return trouble->Use == PortUse::Missing ? "does not exist" : "is not a serial device";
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
  auto ignore = [&map](std::string line) {
    if (++map.ignoredTotal_ <= MaxReportedEntries) map.ignored_.push_back(std::move(line));
  };
  ini.ForEachKey("Ports", [&](std::string_view name, std::string_view device) {
    const auto n = name.size() >= 4 && IsComPrefix(name.substr(0, 3)) ? ParseInt(name.substr(3))
                                                                      : std::nullopt;
    if (!n || *n < 1 || *n > HighestPort)
      ignore("Ports: " + Shown(name) + " names no port from COM1 to COM" +
             std::to_string(HighestPort) + "; ignored");
    else if (device.empty())
      ignore(std::string(name) + ": no device is named; COM" + std::to_string(*n) +
             " keeps its usual device");
    else if (!map.overrides_.emplace(*n, device).second)
      ignore(std::string(name) + ": " + Shown(device) + " is ignored; the first entry for COM" +
             std::to_string(*n) + " counts");
  });
  return map;
}

std::string PortMap::Device(int n) const {
  auto it = overrides_.find(n);
  return it != overrides_.end() ? it->second : DefaultDevice(n);
}

std::vector<std::string> PortMap::Problems() const {
  std::vector<std::string> lines = ignored_;
  std::size_t total = ignoredTotal_;
#ifndef _WIN32
  for (const auto& [n, device] : overrides_) {
    const std::string trouble = DeviceTrouble(device);
    if (!trouble.empty() && ++total <= MaxReportedEntries)
      lines.push_back("COM" + std::to_string(n) + ": " + Shown(device) + " " + trouble);
  }
#endif
  if (total > lines.size())
    lines.push_back("Ports: ... and " + std::to_string(total - lines.size()) +
                    " more entries that cannot be used");
  return lines;
}

}  // namespace telvane
