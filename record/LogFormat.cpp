/*
 * Formats log lines: a fixed-width date and time with zero-padded fields, then two blanks for a
 * trace line or " # " for a note, then the text as Readable writes it.
 */
#include "record/LogFormat.h"

#include "common/Text.h"

namespace telvane {

namespace {

// A trace line follows the time after two blanks, a note after " # ".
constexpr std::string_view LineMark = "  ";
constexpr std::string_view NoteMark = " # ";

}  // namespace

std::string StampText(const LocalTime& time) {
  return Decimal(time.Year, 4) + "-" + Decimal(time.Month, 2) + "-" + Decimal(time.Day, 2) + " " +
         Decimal(time.Hour, 2) + ":" + Decimal(time.Minute, 2) + ":" + Decimal(time.Second, 2) +
         "." + Decimal(time.Millisecond, 3);
}

std::string LogEntry(const LocalTime& time, std::string_view traceLine) {
  return StampText(time) + std::string(LineMark) + Readable(traceLine);
}

std::string LogNote(const LocalTime& time, std::string_view note) {
  return StampText(time) + std::string(NoteMark) + Readable(note);
}

}  // namespace telvane
