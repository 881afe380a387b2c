// The link figures of an echo test against the simulated units, in virtual time: each kind of
// faulty unit shows up in its own figure, and the healthy ones beside it stay clean.
#include <gtest/gtest.h>

#include "reports/LinkStatsTable.h"
#include "tests/sim/SimBench.h"

namespace telvane::testing {
namespace {

using sim::FaultKind;
using sim::ReplyDelay;

// Finds the units, lets every late reply of the scan arrive, then runs an echo test of
// `loops` loops at the spin edit's interval and waits out its grace.
void ScanAndEchoTest(SimBench& bench, int loops) {
  bench.window.SpTBXFindMTEsClick();
  ASSERT_TRUE(bench.clock.RunUntilIdle());
  ASSERT_TRUE(bench.Traced("End of MTE Scan"));
  bench.engine.Loops = loops;
  bench.window.SpTBXEchoClick();
  ASSERT_TRUE(bench.clock.RunUntilIdle(200000));
  ASSERT_EQ(bench.engine.Stats.State(), LinkStats::Phase::Done);
}

TEST(LinkStatsScenario, UnitDroppingEveryFourthAcknowledgementShowsAQuarterLost) {
  auto units = sim::DefaultUnits(3);
  units[1].fault = {FaultKind::DropsAcks, 0.25, 0};
  SimBench bench(Units(units));
  ScanAndEchoTest(bench, 40);
  const auto rows = LinkStatsRows(bench.engine);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].Sent, 40);
  EXPECT_EQ(rows[1].Replies, 30);
  EXPECT_EQ(rows[1].LostPercent, 25.0);
  EXPECT_TRUE(rows[1].MostLost);
  EXPECT_EQ(bench.window.Label("lblRead2"), "30") << "the window's counters agree";
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(rows[i].Replies, 40);
    EXPECT_EQ(rows[i].LostPercent, 0.0);
    EXPECT_FALSE(rows[i].MostLost);
  }
}

TEST(LinkStatsScenario, UnitWithAWrongCheckCharacterShowsItsBadChecksAndItsRepliesCountAsUsual) {
  auto units = sim::DefaultUnits(2);
  units[0].fault = {FaultKind::BadCheck, 0.0, 0};
  SimBench bench(Units(units));
  ScanAndEchoTest(bench, 20);
  const UnitFigures& bad = bench.engine.Stats.Unit(1);
  EXPECT_EQ(bad.Sent, 20);
  EXPECT_EQ(bad.Replies, 20);
  EXPECT_EQ(bad.BadCheck, 20);
  EXPECT_EQ(bench.window.Label("lblRead1"), "20");
  EXPECT_EQ(bench.engine.Stats.Unit(2).BadCheck, 0);
  EXPECT_EQ(bench.engine.Stats.Report(1).Serial, units[0].serial);
}

TEST(LinkStatsScenario, ResponseTimesAreTheSimulatedDelays) {
  auto units = sim::DefaultUnits(4);
  units[0].delay = ReplyDelay{5, 0};
  units[1].delay = ReplyDelay{20, 0};
  units[2].delay = ReplyDelay{40, 0};
  units[3].delay = ReplyDelay{30, 10};
  SimBench bench(Units(units));
  ScanAndEchoTest(bench, 50);
  const auto rows = LinkStatsRows(bench.engine);
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    const double ms = units[i].delay->ms;
    SCOPED_TRACE(ms);
    EXPECT_EQ(rows[i].RttMinMs, ms);
    EXPECT_EQ(rows[i].RttMedianMs, ms);
    EXPECT_EQ(rows[i].RttP95Ms, ms);
    EXPECT_EQ(rows[i].RttMaxMs, ms);
  }
  EXPECT_TRUE(rows[2].Slowest);
  EXPECT_GE(*rows[3].RttMinMs, 20.0);
  EXPECT_LE(*rows[3].RttMaxMs, 40.0);
  EXPECT_LT(*rows[3].RttMinMs, *rows[3].RttMaxMs) << "the jitter varies from reply to reply";
}

