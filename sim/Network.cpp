/*
 * Builds the line, the packet framer and the units from a checked configuration. Packets framed
 * from the program's bytes go to Hear, which offers each decoded frame to every unit and writes
 * one monitor line naming those that took it. An optional noise timer pushes random bytes straight
 * onto the line, past the reply queue.
 */
#include "sim/Network.h"

#include <set>
#include <stdexcept>

#include "common/PlainText.h"
#include "common/Text.h"

namespace telvane::sim {

Network::Network(TimerSource& timers, NetworkConfig config)
    : line_(timers, config.baud), framer_(timers) {
  if (config.units.empty() || config.units.size() > static_cast<std::size_t>(MaxUnits))
    throw std::invalid_argument("a unit line has 1 to 11 units, not " +
                                std::to_string(config.units.size()));
  if (config.baud <= 0) throw std::invalid_argument("line speed must be positive");
  std::set<std::string> serials;
  for (const auto& unit : config.units)
    if (!serials.insert(unit.serial).second)
      throw std::invalid_argument("two units with serial code " + unit.serial);
  // The slot is the unit's place in the configuration; units use it to seed their own random draws
  // and to stagger serial-code replies.
  for (std::size_t slot = 0; slot < config.units.size(); ++slot)
    units_.push_back(std::make_unique<Unit>(std::move(config.units[slot]), static_cast<int>(slot),
                                            config.seed, timers, line_));
  framer_.SetOnPacket([this](const std::string& packet) { Hear(packet); });
  if (config.noiseBytesPerSecond < 0 || config.noiseBytesPerSecond > MaxNoiseBytesPerSecond)
    throw std::invalid_argument("noise must be 0 to " + std::to_string(MaxNoiseBytesPerSecond) +
                                " bytes a second, not " +
                                std::to_string(config.noiseBytesPerSecond));
  if (config.noiseBytesPerSecond > 0) {
    noiseBytesPerSecond_ = config.noiseBytesPerSecond;
    noiseRandom_.seed(config.seed);
    noise_ = timers.CreateTimer(NoiseTickMs);
    noise_->SetOnTimer([this] { Disturb(); });
    noise_->Start();
  }
}

// The bytes of each tick add up to exactly the rate over every second.
void Network::Disturb() {
  // Ticks of 10 ms make 100 ticks a second; at 250 bytes a second tick 1 sends 2 bytes (0 to 2),
  // tick 2 sends 3 (2 to 5), and 100 ticks send exactly 250, with no rounding drift.
  const std::int64_t perSecond = 1000 / NoiseTickMs;
  const std::int64_t before = noiseTicks_ * noiseBytesPerSecond_ / perSecond;
  ++noiseTicks_;
  const std::int64_t after = noiseTicks_ * noiseBytesPerSecond_ / perSecond;
  std::string bytes(static_cast<std::size_t>(after - before), '\0');
  for (char& byte : bytes) byte = static_cast<char>(noiseRandom_() & 0xFF);
  if (!bytes.empty()) line_.Disturb(bytes);
}

void Network::Hear(const std::string& packet) {
  auto frame = ReadFrame(packet);
  if (!frame) {
    line_.Note("rx ignored " + Readable(Latin1ToUtf8(packet)));
    return;
  }
  std::string who;
  // Every unit sees every frame; an empty note means that unit ignored it.
  for (auto& unit : units_) {
    std::string note = unit->Hear(*frame);
    if (note.empty()) continue;
    who += who.empty() ? note : ", " + note;
  }
  line_.Note("rx " + Describe(*frame) + " -> " + (who.empty() ? "nobody" : who));
}

}  // namespace telvane::sim
