#pragma once
// The boundaries where control enters the program from the event loop: operator input, timer
// ticks. A failure nothing else caught is reported through the general error report (a trace
// line and stderr), the engine drops what the failed handler may have left half done, and the
// program goes on; nothing escapes into the event loop. Received packets are guarded by the
// framer itself. Plain C++: the Qt window and the program wrap their slots and timers in these.
#include <exception>
#include <memory>

#include "common/Timer.h"
#include "console/MainModel.h"

namespace telvane {

template <typename F>
void Guarded(MainModel& window, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    window.HandlerFailed(e.what());
  } catch (...) {
    window.HandlerFailed("unknown failure");
  }
}

// Hands out timers whose ticks run guarded.
class GuardedTimerSource : public TimerSource {
 public:
  GuardedTimerSource(TimerSource& timers, MainModel& window) : timers_(timers), window_(window) {}
  std::unique_ptr<Timer> CreateTimer(int intervalMs) override;
  std::int64_t NowUs() const override { return timers_.NowUs(); }

 private:
  TimerSource& timers_;
  MainModel& window_;
};

}  // namespace telvane
