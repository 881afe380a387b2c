#include "check/Verdicts.h"

#include <algorithm>

#include "common/Text.h"
#include "reports/VerdictTexts.h"

namespace telvane {

namespace {

using Kind = VerdictReason::Kind;

void Add(CheckedUnit& unit, Kind what, Verdict severity, double value = 0, double limit = 0) {
  unit.Reasons.push_back({what, severity, value, limit, {}});
}

bool SameSerial(const CheckedUnit& a, const CheckedUnit& b) {
  return a.Found && b.Found && !a.Link.Serial.empty() && a.Link.Serial == b.Link.Serial &&
         a.Link.Judge != b.Link.Judge;
}

void JudgeBattery(CheckedUnit& unit, const CheckLimits& limits) {
  if (!unit.Link.Battery) return;
  const int battery = *unit.Link.Battery;
  if (battery < limits.BatteryLowBelow)
    Add(unit, Kind::BatteryLow, Verdict::NotReady, battery, limits.BatteryLowBelow);
  else if (battery < limits.BatteryWeakBelow)
    Add(unit, Kind::BatteryWeak, Verdict::Warning, battery, limits.BatteryWeakBelow);
}

void JudgeEcho(CheckedUnit& unit, const CheckLimits& limits) {
  const LinkStatsRow& link = unit.Link;
  if (link.LostPercent) {
    if (*link.LostPercent > limits.LostNotReadyPercent)
      Add(unit, Kind::LostAboveLimit, Verdict::NotReady, *link.LostPercent, limits.LostNotReadyPercent);
    else if (*link.LostPercent > limits.LostWarningPercent)
      Add(unit, Kind::LostSome, Verdict::Warning, *link.LostPercent, limits.LostWarningPercent);
  }
  if (link.RttMedianMs && *link.RttMedianMs > limits.MedianWarningMs)
    Add(unit, Kind::MedianAboveLimit, Verdict::Warning, *link.RttMedianMs, limits.MedianWarningMs);
  if (link.RttP95Ms && *link.RttP95Ms > limits.P95WarningMs)
    Add(unit, Kind::P95AboveLimit, Verdict::Warning, *link.RttP95Ms, limits.P95WarningMs);
  if (link.BadCheck > 0) Add(unit, Kind::BadCheck, Verdict::NotReady, link.BadCheck);
  if (link.Late > 0) Add(unit, Kind::LateAcks, Verdict::Warning, link.Late);
}

void JudgeUnit(CheckedUnit& unit, const CheckResults& results) {
  if (!unit.Found) {
    if (unit.Expected) Add(unit, Kind::NotFound, Verdict::NotReady);
  } else {
    for (const CheckedUnit& other : results.Units)
      if (SameSerial(unit, other)) {
        Add(unit, Kind::DuplicateSerial, Verdict::NotReady);
        break;
      }
    JudgeBattery(unit, results.Limits);
    if (unit.DisplayAcked == false) Add(unit, Kind::DisplayNotAcked, Verdict::NotReady);
    if (unit.AwardStepRan && !unit.Award)
      Add(unit, Kind::NoAward, Verdict::NotReady, 0, results.Limits.AwardSeconds);
    JudgeEcho(unit, results.Limits);
  }
  if (results.Ending == CheckResults::End::LineLost) Add(unit, Kind::LineLost, Verdict::NotReady);
  unit.Result = Verdict::Ready;
  for (const VerdictReason& reason : unit.Reasons) unit.Result = std::max(unit.Result, reason.Severity);
}

std::string Counted(const std::string& text, int ready, int of) {
  return Filled(Filled(text, "{n}", std::to_string(ready)), "{m}", std::to_string(of));
}

}  // namespace

void JudgeUnits(CheckResults& results) {
  for (CheckedUnit& unit : results.Units) {
    // Reasons that came from elsewhere (a comparison with the last check) stay; this judge's
    // own are made afresh, so judging twice gives the same reasons once.
    std::erase_if(unit.Reasons, [](const VerdictReason& r) { return r.What != Kind::WorseThanLastCheck; });
    JudgeUnit(unit, results);
  }
  const bool anyExpected = std::any_of(results.Units.begin(), results.Units.end(),
                                       [](const CheckedUnit& u) { return u.Expected; });
  results.ExpectedCount = 0;
  results.ReadyCount = 0;
  results.LineVerdict = Verdict::Ready;
  for (const CheckedUnit& unit : results.Units) {
    // Without a stated expectation, the units found are the ones the line is judged by.
    const bool counts = anyExpected ? unit.Expected : unit.Found;
    if (!counts) continue;
    ++results.ExpectedCount;
    if (unit.Result != Verdict::NotReady) ++results.ReadyCount;
    results.LineVerdict = std::max(results.LineVerdict, unit.Result);
  }
  if (results.ExpectedCount == 0 || results.Ending != CheckResults::End::Completed)
    results.LineVerdict = Verdict::NotReady;
}

std::string LineVerdictText(const CheckResults& results, const Translator& translator) {
  const bool ready = results.LineVerdict != Verdict::NotReady;
  std::string text = Counted(translator.Text(ready ? "Check.LineReady" : "Check.LineNotReady"),
                             results.ReadyCount, results.ExpectedCount);
  std::string why;
  switch (results.Ending) {
    case CheckResults::End::Completed: break;
    case CheckResults::End::Cancelled: why = translator.Text("Check.EndCancelled"); break;
    case CheckResults::End::LineLost: why = translator.Text("Check.LineLost"); break;
    case CheckResults::End::TimedOut: why = translator.Text("Check.EndTimedOut"); break;
  }
  if (results.Ending == CheckResults::End::Completed && results.ExpectedCount == 0)
    why = translator.Text("Check.NoUnitFound");
  // A line ready with warnings names them; a line not ready names what makes it so.
  const Verdict shown = ready ? Verdict::Warning : Verdict::NotReady;
  for (const CheckedUnit& unit : results.Units) {
    std::string reasons;
    for (const VerdictReason& reason : unit.Reasons)
      if (reason.Severity == shown && reason.What != Kind::LineLost)
        reasons += (reasons.empty() ? "" : ", ") + ReasonText(reason, translator);
    if (reasons.empty()) continue;
    why += (why.empty() ? "" : "; ") + Counted(translator.Text("Check.JudgeN"), unit.Link.Judge, 0) +
           " " + reasons;
  }
  return why.empty() ? text : text + " \u2014 " + why;
}

std::string UnitVerdictText(const CheckedUnit& unit, const Translator& translator) {
  const std::string reasons = ReasonsText(unit.Reasons, translator);
  return VerdictText(unit.Result, translator) + (reasons.empty() ? "" : " \u2014 " + reasons);
}

}  // namespace telvane
