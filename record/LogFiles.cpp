/*
 * Decides where session logs are written and which old logs to delete. The folder comes from an
 * environment lookup passed in, and LogFolder and CheckHistoryFolder build on it. LogFileName
 * writes the names that Parse reads back. LogFilesBeyond uses Parse and each file's IsLogStart
 * flag to choose, oldest first, the logs beyond the kept count.
 */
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

// A separator goes before each part unless the text so far is empty or ends in '/' or
// PathSeparator, so "/srv/" plus "logs" gives "/srv/logs".
std::string Joined(std::string folder, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != PathSeparator)
      folder += PathSeparator;
    folder += part;
  }
  return folder;
}

bool Set(const char* value) { return value && *value; }

int Number(std::string_view digits) { return ParseInt(digits).value_or(0); }

// "telvane-YYYYMMDD-HHMMSS[-N].log" as (start, try number); nothing for any other name.
std::optional<std::pair<LocalTime, int>> Parse(std::string_view name) {
  if (!name.starts_with(Prefix) || !name.ends_with(Extension)) return std::nullopt;
  name.remove_prefix(Prefix.size());
  name.remove_suffix(Extension.size());
  // The name must carry fifteen characters here: eight digits, a dash, six digits. Whether they
  // form a real date is not checked.
  if (name.size() < 15 || !AllDigits(name.substr(0, 8)) || name[8] != '-' ||
      !AllDigits(name.substr(9, 6)))
    return std::nullopt;
  const LocalTime start{Number(name.substr(0, 4)),  Number(name.substr(4, 2)),
                        Number(name.substr(6, 2)),  Number(name.substr(9, 2)),
                        Number(name.substr(11, 2)), Number(name.substr(13, 2))};
  name.remove_prefix(15);
  // A name with no suffix counts as try 1, so a "-2" name sorts after it.
  if (name.empty()) return std::pair{start, 1};
  if (name.front() != '-' || name.size() > 7 || !AllDigits(name.substr(1))) return std::nullopt;
  return std::pair{start, Number(name.substr(1))};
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
  // Try 0 gets no suffix and try k writes k+1: try 1 at 13:45:01 gives
  // "telvane-20261212-134501-2.log", which is the number Parse reads back.
  if (attempt > 0) name += "-" + std::to_string(attempt + 1);
  return name + std::string(Extension);
}

bool IsLogStart(std::string_view head) {
  // The note the program opens each log with: "<stamp> " + note mark + "Telvane ... started".
  const std::string start = LogNote(LocalTime{}, "Telvane ");
  const std::size_t stamp = StampText(LocalTime{}).size();
  const std::size_t lineEnd = head.find('\n');
  const std::string_view first = head.substr(0, lineEnd);
  // The stamp's width is taken from a zero time and only the text after it is compared, so any
  // start time matches. The line must then hold the note mark and "Telvane " as LogNote writes
  // them, and " started: " somewhere.
  return first.size() > start.size() && first.substr(stamp, start.size() - stamp) ==
                                            std::string_view(start).substr(stamp) &&
         first.find(" started: ") != std::string_view::npos;
}

std::vector<std::string> LogFilesBeyond(const std::vector<LogFolderFile>& files,
                                        const std::string& own, const LocalTime& now,
                                        std::size_t keep) {
  // The own log takes one of the places kept, whatever its name says.
  if (keep > 0) --keep;
  std::vector<std::tuple<LocalTime, int, std::string>> logs;
  for (const LogFolderFile& file : files) {
    if (file.Name == own || !file.MadeByTelvane) continue;
    // Names that Parse refuses never enter the list, so they are never removed.
    if (auto parsed = Parse(file.Name))
      logs.emplace_back(parsed->first > now ? file.Modified : parsed->first, parsed->second,
                        file.Name);
  }
  // A keep of 50 leaves 49 places: 52 other logs give the 3 oldest, and 49 or fewer give none. A
  // keep of 0 gives every other log.
  if (logs.size() <= keep) return {};
  std::sort(logs.begin(), logs.end());
  std::vector<std::string> beyond;
  for (std::size_t i = 0; i + keep < logs.size(); ++i) beyond.push_back(std::get<2>(logs[i]));
  return beyond;
}

}  // namespace telvane
