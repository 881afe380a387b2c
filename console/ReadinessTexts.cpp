/*
 * Gives a translator the readiness check's English texts in one call. A fixed table pairs each
 * "Check." key with its text and is handed over whole. Then the verdict texts from the reports
 * module are added, so callers need no second load for the verdict words.
 */
#include "console/ReadinessTexts.h"

#include "reports/VerdictTexts.h"

namespace telvane {

// {n} ready units of {m}; {p} the wrong part of an expected-units text; {j} judges, {a} and
// {b} counts of a step.
void LoadReadinessTexts(Translator& translator) {
  // The table is static constexpr, so it exists for the whole run whatever the translator keeps of
  // it. The "1 to 11" range in the expected-units messages is fixed text here, not filled from a
  // value.
  static constexpr EnglishText kEnglish[] = {
      {"Check.LineReady", "Ready: {n} of {m}"},
      {"Check.LineNotReady", "Not ready: {n} of {m}"},
      {"Check.JudgeN", "judge {n}"},
      {"Check.EndCancelled", "check cancelled"},
      {"Check.EndTimedOut", "check timed out"},
      {"Check.NoUnitFound", "no unit found"},
      {"Check.ExpectEmpty", "Expected units: give a count from 1 to 11 or judge numbers such as 1,2,4"},
      {"Check.ExpectNotANumber", "Expected units: '{p}' is not a number"},
      {"Check.ExpectOutOfRange", "Expected units: '{p}' is not from 1 to 11"},
      {"Check.ExpectRepeated", "Expected units: judge {p} is given twice"},
      {"Check.Started", "Readiness check started"},
      {"Check.StepScan", "Readiness check 1/4: finding the units"},
      {"Check.StepDisplay", "Readiness check 2/4: display test"},
      {"Check.StepAwards", "Readiness check 3/4: award round trip, waiting for {j}"},
      {"Check.StepEcho", "Readiness check 4/4: echo test, {a} of {b} loops"},
      {"Check.Menu", "Readiness check\u2026"},
      {"Check.Title", "Readiness check"},
      {"Check.Expected", "Expected units (count or judge numbers)"},
      {"Check.Event", "Event"},
      {"Check.Venue", "Venue"},
      {"Check.Operator", "Operator"},
      {"Check.Loops", "Echo loops"},
      {"Check.AwardStep", "Award round trip (judges key an award)"},
      {"Check.AwardSeconds", "Award time limit (s)"},
      {"Check.LostNotReady", "Not ready above lost (%)"},
      {"Check.LostWarning", "Warning above lost (%)"},
      {"Check.MedianWarning", "Warning above median (ms)"},
      {"Check.P95Warning", "Warning above 95th percentile (ms)"},
      {"Check.BatteryWeakBelow", "Battery weak below"},
      {"Check.BatteryLowBelow", "Battery low below"},
      {"Check.Start", "Start check"},
      {"Check.SaveReport", "Save report\u2026"},
      {"Check.Close", "Close"},
      {"Check.NoPort", "Choose the port of the units first."},
      {"Check.Band", "Readiness verdict"},
  };
  // The English table goes in before the verdict texts are added.
  translator.SetEnglish(kEnglish);
  // The verdict words come from their own loader, so the readiness dialog's "Check.Band" heading
  // appears beside verdict texts that other reports also use.
  LoadVerdictTexts(translator);
}

}  // namespace telvane
