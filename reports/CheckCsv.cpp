/*
 * Turns a readiness check's results into CSV text: a header, then one row per unit. The check-wide
 * fields and the line's packet counts are each joined once. They are then repeated on every unit's
 * row, before and after the unit's own fields.
 */
#include "reports/CheckCsv.h"

#include "common/Translator.h"
#include "reports/CheckJson.h"
#include "reports/VerdictTexts.h"

namespace telvane {

namespace {

// An unknown value gives an empty field rather than 0 or "no".
std::string Maybe(std::optional<int> n) { return n ? std::to_string(*n) : std::string(); }
std::string YesNo(std::optional<bool> flag) { return flag ? (*flag ? "yes" : "no") : ""; }

}  // namespace

// 28 columns: the 7 check fields, 18 unit fields, then the 3 line counts, in the order the rows
// write them.
const char* const CheckCsvHeader =
    "date,port,version,verdict,event,venue,operator,judge,serial,expected,found,battery,"
    "display_acked,award,sent,replies,lost_percent,rtt_min_ms,rtt_median_ms,rtt_p95_ms,"
    "rtt_max_ms,late,bad_check,unit_verdict,reasons,dropped_packets,timed_out_packets,noise_bytes";

std::string CheckResultsCsv(const CheckResults& results) {
  // A translator of its own, holding only the verdict texts, gives the words of the reasons.
  Translator english;
  LoadVerdictTexts(english);
  const std::string check = CsvField(results.StartedLocal) + "," + std::to_string(results.PortNumber) + "," +
                            CsvField(results.ProgramVersion) + "," + VerdictCode(results.LineVerdict) + "," +
                            CsvField(results.Event) + "," + CsvField(results.Venue) + "," +
                            CsvField(results.Operator);
  const std::string line = std::to_string(results.Line.AddressDropped) + "," +
                           std::to_string(results.Line.TimedOut) + "," + std::to_string(results.Line.NoiseBytes);
  std::string csv = std::string(CheckCsvHeader) + "\n";
  // With no units the text is the header line alone.
  for (const CheckedUnit& unit : results.Units) {
    const LinkStatsRow& link = unit.Link;
    const std::string fields[] = {
        check,
        std::to_string(link.Judge),
        CsvField(link.Serial),
        unit.Expected ? "yes" : "no",
        unit.Found ? "yes" : "no",
        Maybe(link.Battery),
        YesNo(unit.DisplayAcked),
        unit.Award ? CsvField(*unit.Award) : std::string(),
        std::to_string(link.Sent),
        std::to_string(link.Replies),
        OneDecimal(link.LostPercent),
        OneDecimal(link.RttMinMs),
        OneDecimal(link.RttMedianMs),
        OneDecimal(link.RttP95Ms),
        OneDecimal(link.RttMaxMs),
        std::to_string(link.Late),
        std::to_string(link.BadCheck),
        VerdictCode(unit.Result),
        CsvField(ReasonsText(unit.Reasons, english)),
        line,
    };
    // Commas go only between fields; every row, the last one too, ends in a newline.
    bool first = true;
    for (const std::string& field : fields) {
      csv += (first ? "" : ",") + field;
      first = false;
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace telvane
