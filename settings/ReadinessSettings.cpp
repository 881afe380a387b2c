/*
 * Maps the Readiness section of the settings file to and from ReadinessSettings. Reading checks
 * each value and falls back to the struct's default when a key is missing, malformed or out of
 * range. Writing cuts and cleans the texts, and writes the fractional limits with a point whatever
 * the locale.
 */
#include "settings/ReadinessSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/Text.h"

namespace telvane {

namespace {

constexpr const char* S = ReadinessSettings::Section;

double ReadNumber(const Settings& file, const char* key, double def) {
  const std::string text = Trim(file.ReadString(S, key, ""));
  double value = 0;
  // The whole trimmed text must be the number: "2.5" reads as 2.5, while "2,5" stops at the comma
  // and "-1" is out of range, so both give the default.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The negated range test also turns NaN into the default.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1e6))
    return def;
  return value;
}

int ReadWhole(const Settings& file, const char* key, int def, int min, int max) {
  const int value = file.ReadInteger(S, key, def);
  // An out-of-range value gives the default, not the nearest bound: a Loops of 0 reads as 40.
  return value < min || value > max ? def : value;
}

// Up to 6 significant digits with a point, whatever the locale: "2", "2.5", "0.25".
std::string NumberText(double value) {
  char text[32];
  // General format with 6 significant digits: 2.5 gives "2.5", and one third gives "0.333333".
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return error == std::errc() ? std::string(text, end) : "0";
}

std::string Storable(const std::string& text) {
  // A cut never splits a character: it moves back to the start of the one it falls in.
  std::size_t end = std::min(text.size(), ReadinessSettings::MaxTextBytes);
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  std::string kept = text.substr(0, end);
  for (char& c : kept)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return kept;
}

}  // namespace

ReadinessSettings ReadReadinessSettings(const Settings& file) {
  ReadinessSettings v;
  v.Expected = file.ReadString(S, "Expected", v.Expected);
  v.Event = file.ReadString(S, "Event", v.Event);
  v.Venue = file.ReadString(S, "Venue", v.Venue);
  v.Operator = file.ReadString(S, "Operator", v.Operator);
  v.ReportFolder = file.ReadString(S, "ReportFolder", v.ReportFolder);
  v.Loops = ReadWhole(file, "Loops", v.Loops, 1, 1000);
  // Only the value 1 switches the step on; any other number, or text, leaves it off.
  v.AwardStep = file.ReadInteger(S, "AwardStep", 0) == 1;
  v.Limits.AwardSeconds = ReadWhole(file, "AwardSeconds", v.Limits.AwardSeconds, 1, 3600);
  v.Limits.LostNotReadyPercent = ReadNumber(file, "LostNotReadyPercent", v.Limits.LostNotReadyPercent);
  v.Limits.LostWarningPercent = ReadNumber(file, "LostWarningPercent", v.Limits.LostWarningPercent);
  v.Limits.MedianWarningMs = ReadNumber(file, "MedianWarningMs", v.Limits.MedianWarningMs);
  v.Limits.P95WarningMs = ReadNumber(file, "P95WarningMs", v.Limits.P95WarningMs);
  v.Limits.BatteryWeakBelow = ReadWhole(file, "BatteryWeakBelow", v.Limits.BatteryWeakBelow, 0, 100);
  v.Limits.BatteryLowBelow = ReadWhole(file, "BatteryLowBelow", v.Limits.BatteryLowBelow, 0, 100);
  return v;
}

void WriteReadinessSettings(Settings& file, const ReadinessSettings& v) {
  // The keys are written under the same names the reader uses, and nothing reaches the file until
  // its save.
  file.WriteString(S, "Expected", Storable(v.Expected));
  file.WriteString(S, "Event", Storable(v.Event));
  file.WriteString(S, "Venue", Storable(v.Venue));
  file.WriteString(S, "Operator", Storable(v.Operator));
  file.WriteString(S, "ReportFolder", Storable(v.ReportFolder));
  file.WriteInteger(S, "Loops", v.Loops);
  file.WriteInteger(S, "AwardStep", v.AwardStep ? 1 : 0);
  file.WriteInteger(S, "AwardSeconds", v.Limits.AwardSeconds);
  file.WriteString(S, "LostNotReadyPercent", NumberText(v.Limits.LostNotReadyPercent));
  file.WriteString(S, "LostWarningPercent", NumberText(v.Limits.LostWarningPercent));
  file.WriteString(S, "MedianWarningMs", NumberText(v.Limits.MedianWarningMs));
  file.WriteString(S, "P95WarningMs", NumberText(v.Limits.P95WarningMs));
  file.WriteInteger(S, "BatteryWeakBelow", v.Limits.BatteryWeakBelow);
  file.WriteInteger(S, "BatteryLowBelow", v.Limits.BatteryLowBelow);
}

}  // namespace telvane
