#pragma once
// The link figures as a table: one row per registered judge in judge order, the same rows for
// the statistics window, the CSV report and the headless echo test's printed table.
//
// Number formats: counts as whole numbers; lost_percent and the response times (milliseconds)
// with one decimal and a point as the decimal separator, whatever the locale; a value that
// does not exist (no frame sent, no reply, no battery level reported) is an empty field.
#include <optional>
#include <string>
#include <vector>

#include "engine/LinkStats.h"

namespace telvane {

class TfrmMTEs;

struct LinkStatsRow {
  int Judge = 0;
  // As the unit reported it, UTF-8, control characters shown as "?".
  std::string Serial;
  std::optional<int> Battery;
  int Sent = 0;
  int Replies = 0;
  std::optional<double> LostPercent;
  std::optional<double> RttMinMs;
  std::optional<double> RttMedianMs;
  std::optional<double> RttP95Ms;
  std::optional<double> RttMaxMs;
  int Late = 0;
  int BadCheck = 0;
  // The worst units: the one that lost the most replies (when any lost one), and the slowest
  // by median response time when it takes at least twice as long as the fastest.
  bool MostLost = false;
  bool Slowest = false;
  // An expected judge that did not answer the scan: a row of its own, with no figures.
  bool NotFound = false;
};

// The judges of JudgeList that are units 1 to 11, with their figures, the worst marked.
std::vector<LinkStatsRow> LinkStatsRows(const TfrmMTEs& engine);
// Adds a NotFound row for each expected judge (1 to 11) that has no row, keeping judge order.
void AddExpectedRows(std::vector<LinkStatsRow>& rows, const std::vector<int>& expected);
// Sets MostLost and Slowest by the rule above.
void MarkWorstUnits(std::vector<LinkStatsRow>& rows);

// The report: the header line and one line per row; the last field is 0 for a unit expected
// and not found, 1 for every other. Fields are quoted as RFC 4180 says when
// they hold a comma, a quote or a line break; lines end with LF alone, which spreadsheets
// read as well as CR LF and which line-oriented tools do not stumble over.
extern const char* const LinkStatsCsvHeader;
std::string LinkStatsCsv(const std::vector<LinkStatsRow>& rows);
// One field of such a line, quoted when it must be; a text that a spreadsheet would take for a
// formula (it begins with =, +, -, @, a tab or a carriage return) begins with an apostrophe.
std::string CsvField(const std::string& field);

// The rows as aligned columns for a terminal, "-" for a value that does not exist, with the
// worst units and the units not found named at the end of their row, and a last line with the line's figures.
std::string LinkStatsText(const std::vector<LinkStatsRow>& rows, const LineFigures& line);

// A serial code as the unit sent it (ISO 8859-1) made fit to show: UTF-8, control characters
// as "?".
std::string ShownSerial(const std::string& serial);

// One decimal with a point ("25.0"); empty for nothing.
std::string OneDecimal(std::optional<double> value);

}  // namespace telvane
