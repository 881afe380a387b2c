/*
 * Builds the link-statistics rows from the engine's per-unit figures and turns the same rows into
 * a CSV report or an aligned terminal table. LinkStatsRows takes each usable judge of JudgeList,
 * converts its response times to milliseconds and calls MarkWorstUnits before returning.
 * AddExpectedRows can then add NotFound rows and re-sort by judge. These rows carry no loss or
 * median figures, so the marks already set stay right. LinkStatsCsv passes the only free text, the
 * serial, through CsvField, while LinkStatsText shows absent values as "-" and notes at the end of
 * each row.
 */
#include "reports/LinkStatsTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <string_view>

#include "common/Text.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

// Divides by 1000 and keeps an absent value absent, so 1500 becomes 1.5. There are two overloads
// so that both a double and a 64-bit integer input convert without an ambiguous call.
std::optional<double> Ms(std::optional<double> us) {
  if (!us) return std::nullopt;
  return *us / 1000.0;
}

std::optional<double> Ms(std::optional<std::int64_t> us) {
  if (!us) return std::nullopt;
  return static_cast<double>(*us) / 1000.0;
}

std::string Count(int n) { return std::to_string(n); }
// An absent number becomes an empty string, which the CSV keeps as an empty field and the text
// table turns into "-" through Dash.
std::string Maybe(std::optional<int> n) { return n ? std::to_string(*n) : std::string(); }
std::string Dash(std::string text) { return text.empty() ? "-" : text; }

}  // namespace

// The first pass finds the largest loss and the fastest and slowest median. A row with no loss
// figure counts as 0, and a row with no median is skipped. The second pass marks every row that
// ties for the worst, so two units at 40.0% are both MostLost.
void MarkWorstUnits(std::vector<LinkStatsRow>& rows) {
  double mostLost = 0.0;
  std::optional<double> fastest, slowest;
  for (const auto& row : rows) {
    mostLost = std::max(mostLost, row.LostPercent.value_or(0.0));
    if (!row.RttMedianMs) continue;
    fastest = fastest ? std::min(*fastest, *row.RttMedianMs) : *row.RttMedianMs;
    slowest = slowest ? std::max(*slowest, *row.RttMedianMs) : *row.RttMedianMs;
  }
  // fastest is set whenever slowest is, so the dereference holds. With medians of 10 and 20 ms the
  // slowest is marked, and with 10 and 19 it is not. A single unit with a median has slowest equal
  // to fastest and is never marked.
  const bool slowStandsOut = slowest && *slowest > *fastest && *slowest >= 2 * *fastest;
  for (auto& row : rows) {
    // When no unit lost anything, mostLost stays 0 and no row is marked. An absent LostPercent
    // never compares equal to a number.
    row.MostLost = mostLost > 0.0 && row.LostPercent == mostLost;
    row.Slowest = slowStandsOut && row.RttMedianMs == slowest;
  }
}

// Thirteen names, in the order LinkStatsCsv builds its fields array; the two must change together.
const char* const LinkStatsCsvHeader =
    "judge,serial,battery,sent,replies,lost_percent,rtt_min_ms,rtt_median_ms,rtt_p95_ms,"
    "rtt_max_ms,late,bad_check,found";

std::string CsvField(const std::string& field) {
  // A spreadsheet opens a field that begins like a formula as one, and would run what a unit
  // sent or an operator typed ("=HYPERLINK(...)"); an apostrophe in front keeps it text.
  const bool formula = !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
  // A tab-led field gets the apostrophe but no quotes, since only a comma, quote, CR or LF forces
  // quoting. For example, =1+1 becomes '=1+1.
  const std::string text = formula ? "'" + field : field;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Each quote is doubled inside the quotes, so a"b,c is written as "a""b,c".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string OneDecimal(std::optional<double> value) {
  if (!value) return {};
  std::array<char, 32> text{};
  auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), *value, std::chars_format::fixed, 1);
  if (error != std::errc()) return {};
  return std::string(text.data(), end);
}

std::string ShownSerial(const std::string& serial) {
  std::string shown = serial;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return Latin1ToUtf8(shown);
}

std::vector<LinkStatsRow> LinkStatsRows(const TfrmMTEs& engine) {
  std::vector<LinkStatsRow> rows;
  for (const std::string& judge : engine.JudgeList) {
    // Only a judge of exactly two characters is considered, and its second character is mapped
    // through UnitNumber. A result of 0 drops the judge from the table.
    const int unit = judge.size() == 2 ? UnitNumber(judge[1]) : 0;
    if (unit == 0) continue;
    const UnitFigures& figures = engine.Stats.Unit(unit);
    const UnitReport& report = engine.Stats.Report(unit);
    LinkStatsRow row;
    row.Judge = unit;
    row.Serial = ShownSerial(report.Serial);
    row.Battery = report.Battery;
    row.Sent = figures.Sent;
    row.Replies = figures.Replies;
    row.LostPercent = figures.LostPercent();
    row.RttMinMs = Ms(figures.Rtt.Min());
    row.RttMedianMs = Ms(figures.Rtt.Median());
    row.RttP95Ms = Ms(figures.Rtt.P95());
    row.RttMaxMs = Ms(figures.Rtt.Max());
    row.Late = figures.Late;
    row.BadCheck = figures.BadCheck;
    rows.push_back(std::move(row));
  }
  // Marking happens here, before any expected rows are added.
  MarkWorstUnits(rows);
  return rows;
}

