#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "console/Guard.h"
#include "console/MainModel.h"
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
  EXPECT_EQ(window.mmo1, (Lines{"*** reply field 'x5' is no number", "*** unknown failure"}));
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
  EXPECT_EQ(window.mmo1, (Lines{"*** TakeFront on an empty list"}));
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

}  // namespace
}  // namespace telvane::testing
