#pragma once
// Virtual time for tests: timers that follow the engine's timer rules exactly and fire only
// when the test moves the clock. Ticks due at the same moment fire in the order they were
// scheduled; a tick handler may start, stop or re-time any timer. A handler may also spend
// time (Spend), as a slow paint would: ticks that fall due meanwhile fire late, after it.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Timer.h"

namespace telvane::testing {

class VirtualClock : public TimerSource {
 public:
  std::unique_ptr<Timer> CreateTimer(int intervalMs) override;

  std::int64_t Now() const { return now_; }
  std::int64_t NowUs() const override { return now_ * 1000; }
  // Fires every tick due up to Now() + ms, in due order, and ends at that moment.
  void Advance(std::int64_t ms);
  // Jumps to the next due tick and fires it; false (and no change) when no timer is armed.
  bool AdvanceToNext();
  // Fires ticks until no timer is armed or `maxTicks` have fired; true when it went idle.
  // A bounded drive turns a livelock into a failing test instead of a hung one.
  bool RunUntilIdle(int maxTicks = 10000);
  // Moment of the next due tick, or -1.
  std::int64_t NextDue() const;
  // Time that passes inside the running handler: the one thread is busy for `ms`.
  void Spend(std::int64_t ms) { now_ += ms; }
  // The line took bytes now (the in-memory port tells): a tick that wrote counts its next
  // interval from its last write.
  void Wrote() {
    lastWrite_ = now_;
    ++writes_;
  }

 private:
  class VirtualTimer;
  friend class VirtualTimer;
  std::uint64_t Schedule() { return ++sequence_; }
  VirtualTimer* Earliest() const;

  std::int64_t now_ = 0;
  std::int64_t lastWrite_ = 0;
  std::uint64_t writes_ = 0;
  std::uint64_t sequence_ = 0;
  std::vector<VirtualTimer*> timers_;
};

}  // namespace telvane::testing
