#pragma once
// The readiness check's own section of the settings file, "Readiness": what the operator
// entered in the check dialog last time and the limits the verdicts are judged by. Only these
// keys of that section are read and written; the "General" keys and every other byte of the
// file stay as they are. A value that is missing or not a number reads as its default.
#include <string>

#include "common/CheckLimits.h"
#include "settings/Settings.h"

namespace telvane {

struct ReadinessSettings {
  static constexpr const char* Section = "Readiness";
  // Texts longer than this are cut (at a character boundary) before they are stored.
  static constexpr std::size_t MaxTextBytes = 2000;

  std::string Expected;  // as typed: "11" or "1,2,4"; empty: none stated
  std::string Event, Venue, Operator;
  std::string ReportFolder;
  int Loops = 40;
  bool AwardStep = false;
  CheckLimits Limits;
};

ReadinessSettings ReadReadinessSettings(const Settings& file);
// Kept in memory until the file's one save. Control characters in the texts become blanks:
// a settings line cannot hold a line break.
void WriteReadinessSettings(Settings& file, const ReadinessSettings& values);

}  // namespace telvane
