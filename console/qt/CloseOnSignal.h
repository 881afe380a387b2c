#pragma once
// SIGTERM (a logout, a shutdown, `kill`) and SIGHUP (the terminal gone) close the program the
// way Exit does: the handler only writes a byte into a pipe, and the event loop, woken by it,
// runs `close` outside the signal handler, where saving the settings and writing the log are
// safe. Windows has neither signal; there it watches nothing.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace telvane {

class CloseOnSignal {
 public:
  // Needs the application object. One at a time.
  explicit CloseOnSignal(std::function<void()> close);
  ~CloseOnSignal();
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  std::function<void()> close_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace telvane
