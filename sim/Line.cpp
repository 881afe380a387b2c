/*
 * Puts unit replies onto one shared wire, one at a time: Send transmits at once when the busy
 * timer is idle and otherwise queues the reply, and each expiry of that timer (Sent) sends the
 * next queued one.
 */
#include "sim/Line.h"

namespace telvane::sim {

Line::Line(TimerSource& timers, int baud) : baud_(baud), busy_(timers.CreateTimer(0)) {
  busy_->SetOnTimer([this] { Sent(); });
}

void Line::Send(std::string bytes, std::string summary) {
  Reply reply{std::move(bytes), std::move(summary)};
  if (busy_->Running()) {
    if (waiting_.size() >= MaxWaiting) {
      Note("line busy: dropped " + reply.summary);
      return;
    }
    waiting_.push_back(std::move(reply));
    return;
  }
  Transmit(std::move(reply));
}

void Line::Transmit(Reply reply) {
  Note(reply.summary);
  if (writer_) writer_(reply.bytes);
  // Ten bits a byte, in milliseconds, rounded up, plus 1 ms: 20 bytes at 19200 baud give
  // ceil(200000 / 19200) = 11, so the line stays busy for 12 ms.
  const auto bits = static_cast<long long>(reply.bytes.size()) * 10 * 1000;
  busy_->SetInterval(static_cast<int>((bits + baud_ - 1) / baud_) + 1);
  busy_->Start();
}

void Line::Sent() {
  busy_->Stop();
  if (waiting_.empty()) return;
  Reply next = std::move(waiting_.front());
  waiting_.pop_front();
  Transmit(std::move(next));
}

}  // namespace telvane::sim
