#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Guard.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "link/Commands.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/Replies.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {
namespace {

// The trace as the model holds it.
using Lines = std::deque<std::string>;

TEST(Guard, AFailingBodyIsReportedAndTheNextOneRuns) {
  MainModel window;
  Guarded(window, [] { throw std::runtime_error("reply field 'x5' is no number"); });
  Guarded(window, [] { throw 42; });
  bool ran = false;
  Guarded(window, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(Lines(window.mmo1.begin(), window.mmo1.end()),
            (Lines{"*** reply field 'x5' is no number", "*** unknown failure"}));
}

// A guarded timer on the virtual clock, reporting to a window model's trace.
class GuardedTimerTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  MainModel window;
  GuardedTimerSource timers{clock, window};
  std::unique_ptr<Timer> timer = timers.CreateTimer(100);
  int ticks = 0;
};

TEST_F(GuardedTimerTest, AFailingTickIsReportedAndTheTimerKeepsTicking) {
  timer->SetOnTimer([&] {
    if (++ticks == 1) throw std::logic_error("TakeFront on an empty list");
  });
  timer->Start();
  clock.Advance(300);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(Lines(window.mmo1.begin(), window.mmo1.end()),
            (Lines{"*** TakeFront on an empty list"}));
}

TEST_F(GuardedTimerTest, FollowsTheTimerRules) {
  timer->SetOnTimer([&] { ++ticks; });
  EXPECT_EQ(timer->Interval(), 100);
  EXPECT_FALSE(timer->Running());
  timer->Start();
  clock.Advance(50);
  timer->SetInterval(100);  // the interval it has: the countdown goes on
  clock.Advance(50);
  EXPECT_EQ(ticks, 1);
  timer->SetInterval(30);
  EXPECT_EQ(timer->Interval(), 30);
  clock.Advance(30);
  EXPECT_EQ(ticks, 2);
  timer->Stop();
  EXPECT_FALSE(timer->Running());
  clock.Advance(1000);
  EXPECT_EQ(ticks, 2);
}

// A window that fails where a programming error would: the echo-interval edit once armed,
// and the trace at a chosen line.
class FailingWindow : public MainModel {
 public:
  int SpinValue(std::string_view name) const override {
    if (spinFails && name == "seEchoInterval")
      throw std::logic_error("no spin edit named seEchoInterval");
    return MainModel::SpinValue(name);
  }
  void Trace(std::string_view line) override {
    if (!failingLine.empty() && line == failingLine) {
      failingLine.clear();
      throw std::runtime_error("trace failed");
    }
    MainModel::Trace(line);
  }
  bool spinFails = false;
  std::string failingLine;
};

// The engine's timers guarded as in the program, so a failing tick is caught at its edge.
class FailureTest : public ::testing::Test {
 protected:
  FailureTest() {
    line.present = {3};
    failing.ShowStartState();
    failing.AttachEngine(guarded);
    guarded.FormCreate();
    failing.rgCOMPortsClick(0);
  }
  Lines Traced(std::size_t from) const {
    return {failing.mmo1.begin() + static_cast<std::ptrdiff_t>(from), failing.mmo1.end()};
  }
  void ExpectAtRest() const { ExpectLineAtRest(guarded, failing); }

  VirtualClock clock;
  MemoryPort line{&clock};
  FailingWindow failing;
  GuardedTimerSource timers{clock, failing};
  TfrmMTEs guarded{line, timers, failing};
};

// The echo test fails after queueing its frames and before it counts as running: left so, the
// scan timer would send them at the next command as ordinary frames, uncounted.
TEST_F(FailureTest, CommandFailingPartWayLeavesNothingHalfDoneForTheNextOne) {
  guarded.JudgeList.Add("01");
  guarded.MACList.Add("SN01");
  failing.spinFails = true;
  const std::size_t from = failing.mmo1.size();
  Guarded(failing, [&] { failing.SpTBXEchoClick(); });
  failing.spinFails = false;
  EXPECT_EQ(Traced(from),
            (Lines{"", "Start of Echo Test", "", "*** no spin edit named seEchoInterval",
                   "Queued frames dropped: internal error"}));
  ExpectAtRest();

  failing.SpTBXStatusScrClick();
  clock.RunUntilIdle(10);
  EXPECT_EQ(line.Frames(),
            (std::vector<std::string>{ClearDisplay(AllJudges, '#'), StatusScreen()}));
}

// A MAC-timer tick fails while address assignment starts its scan: left so, the set-address
// frame would be re-sent for ever, the scan never end and the wait cursor stay.
TEST_F(FailureTest, TimerTickFailingPartWayEndsThePhaseItLeftHalfSetUp) {
  failing.SetSpinValue("seReset", 1000);
  failing.SpTBXResetAllClick();
  line.Receive(SerialReply("AB12"));
  failing.failingLine = "Start of MTE Scan";
  const std::size_t from = failing.mmo1.size();
  clock.Advance(4 * 1000);
  const Lines lines = Traced(from);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"*** trace failed", "Scan ended: internal error"}));
  ExpectAtRest();
  EXPECT_EQ(guarded.MACList.Entries(), std::vector<std::string>{"AB12"}) << "the units found stay";

  failing.SpTBXFindMTEsClick();
  EXPECT_TRUE(clock.RunUntilIdle(200));
  EXPECT_EQ(failing.mmo1[failing.mmo1.size() - 2], "End of MTE Scan");
}

}  // namespace
}  // namespace telvane::testing
