// The timer rules on real Qt timers. Intervals are short and every wait bounded; the checks
// leave room for a busy machine where a tick comes late, never where it comes early.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <vector>

#include "common/qt/QtTimer.h"
#include "tests/qt/EventLoop.h"

namespace telvane::testing {
namespace {

// Keeps the one thread busy, as a long paint would.
void BusyFor(int ms) {
  QElapsedTimer busy;
  busy.start();
  while (busy.elapsed() < ms) {
  }
}

class QtTimerTest : public ::testing::Test {
 protected:
  QtTimerTest() {
    timer.SetOnTimer([this] { ticks.push_back(clock.nsecsElapsed() / 1e6); });
    clock.start();
  }
  // Runs `action` `atMs` milliseconds from now.
  void At(int atMs, std::function<void()> action) {
    QTimer::singleShot(atMs, Qt::PreciseTimer, &context,
                       [action = std::move(action)] { action(); });
  }

  // Ends pending actions with the test.
  QObject context;
  QtTimer timer{200};
  QElapsedTimer clock;
  std::vector<double> ticks;
};

// A countdown begun again at 120 ms would tick at 320 ms at the earliest, a kept one at
// 200 ms. What tells them apart is the order of the tick and a mark due at 300 ms, not a time:
// the event loop delivers overdue timers in the order they fell due, so however late a busy
// machine runs all three, a kept countdown ticks before the mark.
TEST_F(QtTimerTest, StartOrSameIntervalOnARunningTimerKeepsItsCountdown) {
  timer.Start();
  At(120, [this] {
    timer.Start();
    timer.SetInterval(200);
  });
  std::size_t ticksAtMark = 0;
  bool marked = false;
  At(300, [&] {
    ticksAtMark = ticks.size();
    marked = true;
  });
  ASSERT_TRUE(RunEventsUntil([&] { return !ticks.empty() && marked; }));
  EXPECT_GE(ticks[0], 200.0);
  EXPECT_EQ(ticksAtMark, 1u) << "the countdown began again at 120 ms";
}

TEST_F(QtTimerTest, AnotherIntervalOrARestartBeginsAFullInterval) {
  timer.Start();
  At(100, [this] { timer.SetInterval(150); });
  ASSERT_TRUE(RunEventsUntil([this] { return !ticks.empty(); }));
  EXPECT_GE(ticks[0], 250.0);

  const double stoppedAt = clock.nsecsElapsed() / 1e6;
  timer.Stop();
  RunEventsFor(50);
  timer.Start();
  ASSERT_TRUE(RunEventsUntil([this] { return ticks.size() == 2; }));
  EXPECT_GE(ticks[1] - stoppedAt, 200.0) << "stopping discards the countdown";
}

TEST_F(QtTimerTest, IntervalZeroNeverTicksButCountsAsRunning) {
  timer.SetInterval(0);
  timer.Start();
  RunEventsFor(150);
  EXPECT_TRUE(ticks.empty());
  EXPECT_TRUE(timer.Running());
  timer.SetInterval(20);
  EXPECT_TRUE(RunEventsUntil([this] { return !ticks.empty(); }));
}

TEST_F(QtTimerTest, NoGapIsShorterThanTheInterval) {
  timer.SetInterval(25);
  timer.Start();
  ASSERT_TRUE(RunEventsUntil([this] { return ticks.size() == 12; }));
  timer.Stop();
  // The tick handler runs a few microseconds after the timer re-arms; allow that much.
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i] - ticks[i - 1], 24.95) << "gap " << i;
  RunEventsFor(60);
  EXPECT_EQ(ticks.size(), 12u) << "a stopped timer ticked";
}

// The one thread stalls between two ticks, and one tick takes long: each next tick still
// comes a whole interval after the end of the one before, never sooner to catch up.
TEST_F(QtTimerTest, ALateOrLongTickDoesNotPullTheNextOneIn) {
  std::vector<double> ends;
  timer.SetInterval(40);
  timer.SetOnTimer([&] {
    ticks.push_back(clock.nsecsElapsed() / 1e6);
    if (ticks.size() == 5) BusyFor(60);
    ends.push_back(clock.nsecsElapsed() / 1e6);
  });
  timer.Start();
  At(100, [this] { BusyFor(70); });
  ASSERT_TRUE(RunEventsUntil([this] { return ticks.size() == 8; }));
  timer.Stop();
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i] - ends[i - 1], 40.0) << "tick " << i << " came sooner after the one before";
}

// A tick that writes and then works on for 30 ms (trace, log, window) counts its next interval
// from the write: the next tick falls due 40 ms after the write, 10 ms after the work, not
// 40 ms after the work. Told apart, as above, by order: a mark set at the end of the work,
// due 20 ms later, comes after a tick counted from the write and before one counted from the
// end of the work, however long a busy machine stretched that work.
TEST(QtTimerSourceTest, ATickThatWroteCountsTheNextIntervalFromItsWrite) {
  QtTimerSource timers;
  auto timer = timers.CreateTimer(40);
  QObject context;
  std::vector<double> writes;
  QElapsedTimer clock;
  clock.start();
  int ticks = 0;
  int ticksAtMark = -1;
  timer->SetOnTimer([&] {
    ++ticks;
    timers.Wrote();
    writes.push_back(clock.nsecsElapsed() / 1e6);
    BusyFor(30);
    if (ticks == 1)
      QTimer::singleShot(20, Qt::PreciseTimer, &context, [&] { ticksAtMark = ticks; });
  });
  timer->Start();
  ASSERT_TRUE(RunEventsUntil([&] { return ticks >= 3 && ticksAtMark >= 0; }));
  timer->Stop();
  EXPECT_EQ(ticksAtMark, 2) << "the second tick was counted from the end of the first one's work";
  for (std::size_t i = 1; i < writes.size(); ++i)
    EXPECT_GE(writes[i] - writes[i - 1], 40.0)
        << "write " << i << " came sooner after the one before";
}

// Response times are differences of two readings: the clock must cover a whole tick and never
// run backwards.
TEST(QtTimerSourceTest, NowUsCoversAWholeTickAndNeverGoesBack) {
  QtTimerSource timers;
  auto timer = timers.CreateTimer(50);
  std::int64_t before = timers.NowUs(), atTick = -1;
  timer->SetOnTimer([&] { atTick = timers.NowUs(); });
  timer->Start();
  ASSERT_TRUE(RunEventsUntil([&] { return atTick >= 0; }));
  EXPECT_GE(atTick - before, 50000);
  std::int64_t last = timers.NowUs();
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t now = timers.NowUs();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace telvane::testing
