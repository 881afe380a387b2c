/*
 * Turns verdicts and verdict reasons into translated words. LoadVerdictTexts must put the English
 * texts under the "Check." keys before the other functions can find them. ReasonText looks up a
 * reason kind's key in kReasonKeys, fetches the translated pattern and fills its placeholders with
 * the reason's figures. ReasonsText joins these phrases for one unit.
 */
#include "reports/VerdictTexts.h"

#include <cmath>
#include <cstdio>

namespace telvane {

namespace {

// Ties a reason kind to its translation key. The key must match an entry of the English table in
// LoadVerdictTexts.
struct ReasonKey {
  VerdictReason::Kind What;
  const char* Key;
};

// {v} stands for the reason's figure, {l} for its limit, {s} for the date it compares with.
constexpr ReasonKey kReasonKeys[] = {
    {VerdictReason::Kind::NotFound, "Check.NotFound"},
    {VerdictReason::Kind::DuplicateSerial, "Check.DuplicateSerial"},
    {VerdictReason::Kind::BatteryLow, "Check.BatteryLow"},
    {VerdictReason::Kind::BatteryWeak, "Check.BatteryWeak"},
    {VerdictReason::Kind::DisplayNotAcked, "Check.DisplayNotAcked"},
    {VerdictReason::Kind::NoAward, "Check.NoAward"},
    {VerdictReason::Kind::LostAboveLimit, "Check.LostAboveLimit"},
    {VerdictReason::Kind::LostSome, "Check.LostSome"},
    {VerdictReason::Kind::MedianAboveLimit, "Check.MedianAboveLimit"},
    {VerdictReason::Kind::P95AboveLimit, "Check.P95AboveLimit"},
    {VerdictReason::Kind::BadCheck, "Check.BadCheck"},
    {VerdictReason::Kind::LateAcks, "Check.LateAcks"},
    {VerdictReason::Kind::WorseThanLastCheck, "Check.WorseThanLastCheck"},
    {VerdictReason::Kind::LineLost, "Check.LineLost"},
};

// Whole numbers without a decimal, others with one: "2", "2.5".
std::string Figure(double value) {
  char text[32];
  // A value within 0.05 of a whole number is printed without a decimal, so 2.04 gives "2" and 2.96
  // gives "3" rather than "3.0", while 2.5 stays "2.5".
  if (std::fabs(value - std::round(value)) < 0.05) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.1f", value);
  }
  return text;
}

std::string Fill(std::string pattern, const VerdictReason& reason) {
  const std::pair<const char*, std::string> fields[] = {
      {"{v}", Figure(reason.Value)}, {"{l}", Figure(reason.Limit)}, {"{s}", reason.Since}};
  for (const auto& [mark, value] : fields) {
    // The search starts again after the inserted value, so a value that itself contains a mark is
    // not expanded again and cannot loop forever. Each mark is 3 characters long, which is the
    // length replaced.
    for (auto at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size())) {
      pattern.replace(at, 3, value);
    }
  }
  return pattern;
}

}  // namespace

void LoadVerdictTexts(Translator& translator) {
  static constexpr EnglishText kEnglish[] = {
      {"Check.Ready", "ready"},
      {"Check.Warning", "warning"},
      {"Check.NotReady", "not ready"},
      {"Check.NotFound", "not found"},
      {"Check.DuplicateSerial", "duplicate serial code"},
      {"Check.BatteryLow", "battery low ({v})"},
      {"Check.BatteryWeak", "battery weak ({v})"},
      {"Check.DisplayNotAcked", "display frame not acknowledged"},
      {"Check.NoAward", "no award within {l} s"},
      {"Check.LostAboveLimit", "{v}% of replies lost (limit {l}%)"},
      {"Check.LostSome", "{v}% of replies lost"},
      {"Check.MedianAboveLimit", "median response {v} ms (limit {l} ms)"},
      {"Check.P95AboveLimit", "95th percentile response {v} ms (limit {l} ms)"},
      {"Check.BadCheck", "wrong check characters: {v}"},
      {"Check.LateAcks", "late acknowledgements: {v}"},
      {"Check.WorseThanLastCheck", "worse than on {s}"},
      {"Check.LineLost", "line lost"},
  };
  translator.SetEnglish(kEnglish);
}

std::string VerdictText(Verdict verdict, const Translator& translator) {
  // NotReady and any value outside the three named ones fall through to "not ready".
  switch (verdict) {
    case Verdict::Ready: return translator.Text("Check.Ready");
    case Verdict::Warning: return translator.Text("Check.Warning");
    case Verdict::NotReady: break;
  }
  return translator.Text("Check.NotReady");
}

std::string ReasonText(const VerdictReason& reason, const Translator& translator) {
  for (const ReasonKey& entry : kReasonKeys) {
    // A reason kind with no entry in kReasonKeys gives an empty string.
    if (entry.What == reason.What) return Fill(translator.Text(entry.Key), reason);
  }
  return {};
}

std::string ReasonsText(const std::vector<VerdictReason>& reasons, const Translator& translator) {
  std::string text;
  for (const VerdictReason& reason : reasons) {
    // The separator goes in only after some text exists, so a reason that gives an empty phrase at
    // the start adds no leading "; ".
    if (!text.empty()) text += "; ";
    text += ReasonText(reason, translator);
  }
  return text;
}

}  // namespace telvane
