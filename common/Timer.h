#pragma once
// The one way the core sees time. A repeating timer with the rules the engine relies on:
//  - Start() on a running timer, or SetInterval() with the interval it already has, changes
//    nothing: the current countdown goes on;
//  - Start() on a stopped timer, or another interval for a running one, begins a full interval;
//  - an interval of 0 (or less) never ticks, even while the timer counts as running;
//  - Stop() discards the countdown; Running() tells the state at any time;
//  - the next interval counts from the moment a tick's handler last wrote to the line, or from
//    its end when it wrote nothing (unless the handler re-timed or stopped its timer), so a
//    tick that came late, or took long, never pulls the next one in: what a handler writes is
//    never closer than one interval to what the next tick writes, and the work a handler does
//    after its write does not lengthen the gap.
// Ticks run on the one user-interface thread, between other handlers.
#include <cstdint>
#include <functional>
#include <memory>

namespace telvane {

class Timer {
 public:
  using Handler = std::function<void()>;
  virtual ~Timer() = default;
  virtual void SetOnTimer(Handler handler) = 0;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
};

// Makes timers and tells the time: the virtual clock in tests, Qt precise timers and a steady
// clock in the program.
class TimerSource {
 public:
  virtual ~TimerSource() = default;
  // A stopped timer with the given interval.
  virtual std::unique_ptr<Timer> CreateTimer(int intervalMs) = 0;
  // Microseconds on a clock that never goes back; only differences between two readings mean
  // anything (response times, run time limits).
  virtual std::int64_t NowUs() const = 0;
};

}  // namespace telvane
