#include "common/qt/QtTimer.h"

namespace telvane {

QtTimer::QtTimer(int intervalMs, const Clock::time_point* lastWrite)
    : lastWrite_(lastWrite), interval_(intervalMs) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Fired(); });
}

void QtTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (running_) Arm(Clock::now());
}

void QtTimer::Start() {
  if (running_) return;
  running_ = true;
  Arm(Clock::now());
}

void QtTimer::Stop() {
  running_ = false;
  timer_.stop();
}

namespace {

// Whole milliseconds still to wait, rounded up so the timer never comes before its moment.
int MsLeft(QtTimer::Clock::time_point due) {
  const auto left = due - QtTimer::Clock::now();
  if (left <= QtTimer::Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

// Interval 0 counts as running but never ticks.
void QtTimer::Arm(Clock::time_point from) {
  ++arms_;
  timer_.stop();
  since_ = from;
  if (interval_ > 0) timer_.start(MsLeft(since_ + std::chrono::milliseconds(interval_)));
}

void QtTimer::Fired() {
  if (!running_ || interval_ <= 0) return;
  // Never tick before a whole interval has passed, even if the system timer came early.
  if (const int left = MsLeft(since_ + std::chrono::milliseconds(interval_)); left > 0) {
    timer_.start(left);
    return;
  }
  const unsigned armed = arms_;
  const Clock::time_point began = Clock::now();
  if (handler_) handler_();
  // A handler that stopped or re-timed this timer has already decided. One that wrote to the
  // line counts the next interval from its write, so its work after the write (trace, log,
  // statistics, window) does not lengthen the gap on the wire; one that wrote nothing counts
  // from its end. Either way the next write is a whole interval after this one.
  if (!running_ || arms_ != armed) return;
  const bool wrote = lastWrite_ && *lastWrite_ >= began;
  Arm(wrote ? *lastWrite_ : Clock::now());
}

}  // namespace telvane
