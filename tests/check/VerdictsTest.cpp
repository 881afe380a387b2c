// The verdicts by the limits, on the boundaries where a reason starts to apply, and the ones
// the simulated line cannot give (two units with one serial code).
#include <gtest/gtest.h>

#include "check/Verdicts.h"
#include "console/ReadinessTexts.h"

namespace telvane {
namespace {

using Kind = VerdictReason::Kind;

// A unit that passes every limit: 40 frames sent and 40 replies, nothing lost, battery 90, display
// acknowledged, found and expected. Its serial code is "S" plus the judge number unless one is
// given, so units differ by default.
CheckedUnit Found(int judge, std::string serial = "") {
  CheckedUnit unit;
  unit.Link.Judge = judge;
  unit.Link.Serial = serial.empty() ? "S" + std::to_string(judge) : serial;
  unit.Link.Battery = 90;
  unit.Link.Sent = 40;
  unit.Link.Replies = 40;
  unit.Link.LostPercent = 0.0;
  unit.Expected = true;
  unit.Found = true;
  unit.DisplayAcked = true;
  return unit;
}

// The kinds are kept in order, so each comparison also checks the order in which the reasons are
// given.
std::vector<Kind> Kinds(const CheckedUnit& unit) {
  std::vector<Kind> kinds;
  for (const auto& reason : unit.Reasons) kinds.push_back(reason.What);
  return kinds;
}

// Each case changes one figure of a sound unit. At 2.0% lost the unit is only a warning, while
// 2.5% makes it not ready. A battery of 30 is weak and 29 is low. At 50 nothing applies, so the
// weak limit starts below 50.
TEST(VerdictsTest, EachLimitAppliesJustAboveItsValue) {
  struct Case {
    const char* name;
    std::function<void(CheckedUnit&)> change;
    Verdict verdict;
    std::vector<Kind> reasons;
  };
  const std::vector<Case> cases = {
      {"lost at the not-ready limit", [](CheckedUnit& u) { u.Link.LostPercent = 2.0; }, Verdict::Warning,
       {Kind::LostSome}},
      {"lost above it", [](CheckedUnit& u) { u.Link.LostPercent = 2.5; }, Verdict::NotReady,
       {Kind::LostAboveLimit}},
      {"battery at the low limit", [](CheckedUnit& u) { u.Link.Battery = 30; }, Verdict::Warning,
       {Kind::BatteryWeak}},
      {"battery below it", [](CheckedUnit& u) { u.Link.Battery = 29; }, Verdict::NotReady,
       {Kind::BatteryLow}},
      {"battery at the weak limit", [](CheckedUnit& u) { u.Link.Battery = 50; }, Verdict::Ready, {}},
      {"median at its limit, p95 above", [](CheckedUnit& u) {
         // A median of exactly 30.0 gives no reason; only the p95 of 60.1, just above its limit,
         // does.
         u.Link.RttMedianMs = 30.0;
         u.Link.RttP95Ms = 60.1;
       }, Verdict::Warning, {Kind::P95AboveLimit}},
      {"one wrong check character and late", [](CheckedUnit& u) {
         u.Link.BadCheck = 1;
         u.Link.Late = 2;
       }, Verdict::NotReady, {Kind::BadCheck, Kind::LateAcks}},
      {"no award in the award step", [](CheckedUnit& u) { u.AwardStepRan = true; }, Verdict::NotReady,
       {Kind::NoAward}},
      {"display not acknowledged", [](CheckedUnit& u) { u.DisplayAcked = false; }, Verdict::NotReady,
       {Kind::DisplayNotAcked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckResults results;
    results.Units = {Found(1)};
    c.change(results.Units[0]);
    // JudgeUnits fills each unit's Result and Reasons and the line verdict. With one unit, the
    // line verdict equals that unit's verdict.
    JudgeUnits(results);
    EXPECT_EQ(results.Units[0].Result, c.verdict);
    EXPECT_EQ(Kinds(results.Units[0]), c.reasons);
    EXPECT_EQ(results.LineVerdict, c.verdict);
  }
}

TEST(VerdictsTest, TwoUnitsWithOneSerialCodeAreBothNotReadyAndJudgingAgainKeepsOtherReasons) {
  CheckResults results;
  results.Units = {Found(1, "K7P2"), Found(2, "K7P2"), Found(3)};
  VerdictReason worse;
  worse.What = Kind::WorseThanLastCheck;
  worse.Severity = Verdict::Warning;
  // A reason set before judging must survive it. Judging twice must neither repeat the
  // duplicate-serial reasons nor drop this one.
  results.Units[2].Reasons.push_back(worse);
  JudgeUnits(results);
  JudgeUnits(results);
  EXPECT_EQ(Kinds(results.Units[0]), std::vector<Kind>{Kind::DuplicateSerial});
  EXPECT_EQ(Kinds(results.Units[1]), std::vector<Kind>{Kind::DuplicateSerial});
  EXPECT_EQ(Kinds(results.Units[2]), std::vector<Kind>{Kind::WorseThanLastCheck});
  EXPECT_EQ(results.Units[2].Result, Verdict::Warning);
  // Unit 3 still counts as ready with only a warning; the two units that share a serial code do
  // not.
  EXPECT_EQ(results.ReadyCount, 1);
  EXPECT_EQ(results.ExpectedCount, 3);
  Translator words;
  LoadReadinessTexts(words);
  // Each judge that is not ready is named with its reason, in unit order, separated by "; ".
  EXPECT_EQ(LineVerdictText(results, words),
            "Not ready: 1 of 3 \u2014 judge 1 duplicate serial code; judge 2 duplicate serial code");
}

}  // namespace
}  // namespace telvane
