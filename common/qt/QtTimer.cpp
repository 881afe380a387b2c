#include "common/qt/QtTimer.h"

namespace telvane {

QtTimer::QtTimer(int intervalMs) : interval_(intervalMs) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Fired(); });
}

void QtTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (running_) Arm(interval_);
}

void QtTimer::Start() {
  if (running_) return;
  running_ = true;
  Arm(interval_);
}

void QtTimer::Stop() {
  running_ = false;
  timer_.stop();
}

// Interval 0 counts as running but never ticks.
void QtTimer::Arm(int ms) {
  ++arms_;
  timer_.stop();
  since_.start();
  if (interval_ > 0) timer_.start(ms);
}

void QtTimer::Fired() {
  if (!running_ || interval_ <= 0) return;
  // Never tick before a whole interval has passed, even if the system timer came early.
  const qint64 left = interval_ - since_.elapsed();
  if (left > 0) {
    timer_.start(static_cast<int>(left));
    return;
  }
  const unsigned armed = arms_;
  if (handler_) handler_();
  // The handler has written its frame: the next interval starts now. A handler that stopped
  // or re-timed this timer has already decided.
  if (running_ && arms_ == armed) Arm(interval_);
}

}  // namespace telvane
