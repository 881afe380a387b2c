#pragma once
// The session log's line form, shared by the log file and "Save trace as…": each trace line
// after its local time to the millisecond, with every control character written readably so
// the entry stays on one line and a frame can be read back from it byte for byte.
//   2026-12-12 13:45:01.123  ==> Hello 4
//   2026-12-12 13:45:01.456  ==> <SOH>0303$ST<0x06>...<EOT>K
//   2026-12-12 13:45:00.001 # Port opened: /dev/ttyUSB0
// Two blanks follow the time of a trace line; " # " that of a note, which records for support
// what the trace does not show (program start, port events, settings file, language).
#include <string>
#include <string_view>

#include "common/PlainText.h"

namespace telvane {

// A local date and time to the millisecond, as the clock of the edge reads it.
struct LocalTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  auto operator<=>(const LocalTime&) const = default;
};

// "2026-12-12 13:45:01.123".
std::string StampText(const LocalTime& time);

// The time, then the line as common/PlainText's Readable writes it.
std::string LogEntry(const LocalTime& time, std::string_view traceLine);
std::string LogNote(const LocalTime& time, std::string_view note);

}  // namespace telvane
