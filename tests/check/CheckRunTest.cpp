// The readiness check in virtual time against the simulated units: for each way a unit can
// fail, the verdict and every reason the check must give; and how a check ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "check/CheckRun.h"
#include "reports/VerdictTexts.h"
#include "tests/sim/SimBench.h"

namespace telvane::testing {
namespace {

using sim::FaultKind;
using Kind = VerdictReason::Kind;

class CheckRunTest : public ::testing::Test {
 protected:
  // Runs the check until it has finished; `during` is asked at every tick and may end it.
  const CheckResults& Run(std::vector<sim::UnitConfig> units, CheckOptions options,
                          std::function<void(CheckRun&)> during = nullptr) {
    run_.reset();
    bench_ = std::make_unique<SimBench>(Units(std::move(units)));
    bench_->port.latencyNote = latencyNote_;
    run_ = std::make_unique<CheckRun>(bench_->window, bench_->engine, bench_->clock, options);
    run_->SetOnProgress([this](const std::string& line) { progress_.push_back(line); });
    run_->Start();
    for (int i = 0; i < 200000 && !run_->Finished(); ++i) {
      if (during) during(*run_);
      if (!bench_->clock.AdvanceToNext()) break;
    }
    EXPECT_TRUE(run_->Finished());
    return run_->Results();
  }
  static CheckOptions Options(std::vector<int> expected) {
    CheckOptions options;
    options.Expected = std::move(expected);
    options.Loops = 20;
    options.IntervalMs = 80;
    return options;
  }
  static std::vector<Kind> Kinds(const CheckedUnit& unit) {
    std::vector<Kind> kinds;
    for (const auto& reason : unit.Reasons) kinds.push_back(reason.What);
    return kinds;
  }
  std::string Band() const { return bench_->window.Readiness().Band; }

