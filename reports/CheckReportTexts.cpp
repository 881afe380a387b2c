/*
 * Supplies the English wording for the readiness report and its save dialog, under "Report." keys,
 * to a Translator. FillIn then puts figures into a translated pattern's numbered places.
 */
#include "reports/CheckReportTexts.h"

#include <vector>

namespace telvane {

void LoadCheckReportTexts(Translator& translator) {
  // The table has static storage, so it exists for the whole run whatever SetEnglish keeps of it.
  static constexpr EnglishText kEnglish[] = {
      {"Report.Title", "Readiness check of the judges' units"},
      {"Report.Event", "Event"},
      {"Report.Venue", "Venue"},
      {"Report.Operator", "Operator"},
      {"Report.Started", "Date and time"},
      {"Report.Version", "Program version"},
      {"Report.Computer", "Computer"},
      {"Report.Port", "Port"},
      {"Report.Device", "Device"},
      {"Report.Adapter", "Adapter"},
      {"Report.Settings", "Settings used"},
      {"Report.EchoSettings", "echo test of {1} loops at {2} ms"},
      {"Report.LimitSettings",
       "not ready above {1}% lost; warning above {2}% lost, median above {3} ms, 95th percentile "
       "above {4} ms; battery weak below {5}, low below {6}; awards within {7} s"},
      {"Report.VerdictLine", "{1}: {2} of {3} units ready"},
      {"Report.Cancelled", "The check was cancelled before its end."},
      {"Report.LineLost", "The line was lost during the check."},
      {"Report.TimedOut", "The check ran out of time."},
      {"Report.Units", "Units"},
      {"Report.Judge", "Judge"},
      {"Report.Serial", "Serial code"},
      {"Report.Battery", "Battery"},
      {"Report.Display", "Display"},
      {"Report.Award", "Award"},
      {"Report.Sent", "Sent"},
      {"Report.Replies", "Replies"},
      {"Report.Lost", "Lost %"},
      {"Report.Min", "Min ms"},
      {"Report.Median", "Median ms"},
      {"Report.P95", "P95 ms"},
      {"Report.Max", "Max ms"},
      {"Report.Late", "Late"},
      {"Report.BadCheck", "Wrong check"},
      {"Report.Verdict", "Verdict"},
      {"Report.Reasons", "Reasons"},
      {"Report.Yes", "yes"},
      {"Report.No", "no"},
      {"Report.NotRun", "not run"},
      {"Report.Line", "The line"},
      {"Report.Dropped", "Dropped packets"},
      {"Report.TimedOutPackets", "Timed-out packets"},
      {"Report.Noise", "Noise bytes"},
      {"Report.SignOperator", "Operator's signature"},
      {"Report.SignReferee", "Referee's signature"},
      {"Report.SaveTitle", "Save report"},
      {"Report.PdfFiles", "PDF documents"},
      {"Report.Replace", "These files exist already. Replace them?"},
      {"Report.ReplaceButton", "Replace"},
      {"Report.Cancel", "Cancel"},
      {"Report.SaveFailed", "The report could not be saved."},
      {"Report.SaveAgain", "The results are kept: save again, to another folder if need be."},
      {"Report.Unexpected", "not expected"},
  };
  translator.SetEnglish(kEnglish);
}

// The pattern is scanned one character at a time, and values are appended to the output rather
// than put back into the pattern. That is why a value's own braces are never replaced.
std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values) {
  const std::vector<std::string> fields(values);
  std::string text;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    // Only a single digit from 1 to 9 between braces is a mark. "{10}" and "{0}" are copied as
    // they stand.
    const bool mark = pattern[at] == '{' && at + 2 < pattern.size() && pattern[at + 2] == '}' &&
                      pattern[at + 1] >= '1' && pattern[at + 1] <= '9';
    const std::size_t index = mark ? static_cast<std::size_t>(pattern[at + 1] - '1') : 0;
    // A mark with no matching value stays literal. For example, "{3}" with two values is copied
    // unchanged. Given "{1}: {2} of {3} units ready" and "Ready", "9", "11", the result is "Ready:
    // 9 of 11 units ready".
    if (mark && index < fields.size()) {
      text += fields[index];
      at += 2;
    } else {
      text += pattern[at];
    }
  }
  return text;
}

}  // namespace telvane
