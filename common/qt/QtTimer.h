#pragma once
// The timer seam on Qt: single-shot precise QTimers re-armed when each tick's handler has
// returned, so the rules of common/Timer.h hold exactly. A raw QTimer restarts its countdown
// on start() or setInterval() with the same value, spins at interval 0, and a periodic timer
// cuts a gap short after a late tick to catch up; none of that reaches the engine.
#include <QObject>
#include <QTimer>
#include <chrono>

#include "common/Timer.h"

namespace telvane {

class QtTimer : public Timer {
 public:
  using Clock = std::chrono::steady_clock;

  // `lastWrite`, when given, is where the line's adapter keeps the moment it last wrote: a tick
  // that wrote counts its next interval from there.
  explicit QtTimer(int intervalMs, const Clock::time_point* lastWrite = nullptr);

  void SetOnTimer(Handler handler) override { handler_ = std::move(handler); }
  void SetInterval(int ms) override;
  int Interval() const override { return interval_; }
  void Start() override;
  void Stop() override;
  bool Running() const override { return running_; }

 private:
  void Arm(Clock::time_point from);
  void Fired();

  QTimer timer_;
  Clock::time_point since_;
  const Clock::time_point* lastWrite_;
  // Counts the arms, so a tick can tell whether its handler re-timed the timer.
  unsigned arms_ = 0;
  int interval_;
  bool running_ = false;
  Handler handler_;
};

class QtTimerSource : public TimerSource {
 public:
  QtTimerSource() : start_(QtTimer::Clock::now()) {}
  std::unique_ptr<Timer> CreateTimer(int intervalMs) override {
    return std::make_unique<QtTimer>(intervalMs, &lastWrite_);
  }
  // Monotonic wherever the platform has such a clock, which every supported one does.
  std::int64_t NowUs() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(QtTimer::Clock::now() - start_)
        .count();
  }
  // The line's adapter has just handed bytes to the device.
  void Wrote() { lastWrite_ = QtTimer::Clock::now(); }

 private:
  QtTimer::Clock::time_point start_;
  QtTimer::Clock::time_point lastWrite_{};
};

}  // namespace telvane
