#pragma once
// Cuts received bytes into packets: from an SOH through the byte after the first EOT that
// follows it. Bytes before an SOH are dropped; an SOH inside a packet is an ordinary byte.
// A packet not finished within the timeout (18 ticks of 55 ms, counted from its SOH), or one
// that grows past the port's buffer size, is discarded and the framer looks for the next SOH.
// What it drops is counted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Timer.h"
#include "link/Frame.h"

namespace telvane {

class PacketFramer {
 public:
  using PacketHandler = std::function<void(const std::string& packet)>;
  static constexpr int TimeoutMs = 18 * 55;
  // The buffer size the port is set to: no frame of the protocol comes near it, and a line
  // that sends an SOH and never an EOT cannot make one packet grow without end.
  static constexpr std::size_t MaxPacketBytes = 4096;

  explicit PacketFramer(TimerSource& timers);

  void SetOnPacket(PacketHandler handler) { onPacket_ = std::move(handler); }
  // Failures of the packet handler end up here; the packet is dropped and framing goes on.
  void SetOnHandlerError(std::function<void(const std::string& what)> report) { onError_ = std::move(report); }

  void Feed(std::string_view bytes);
  // Forgets a packet being collected (input flushed, port closed).
  void Reset();

  // Counted since creation, for the link figures: bytes dropped while hunting for an SOH,
  // packets dropped when they passed MaxPacketBytes, and packets dropped unfinished at the
  // timeout.
  std::uint64_t NoiseBytes() const { return noiseBytes_; }
  std::uint64_t OversizePackets() const { return oversizePackets_; }
  std::uint64_t TimedOutPackets() const { return timedOutPackets_; }

 private:
  enum class State { Hunting, Collecting, AwaitLast };
  void Deliver();
  void TimedOut();

  std::unique_ptr<Timer> timeout_;
  State state_ = State::Hunting;
  std::string packet_;
  PacketHandler onPacket_;
  std::function<void(const std::string&)> onError_;
  std::uint64_t noiseBytes_ = 0;
  std::uint64_t oversizePackets_ = 0;
  std::uint64_t timedOutPackets_ = 0;
};

}  // namespace telvane
