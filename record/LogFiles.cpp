#include "record/LogFiles.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "common/Text.h"
#include "settings/DataPath.h"

namespace telvane {

namespace {

constexpr std::string_view Prefix = "telvane-";
constexpr std::string_view Extension = ".log";

std::string Joined(std::string folder, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != PathSeparator)
      folder += PathSeparator;
    folder += part;
  }
  return folder;
}

bool Set(const char* value) { return value && *value; }

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "telvane-YYYYMMDD-HHMMSS[-N].log" as (start, try number); nothing for any other name.
std::optional<std::pair<std::string, int>> Parse(std::string_view name) {
  if (!name.starts_with(Prefix) || !name.ends_with(Extension)) return std::nullopt;
  name.remove_prefix(Prefix.size());
  name.remove_suffix(Extension.size());
  if (name.size() < 15 || !AllDigits(name.substr(0, 8)) || name[8] != '-' ||
      !AllDigits(name.substr(9, 6)))
    return std::nullopt;
  const std::string start(name.substr(0, 15));
  name.remove_prefix(15);
  if (name.empty()) return std::pair{start, 1};
  if (name.front() != '-' || name.size() > 7 || !AllDigits(name.substr(1))) return std::nullopt;
  return std::pair{start, ParseInt(name.substr(1)).value_or(0)};
}

}  // namespace

std::string LogFolderFrom(const Environment& environment) {
  if (const char* folder = environment("TELVANE_LOG_DIR"); Set(folder)) return folder;
#ifdef _WIN32
  const char* local = environment("LOCALAPPDATA");
  return Set(local) ? Joined(local, {"Telvane", "Logs"}) : std::string();
#else
  // A relative XDG_STATE_HOME is invalid and ignored.
  if (const char* state = environment("XDG_STATE_HOME"); Set(state) && state[0] == '/')
    return Joined(state, {"telvane", "logs"});
  const char* home = environment("HOME");
  return Set(home) ? Joined(home, {".local", "state", "telvane", "logs"}) : std::string();
#endif
}

std::string LogFolder() {
  return LogFolderFrom([](const char* name) { return std::getenv(name); });
}

std::string CheckHistoryFolder() {
  const std::string logs = LogFolder();
  return logs.empty() ? std::string() : Joined(logs, {"checks"});
}

std::string LogFileName(const LocalTime& start, int attempt) {
  std::string name = std::string(Prefix) + Decimal(start.Year, 4) + Decimal(start.Month, 2) +
                     Decimal(start.Day, 2) + "-" + Decimal(start.Hour, 2) +
                     Decimal(start.Minute, 2) + Decimal(start.Second, 2);
  if (attempt > 0) name += "-" + std::to_string(attempt + 1);
  return name + std::string(Extension);
}

std::vector<std::string> LogFilesBeyond(const std::vector<std::string>& names, std::size_t keep) {
  std::vector<std::tuple<std::string, int, std::string>> logs;
  for (const std::string& name : names)
    if (auto parsed = Parse(name)) logs.emplace_back(parsed->first, parsed->second, name);
  if (logs.size() <= keep) return {};
  std::sort(logs.begin(), logs.end());
  std::vector<std::string> beyond;
  for (std::size_t i = 0; i + keep < logs.size(); ++i) beyond.push_back(std::get<2>(logs[i]));
  return beyond;
}

}  // namespace telvane