TEST(LinkStatsScenario, AcknowledgementAfterTheEndIsCountedLateNotAsAReply) {
  auto units = sim::DefaultUnits(2);
  units[1].fault = {FaultKind::Late, 0.0, 600};
  SimBench bench(Units(units));
  // One loop: judge 2's frame goes out last, one interval before the end; its answer comes
  // 600 ms later, within the grace.
  ScanAndEchoTest(bench, 1);
  const UnitFigures& late = bench.engine.Stats.Unit(2);
  EXPECT_EQ(late.Sent, 1);
  EXPECT_EQ(late.Replies, 0);
  EXPECT_EQ(late.Late, 1);
  EXPECT_EQ(late.LostPercent(), 100.0);
  EXPECT_EQ(bench.window.Label("lblRead2"), "0");
  EXPECT_EQ(bench.engine.Stats.Unit(1).Replies, 1);
}

// The longest test the window offers with every judge, each unit at its own pace: every
// response time is kept, so every figure is exact.
TEST(LinkStatsScenario, AThousandLoopsOfElevenUnitsGiveExactFigures) {
  auto units = sim::DefaultUnits(11);
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i].delay = ReplyDelay{static_cast<int>(2 + 3 * i), 0};
  SimBench bench(Units(units));
  bench.window.SetSpinValue("seEchoInterval", 80);
  ScanAndEchoTest(bench, 1000);
  for (int n = 1; n <= 11; ++n) {
    const UnitFigures& figures = bench.engine.Stats.Unit(n);
    const std::int64_t us = (2 + 3 * (n - 1)) * 1000;
    SCOPED_TRACE(n);
    EXPECT_EQ(figures.Sent, 1000);
    EXPECT_EQ(figures.Replies, 1000);
    EXPECT_EQ(figures.Rtt.Count(), 1000u);
    EXPECT_EQ(figures.Rtt.Min(), us);
    EXPECT_EQ(figures.Rtt.Median(), static_cast<double>(us));
    EXPECT_EQ(figures.Rtt.Max(), us);
  }
}

// A line carrying 50,000 random bytes a second besides the replies, as a disturbed relay gave
// it: noise read as replies restarts the scan timer, registers units that are not there and
// brings acknowledgements of frames never sent. The window's counters and the link figures
// are one count all the same, and no unit has more replies than frames.
TEST(LinkStatsScenario, UnderHeavyNoiseTheWindowAndTheFiguresAgree) {
  sim::NetworkConfig config = Units(sim::DefaultUnits(11));
  config.noiseBytesPerSecond = 50000;
  SimBench bench(std::move(config));
  bench.network.SetMonitor({});
  bench.window.SpTBXFindMTEsClick();
  bench.clock.Advance(30000);
  bench.engine.Loops = 100;
  bench.window.SpTBXEchoClick();
  for (int second = 0; second < 600 && bench.engine.Stats.State() != LinkStats::Phase::Done;
       ++second)
    bench.clock.Advance(1000);
  ASSERT_EQ(bench.engine.Stats.State(), LinkStats::Phase::Done);
  int sentInAll = 0;
  for (int n = 1; n <= MaxUnits; ++n) {
    const UnitFigures& figures = bench.engine.Stats.Unit(n);
    const std::string c(1, UnitChars[static_cast<std::size_t>(n - 1)]);
    SCOPED_TRACE(n);
    const bool inTest = !bench.window.Label("lblWrite" + c).empty();
    EXPECT_EQ(bench.window.Label("lblWrite" + c), inTest ? std::to_string(figures.Sent) : "");
    EXPECT_EQ(bench.window.Label("lblRead" + c), inTest ? std::to_string(figures.Replies) : "");
    EXPECT_LE(figures.Replies, figures.Sent);
    if (!inTest) {
      EXPECT_EQ(figures.Replies, 0);
    }
    sentInAll += figures.Sent;
    ::testing::Test::RecordProperty("unit" + std::to_string(n),
                                    "window " + bench.window.Label("lblWrite" + c) + "/" +
                                        bench.window.Label("lblRead" + c) + ", figures " +
                                        std::to_string(figures.Sent) + "/" +
                                        std::to_string(figures.Replies) + ", late " +
                                        std::to_string(figures.Late));
  }
  ::testing::Test::RecordProperty(
      "lineFigures", "noise bytes " + std::to_string(bench.engine.Stats.Line().NoiseBytes) +
                  ", timed out " + std::to_string(bench.engine.Stats.Line().TimedOut) +
                  ", address dropped " + std::to_string(bench.engine.Stats.Line().AddressDropped));
  EXPECT_GT(sentInAll, 0) << "the test sent frames";
  EXPECT_GT(bench.engine.Stats.Line().NoiseBytes, 0u) << "the noise reached the program";
}

}  // namespace
}  // namespace telvane::testing
