#pragma once
// Takes a two-wire RS-485 adapter's echo off the received bytes before they reach the packet
// framer. Such an adapter hears its own transmitter, so what it receives right after a write
// begins with exactly the bytes written. The filter keeps the bytes written and not yet heard
// back; received bytes that run along them are held, and dropped once a whole write has come
// back. The first byte that differs ends the expectation: everything held goes on to the framer
// in order, so nothing a unit sends is lost or reordered.
//
// A unit's reply can never pass for an echo: every frame the program writes carries, at
// positions 1 to 8, SOH, an address form, the kind character and a command code of its own
// catalogue, and no reply shares those eight characters with a written frame. Replies are
// "AY", "CF", "MC" and "4H" (codes the program never sends) or "$AL" from a one-unit address
// (the program's only "AL" is "#AL" to "000B"); a set-address frame has "#" at position 2, where
// a reply has a hexadecimal digit. So a reply differs from any write within its first eight
// bytes and is released at once.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace telvane {

class EchoFilter {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  // Bytes written and not yet heard back are kept up to this many; a line that never echoes
  // and never answers starts afresh past it, so memory stays fixed.
  static constexpr std::size_t MaxExpectedBytes = 4096;

  explicit EchoFilter(Sink toFramer) : toFramer_(std::move(toFramer)) {}

  // Told before the first echo is taken off, once.
  void SetOnFirstEcho(std::function<void()> told) { onFirstEcho_ = std::move(told); }

  void Wrote(std::string_view bytes);
  void Received(std::string_view bytes);
  // Port opened, closed or its input flushed: nothing written before can still come back.
  void Reset();

  // Whole writes heard back and their bytes, since creation.
  std::uint64_t EchoedWrites() const { return echoedWrites_; }
  std::uint64_t EchoedBytes() const { return echoedBytes_; }

 private:
  void Release();

  Sink toFramer_;
  std::function<void()> onFirstEcho_;
  // Bytes written and not yet heard back, and where each write ends within them.
  std::string expected_;
  std::deque<std::size_t> writeSizes_;
  // How many bytes of expected_ have come back so far; they are held, not yet passed on.
  std::size_t matched_ = 0;
  std::uint64_t echoedWrites_ = 0;
  std::uint64_t echoedBytes_ = 0;
};

}  // namespace telvane
