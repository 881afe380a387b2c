#pragma once
// The half-duplex unit line: one talker at a time. A reply handed over while another is on
// the wire waits until that one has been sent out, at the line speed (10 bits a character).
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Timer.h"

namespace telvane::sim {

using Writer = std::function<void(std::string_view bytes)>;
using Monitor = std::function<void(const std::string& line)>;

class Line {
 public:
  static constexpr std::size_t MaxWaiting = 64;

  Line(TimerSource& timers, int baud);

  void SetWriter(Writer writer) { writer_ = std::move(writer); }
  void SetMonitor(Monitor monitor) { monitor_ = std::move(monitor); }
  void Note(const std::string& line) const {
    if (monitor_) monitor_(line);
  }

  // `summary` is the monitor line written when the reply goes on the wire.
  void Send(std::string bytes, std::string summary);
  // Replies waiting for the wire.
  std::size_t Waiting() const { return waiting_.size(); }
  // Bytes of a disturbed line: they go out at once, between or amid replies, whoever talks.
  void Disturb(std::string_view bytes) const {
    if (writer_) writer_(bytes);
  }

 private:
  struct Reply {
    std::string bytes;
    std::string summary;
  };
  void Transmit(Reply reply);
  void Sent();

  int baud_;
  std::unique_ptr<Timer> busy_;
  std::deque<Reply> waiting_;
  Writer writer_;
  Monitor monitor_;
};

}  // namespace telvane::sim
