/*
 * Keeps each readiness check as a JSON file in a history folder and compares a new check with the
 * newest readable one. KeepCheck writes under the first free name for the check's start second,
 * then removes all but the newest ChecksKept. LastCheck walks the same oldest-first list from its
 * end. MarkWorseThanLast adds a warning to each unit whose figures have fallen since that check.
 * Only files whose names HistoryKey accepts are read or removed.
 */
#include "reports/CheckHistory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Text.h"
#include "common/WholeFile.h"
#include "reports/CheckJson.h"
#include "reports/PrintableText.h"

namespace telvane {

namespace {

constexpr std::size_t MaxCheckFile = 4u << 20;
constexpr int NameTries = 100;
constexpr int BatteryFallPoints = 20;

namespace fs = std::filesystem;

// Paths are UTF-8 in the program; on Windows a narrow path would be read in the ANSI code page.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// "2026-12-13 09:15:02 +0100" gives "20261213-091502".
std::string Stamp(const std::string& startedLocal) {
  std::string digits;
  for (char c : startedLocal.substr(0, 19)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Missing digits become zeros, so an empty start time gives "00000000-000000"; any extra digits
  // are cut off.
  digits.resize(14, '0');
  return digits.substr(0, 8) + "-" + digits.substr(8);
}

std::string HistoryName(const std::string& stamp, int attempt) {
  return "check-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : std::string()) + ".json";
}

// A kept check's name as (stamp, attempt), the order they were made in; nothing for any other
// file, which the history never touches.
std::optional<std::pair<std::string, int>> HistoryKey(const std::string& name) {
  constexpr std::size_t StampLength = 15;
  // The shortest name is "check-" plus the 15-character stamp plus ".json", 26 characters.
  if (name.size() < 6 + StampLength + 5 || name.rfind("check-", 0) != 0) return std::nullopt;
  if (name.substr(name.size() - 5) != ".json") return std::nullopt;
  const std::string stamp = name.substr(6, StampLength);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (i == 8 ? stamp[i] != '-' : !digit) return std::nullopt;
  }
  const std::string rest = name.substr(6 + StampLength, name.size() - 5 - 6 - StampLength);
  if (rest.empty()) return std::pair(stamp, 1);
  const std::optional<int> attempt = rest[0] == '-' ? ParseInt(rest.substr(1)) : std::nullopt;
  // Suffixes below 2, such as "-1" or "-0", and a '+' after the dash are refused, so each kept
  // name maps to one key.
  if (!attempt || *attempt < 2 || rest[1] == '+') return std::nullopt;
  return std::pair(stamp, *attempt);
}

// The kept checks in `folder`, oldest first.
std::vector<std::string> KeptChecks(const std::string& folder) {
  std::vector<std::pair<std::pair<std::string, int>, std::string>> kept;
  std::error_code error;
  // A missing or unreadable folder, or an error partway through, ends the listing with what was
  // gathered so far.
  for (fs::directory_iterator entry(PathOf(folder), error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = Utf8Of(entry->path().filename());
    if (auto key = HistoryKey(name)) kept.emplace_back(*key, name);
  }
  // Stamps compare as text, which is time order because they are fixed-width digits. Attempts
  // compare as numbers, so "-10" comes after "-9".
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> names;
  for (auto& item : kept) names.push_back(std::move(item.second));
  return names;
}

const CheckedUnit* SameUnit(const CheckResults& last, const std::string& serial) {
  for (const CheckedUnit& unit : last.Units) {
    if (unit.Found && unit.Link.Serial == serial) return &unit;
  }
  return nullptr;
}

bool Worse(const CheckedUnit& now, const CheckedUnit& last, const CheckLimits& limits) {
  const LinkStatsRow& a = now.Link;
  const LinkStatsRow& b = last.Link;
  // Any one of three tests marks a fall. The median round trip at least doubled (12 ms to 24 ms).
  // The loss rose by more than the warning limit in points. The battery fell 20 points or more (85
  // to 65). A test is skipped when either check lacks its value.
  if (a.RttMedianMs && b.RttMedianMs && *b.RttMedianMs > 0 && *a.RttMedianMs >= 2 * *b.RttMedianMs) return true;
  if (a.LostPercent && b.LostPercent && *a.LostPercent - *b.LostPercent > limits.LostWarningPercent) return true;
  return a.Battery && b.Battery && *b.Battery - *a.Battery >= BatteryFallPoints;
}

bool HasReason(const CheckedUnit& unit, VerdictReason::Kind kind) {
  return std::any_of(unit.Reasons.begin(), unit.Reasons.end(),
                     [&](const VerdictReason& reason) { return reason.What == kind; });
}

// "2026-12-13 09:15" of "2026-12-13 09:15:02 +0100": the minute is what an operator recalls.
// The text comes from a file on disk, so anything else is only made safe to show.
std::string SinceText(const std::string& startedLocal) {
  constexpr std::size_t Minute = 16;
  const bool plain = startedLocal.size() >= Minute &&
                     std::all_of(startedLocal.begin(), startedLocal.begin() + Minute,
                                 [](char c) { return c >= ' ' && c <= '~'; });
  return plain ? startedLocal.substr(0, Minute) : PrintableText(startedLocal, 40);
}

}  // namespace

void MarkWorseThanLast(CheckResults& now, const CheckResults& last) {
  for (CheckedUnit& unit : now.Units) {
    if (!unit.Found || unit.Link.Serial.empty()) continue;
    // A unit that already carries this reason gets no second one, so a repeated call adds nothing.
    if (HasReason(unit, VerdictReason::Kind::WorseThanLastCheck)) continue;
    const CheckedUnit* before = SameUnit(last, unit.Link.Serial);
    if (!before || !Worse(unit, *before, now.Limits)) continue;
    VerdictReason reason;
    reason.What = VerdictReason::Kind::WorseThanLastCheck;
    reason.Severity = Verdict::Warning;
    reason.Since = SinceText(last.StartedLocal);
    unit.Reasons.push_back(reason);
    // Only a Ready result is lowered to Warning; any other result stays as it is, and the same
    // holds for the line's verdict.
    if (unit.Result == Verdict::Ready) unit.Result = Verdict::Warning;
    if (now.LineVerdict == Verdict::Ready) now.LineVerdict = Verdict::Warning;
  }
}

std::optional<CheckResults> LastCheck(const std::string& folder) {
  const std::vector<std::string> names = KeptChecks(folder);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const FileRead file = ReadWholeFile(Utf8Of(PathOf(folder) / PathOf(*name)), MaxCheckFile);
    // A missing, unreadable or unparsable file is passed over for the next older one.
    if (!file.Exists || !file.Error.empty()) continue;
    if (auto results = CheckResultsFromJson(file.Bytes)) return results;
  }
  return std::nullopt;
}

std::string KeepCheck(const std::string& folder, const CheckResults& results) {
  std::error_code error;
  fs::create_directories(PathOf(folder), error);
  if (error) return error.message();
  const std::string stamp = Stamp(results.StartedLocal);
  std::string path;
  for (int attempt = 1; attempt <= NameTries && path.empty(); ++attempt) {
    const fs::path candidate = PathOf(folder) / PathOf(HistoryName(stamp, attempt));
    // symlink_status makes a symbolic link, even a dangling one, count as taken, so the check is
    // never written through it.
    if (!fs::exists(fs::symlink_status(candidate, error))) path = Utf8Of(candidate);
  }
  if (path.empty()) return "Too many checks in the same second";
  if (std::string failed = ReplaceWholeFile(path, CheckResultsJson(results)); !failed.empty()) return failed;
  const std::vector<std::string> names = KeptChecks(folder);
  // The list is read again after writing, so the new check counts among them. All but the newest
  // ChecksKept are removed, and a failed removal is ignored.
  for (std::size_t i = 0; i + ChecksKept < names.size(); ++i) fs::remove(PathOf(folder) / PathOf(names[i]), error);
  return {};
}

}  // namespace telvane