  std::unique_ptr<SimBench> bench_;
  std::unique_ptr<CheckRun> run_;
  std::vector<std::string> progress_;
  std::string latencyNote_;  // what the adapter's latency timer adds, as the port tells it
};

// Judge 2 of three carries the fault; judges 1 and 3 must stay ready whatever judge 2 does.
TEST_F(CheckRunTest, EachFaultOfAUnitGivesItsVerdictAndEveryReason) {
  struct Case {
    const char* name;
    std::function<void(sim::UnitConfig&)> fault;
    Verdict verdict;
    std::vector<Kind> reasons;
    const char* band;
  };
  const std::vector<Case> cases = {
      {"sound", [](sim::UnitConfig&) {}, Verdict::Ready, {}, "Ready: 3 of 3"},
      {"silent", [](sim::UnitConfig& u) { u.fault = {FaultKind::Silent, 0, 0}; },
       Verdict::NotReady, {Kind::NotFound}, "Not ready: 2 of 3 \u2014 judge 2 not found"},
      {"noack", [](sim::UnitConfig& u) { u.fault = {FaultKind::NeverAcks, 0, 0}; },
       Verdict::NotReady, {Kind::DisplayNotAcked, Kind::LostAboveLimit},
       "Not ready: 2 of 3 \u2014 judge 2 display frame not acknowledged, 100% of replies lost (limit 2%)"},
      // One of the four frames of the test dive is among the acknowledgements lost.
      {"dropack", [](sim::UnitConfig& u) { u.fault = {FaultKind::DropsAcks, 0.2, 0}; },
       Verdict::NotReady, {Kind::DisplayNotAcked, Kind::LostAboveLimit}, nullptr},
      {"badcheck", [](sim::UnitConfig& u) { u.fault = {FaultKind::BadCheck, 0, 0}; },
       Verdict::NotReady, {Kind::BadCheck},
       "Not ready: 2 of 3 \u2014 judge 2 wrong check characters: 20"},
      // Late within the unit's turn: slow, nothing lost.
      {"late", [](sim::UnitConfig& u) { u.fault = {FaultKind::Late, 0, 120}; },
       Verdict::Warning, {Kind::MedianAboveLimit, Kind::P95AboveLimit}, nullptr},
      // Later than the unit's next frame: each acknowledgement is taken for the frame after
      // the one it answers, the last ones come in the grace, one frame is left unanswered.
      {"later than the next frame", [](sim::UnitConfig& u) { u.fault = {FaultKind::Late, 0, 400}; },
       Verdict::NotReady,
       {Kind::LostAboveLimit, Kind::MedianAboveLimit, Kind::P95AboveLimit, Kind::LateAcks}, nullptr},
      {"delay", [](sim::UnitConfig& u) { u.delay = sim::ReplyDelay{45, 0}; }, Verdict::Warning,
       {Kind::MedianAboveLimit}, nullptr},
      {"slow p95", [](sim::UnitConfig& u) { u.delay = sim::ReplyDelay{50, 20}; }, Verdict::Warning,
       {Kind::MedianAboveLimit, Kind::P95AboveLimit}, nullptr},
      {"weak battery", [](sim::UnitConfig& u) { u.battery = 35; }, Verdict::Warning,
       {Kind::BatteryWeak}, "Ready: 3 of 3 \u2014 judge 2 battery weak (35)"},
      {"low battery", [](sim::UnitConfig& u) { u.battery = 12; }, Verdict::NotReady,
       {Kind::BatteryLow}, "Not ready: 2 of 3 \u2014 judge 2 battery low (12)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto units = sim::DefaultUnits(3);
    c.fault(units[1]);
    const CheckResults& results = Run(units, Options({1, 2, 3}));
    EXPECT_EQ(results.Ending, CheckResults::End::Completed);
    ASSERT_EQ(results.Units.size(), 3u);
    for (const CheckedUnit& unit : results.Units) {
      SCOPED_TRACE(unit.Link.Judge);
      EXPECT_TRUE(unit.Expected);
      if (unit.Link.Judge != 2) {
        EXPECT_EQ(unit.Result, Verdict::Ready);
        EXPECT_EQ(Kinds(unit), std::vector<Kind>{});
        EXPECT_EQ(unit.Link.Sent, 20);
        EXPECT_EQ(unit.DisplayAcked, true);
        continue;
      }
      EXPECT_EQ(unit.Result, c.verdict);
      EXPECT_EQ(Kinds(unit), c.reasons);
    }
    EXPECT_EQ(results.LineVerdict, c.verdict);
    EXPECT_EQ(results.ExpectedCount, 3);
    EXPECT_EQ(results.ReadyCount, c.verdict == Verdict::NotReady ? 2 : 3);
    if (c.band) {
      EXPECT_EQ(Band(), c.band);
    }
    EXPECT_TRUE(bench_->Traced(Band()));
  }
}

// The adapter's own latency is part of what a report says about the line.
TEST_F(CheckRunTest, TheAdaptersLatencyNoteTravelsWithTheResults) {
  latencyNote_ = "response times include up to 16 ms of the adapter's latency timer";
  EXPECT_EQ(Run(sim::DefaultUnits(1), Options({1})).LatencyNote, latencyNote_);
  latencyNote_.clear();
  EXPECT_EQ(Run(sim::DefaultUnits(1), Options({1})).LatencyNote, "");
}

// The operator expects judges 1, 2 and 4; the line has 1 to 3. Judge 4 is a row of its own;
// judge 3, found but not expected, is shown and judged but does not count.
TEST_F(CheckRunTest, AnExpectedUnitMissingIsNotFoundAndAnUnexpectedOneDoesNotCount) {
  const CheckResults& results = Run(sim::DefaultUnits(3), Options({1, 2, 4}));
  std::vector<std::tuple<int, bool, bool, Verdict>> rows;
  for (const auto& unit : results.Units)
    rows.emplace_back(unit.Link.Judge, unit.Expected, unit.Found, unit.Result);
  EXPECT_EQ(rows, (std::vector<std::tuple<int, bool, bool, Verdict>>{
                      {1, true, true, Verdict::Ready},
                      {2, true, true, Verdict::Ready},
                      {3, false, true, Verdict::Ready},
                      {4, true, false, Verdict::NotReady}}));
  EXPECT_EQ(Band(), "Not ready: 2 of 3 \u2014 judge 4 not found");
  EXPECT_EQ(bench_->window.LEDDescription(4), "Judge 4. not found. not ready \u2014 not found");
  const auto linkRows = bench_->window.LinkRows();
  ASSERT_EQ(linkRows.size(), 4u);
  EXPECT_TRUE(linkRows[3].NotFound);
}

TEST_F(CheckRunTest, TheAwardRoundTripMarksTheJudgeWhoKeyedNoAwardWithinTheLimit) {
  auto units = sim::DefaultUnits(3);
  units[2].awards.clear();  // judge 3 never keys an award
  CheckOptions options = Options({1, 2, 3});
  options.AwardStep = true;
  options.Limits.AwardSeconds = 20;
  std::vector<int> missingSeen;
  const CheckResults& results = Run(units, options, [&](CheckRun& run) {
    if (run.Now() == CheckRun::Stage::Awards) missingSeen = run.AwardsMissing();
  });
  EXPECT_EQ(missingSeen, std::vector<int>{3});
  EXPECT_EQ(results.Units[0].Award, "6.0");
  EXPECT_EQ(results.Units[1].Award, "6.5");
  EXPECT_FALSE(results.Units[2].Award);
  EXPECT_EQ(Kinds(results.Units[2]), std::vector<Kind>{Kind::NoAward});
  EXPECT_EQ(Kinds(results.Units[0]), std::vector<Kind>{});
  // The echo test still ran in full after the time limit.
  EXPECT_EQ(results.Units[0].Link.Sent, 20);
  EXPECT_EQ(Band(), "Not ready: 2 of 3 \u2014 judge 3 no award within 20 s");
}

TEST_F(CheckRunTest, ALostPortOrCancelAllEndsTheCheckWithTheFiguresSoFar) {
  struct Case {
    const char* name;
    CheckResults::End ending;
    const char* bandStart;
  };
  for (const Case& c : {Case{"line lost", CheckResults::End::LineLost, "Not ready: 0 of 3 \u2014 line lost"},
                        Case{"cancelled", CheckResults::End::Cancelled,
                             "Not ready: 3 of 3 \u2014 check cancelled"}}) {
    SCOPED_TRACE(c.name);
    const CheckResults& results = Run(sim::DefaultUnits(3), Options({1, 2, 3}), [&](CheckRun& run) {
      if (run.LoopsDone() < 5) return;
      if (c.ending == CheckResults::End::LineLost) bench_->port.Unplug("unplugged");
      else run.Cancel();
    });
    EXPECT_EQ(results.Ending, c.ending);
    EXPECT_EQ(results.LineVerdict, Verdict::NotReady);
    EXPECT_GE(results.Units[0].Link.Sent, 5);
    EXPECT_LT(results.Units[0].Link.Sent, 20);
    EXPECT_EQ(Band().rfind(c.bandStart, 0), 0u) << Band();
    // Nothing more goes on the line for the check once it has ended.
    bench_->clock.RunUntilIdle();
    EXPECT_FALSE(bench_->engine.EchoRunning);
    EXPECT_TRUE(bench_->engine.SendList.Empty());
  }
}

TEST_F(CheckRunTest, NoUnitAnsweringEndsAfterTheScanNotReady) {
  auto units = sim::DefaultUnits(2);
  for (auto& unit : units) unit.fault = {FaultKind::Silent, 0, 0};
  const CheckResults& results = Run(units, Options({}));
  EXPECT_TRUE(results.Units.empty());
  EXPECT_EQ(results.LineVerdict, Verdict::NotReady);
  EXPECT_EQ(Band(), "Not ready: 0 of 0 \u2014 no unit found");
}

}  // namespace
}  // namespace telvane::testing