void AddExpectedRows(std::vector<LinkStatsRow>& rows, const std::vector<int>& expected) {
  for (int judge : expected) {
    // Judges outside 1 to MaxUnits are ignored. A judge listed twice in expected is added once,
    // because the second pass finds the row the first pass added. For rows {3, 5} and expected {1,
    // 3, 12}, only 1 is added, giving {1, 3, 5}.
    if (judge < 1 || judge > MaxUnits) continue;
    const bool present =
        std::any_of(rows.begin(), rows.end(), [&](const LinkStatsRow& r) { return r.Judge == judge; });
    if (present) continue;
    LinkStatsRow row;
    row.Judge = judge;
    row.NotFound = true;
    rows.push_back(std::move(row));
  }
  // The stable sort keeps the original order of rows that share a judge.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LinkStatsRow& a, const LinkStatsRow& b) { return a.Judge < b.Judge; });
}

std::string LinkStatsCsv(const std::vector<LinkStatsRow>& rows) {
  std::string csv = std::string(LinkStatsCsvHeader) + "\n";
  for (const auto& row : rows) {
    // Only the serial can hold a comma, quote or formula start. Every other field is a number or
    // empty, formatted here. A NotFound row has zero counts, empty times and a found value of 0.
    const std::array<std::string, 13> fields = {
        Count(row.Judge),         CsvField(row.Serial),
        Maybe(row.Battery),       Count(row.Sent),
        Count(row.Replies),       OneDecimal(row.LostPercent),
        OneDecimal(row.RttMinMs), OneDecimal(row.RttMedianMs),
        OneDecimal(row.RttP95Ms), OneDecimal(row.RttMaxMs),
        Count(row.Late),          Count(row.BadCheck),
        row.NotFound ? "0" : "1"};
    // Puts a comma before every field except the first.
    for (std::size_t i = 0; i < fields.size(); ++i) csv += (i ? "," : "") + fields[i];
    csv += "\n";
  }
  return csv;
}

std::string LinkStatsText(const std::vector<LinkStatsRow>& rows, const LineFigures& line) {
  using Row = std::array<std::string, 12>;
  std::vector<Row> table = {{"judge", "serial", "battery", "sent", "replies", "lost %", "min ms",
                             "median ms", "p95 ms", "max ms", "late", "bad check"}};
  // notes runs parallel to table: index 0 belongs to the heading row and stays empty.
  std::vector<std::string> notes = {""};
  for (const auto& row : rows) {
    table.push_back({Count(row.Judge), Dash(row.Serial), Dash(Maybe(row.Battery)), Count(row.Sent),
                     Count(row.Replies), Dash(OneDecimal(row.LostPercent)),
                     Dash(OneDecimal(row.RttMinMs)), Dash(OneDecimal(row.RttMedianMs)),
                     Dash(OneDecimal(row.RttP95Ms)), Dash(OneDecimal(row.RttMaxMs)),
                     Count(row.Late), Count(row.BadCheck)});
    // NotFound takes the place of "most replies lost", and "slowest" is added after either note
    // with a comma.
    std::string note = row.NotFound ? "not found" : row.MostLost ? "most replies lost" : "";
    if (row.Slowest) note += std::string(note.empty() ? "" : ", ") + "slowest";
    notes.push_back(note);
  }
  std::array<std::size_t, 12> widths{};
  for (const Row& row : table)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  std::ostringstream text;
  for (std::size_t r = 0; r < table.size(); ++r) {
    std::string out;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const std::string& cell = table[r][i];
      const std::string pad(widths[i] - cell.size(), ' ');
      // The serial code is text and reads best on the left; the figures line up on the right.
      out += (i ? "  " : "") + (i == 1 ? cell + pad : pad + cell);
    }
    if (!notes[r].empty()) out += "  " + notes[r];
    text << out << '\n';
  }
  // The line's packet and noise counts follow the table as one closing sentence.
  text << "line: " << line.AddressDropped << " packets dropped for a non-hexadecimal address, "
       << line.TimedOut << " incomplete packets timed out, " << line.NoiseBytes
       << " bytes of noise\n";
  return text.str();
}

}  // namespace telvane
