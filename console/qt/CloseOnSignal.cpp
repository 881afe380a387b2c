/*
 * Closes the program on SIGTERM or SIGHUP through a self-pipe: the handler Wake only writes one
 * byte, and a QSocketNotifier on the read end wakes the event loop, which empties the pipe and
 * calls the stored close function there. The pipe ends are shared file-scope state, so only one
 * CloseOnSignal may exist at a time.
 */
#include "console/qt/CloseOnSignal.h"

#include <QSocketNotifier>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace telvane {

#ifndef _WIN32
namespace {

// The pipe's ends: the handler writes into [1], the event loop reads [0].
int pipeEnds[2] = {-1, -1};

// Only async-signal-safe calls here; errno is the interrupted code's and is kept.
void Wake(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

constexpr int ClosingSignals[] = {SIGTERM, SIGHUP};

}  // namespace

CloseOnSignal::CloseOnSignal(std::function<void()> close) : close_(std::move(close)) {
  // A read end still open means another instance holds the pipe.
  if (pipeEnds[0] >= 0) throw std::logic_error("one signal closer at a time");
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for the closing signals");
  // Both ends are non-blocking, so the drain loop and a handler writing into a full pipe never
  // block.
  for (int end : pipeEnds) {
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    // Several signals before the loop wakes leave several bytes; draining them all gives one close
    // call.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    close_();
  });
  struct sigaction action {};
  action.sa_handler = Wake;
  sigemptyset(&action.sa_mask);
  // Calls the signal interrupted resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : ClosingSignals) ::sigaction(signal, &action, nullptr);
}

CloseOnSignal::~CloseOnSignal() {
  // Default handling comes back before the pipe closes, so Wake never writes to a closed
  // descriptor.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : ClosingSignals) ::sigaction(signal, &action, nullptr);
  notifier_.reset();
  for (int& end : pipeEnds) {
    ::close(end);
    // Reset to -1 so a later instance passes the one-at-a-time check.
    end = -1;
  }
}
#else
// Nothing is watched here; close_ is kept but never called.
CloseOnSignal::CloseOnSignal(std::function<void()> close) : close_(std::move(close)) {}
CloseOnSignal::~CloseOnSignal() = default;
#endif

}  // namespace telvane
