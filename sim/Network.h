#pragma once
// A network of simulated units on one line. Bytes from the program go in through Receive, in
// any chunks; replies come out through the writer, one unit at a time, after each unit's
// turnaround. Time comes only from the timer source, so the same network runs on the virtual
// clock of the tests and on real time in telvane-sim.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/Timer.h"
#include "link/PacketFramer.h"
#include "sim/Line.h"
#include "sim/Unit.h"
#include "sim/UnitConfig.h"

namespace telvane::sim {

struct NetworkConfig {
  std::vector<UnitConfig> units;
  std::uint32_t seed = 1;
  int baud = 19200;
  // Random bytes a disturbed line adds towards the program, per second; 0 for a clean line.
  int noiseBytesPerSecond = 0;
};

class Network {
 public:
  static constexpr int MaxUnits = 11;
  static constexpr int MaxNoiseBytesPerSecond = 1000000;

  // Throws std::invalid_argument for a network no line could carry (no unit, more than
  // eleven, two units with one serial code, a unit configuration no unit could have, noise
  // below 0 or past 1,000,000 bytes a second).
  Network(TimerSource& timers, NetworkConfig config);
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Where the reply bytes go: the program's port.
  void SetWriter(Writer writer) { line_.SetWriter(std::move(writer)); }
  // One line for each frame heard ("rx ...") and each reply sent ("tx ...").
  void SetMonitor(Monitor monitor) { line_.SetMonitor(std::move(monitor)); }

  void Receive(std::string_view bytes) { framer_.Feed(bytes); }

  // Replies waiting for the wire.
  std::size_t Waiting() const { return line_.Waiting(); }
  const std::vector<std::unique_ptr<Unit>>& Units() const { return units_; }

 private:
  void Hear(const std::string& packet);
  void Disturb();

  Line line_;
  PacketFramer framer_;
  std::vector<std::unique_ptr<Unit>> units_;
  // Noise comes in bursts every NoiseTickMs, drawn from its own generator so the units'
  // draws stay as they are without it.
  static constexpr int NoiseTickMs = 10;
  std::unique_ptr<Timer> noise_;
  std::mt19937 noiseRandom_;
  int noiseBytesPerSecond_ = 0;
  std::int64_t noiseTicks_ = 0;
};

}  // namespace telvane::sim
