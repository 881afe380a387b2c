/*
 * Simulates one unit. Hear filters frames by address range or serial code, and Act changes the
 * unit's number, display or dive count and queues replies. The turnaround timer releases queued
 * replies one at a time to the shared Line. Configured faults change what happens: no answers at
 * all, missing or thinned acknowledgements, corrupted check characters or a fixed late delay.
 * Random choices come from sequences seeded by seed and slot.
 */
#include "sim/Unit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "common/PlainText.h"
#include "common/Text.h"
#include "sim/Replies.h"

namespace telvane::sim {

namespace {

constexpr long long Million = 1000000;

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument(what);
}

bool IsSerialCode(std::string_view serial) {
  if (serial.size() != 4 || ContainsSearchedCode(serial)) return false;
  for (char c : serial)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// splitmix64: the next value of the sequence whose state is `state`.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t UnitSeed(std::uint32_t seed, int slot) {
  // The seed goes in the upper bits and the slot in the low eight, giving each of up to 256 slots
  // its own starting state.
  return (static_cast<std::uint64_t>(seed) << 8) + static_cast<std::uint64_t>(slot);
}

// A seeded offset in [0, 1) per unit.
double DropOffset(std::uint32_t seed, int slot) {
  std::uint64_t state = UnitSeed(seed, slot);
  return static_cast<double>(SplitMix(state) >> 11) / static_cast<double>(1ull << 53);
}

std::string SixCharacters(const std::string& award) {
  return std::string(6 - award.size(), ' ') + award;
}

}  // namespace

Unit::Unit(UnitConfig config, int slot, std::uint32_t seed, TimerSource& timers, Line& line)
    : config_(std::move(config)),
      slot_(slot),
      line_(line),
      turnaround_(timers.CreateTimer(TurnaroundMs)),
      number_(config_.number) {
  Check(
      IsSerialCode(config_.serial),
      "serial code must be four letters or digits without a reply code: '" + config_.serial + "'");
  Check(config_.number >= 0 && config_.number <= 0xFF, "unit number out of range");
  Check(config_.battery >= 0 && config_.battery <= 99, "battery level must be 0 to 99");
  for (const auto& award : config_.awards)
    Check(IsAwardText(award), "not an award: '" + award + "'");
  Check(config_.fault.dropFraction >= 0.0 && config_.fault.dropFraction <= 1.0,
        "fraction of lost acknowledgements must be 0 to 1");
  Check(config_.fault.lateMs >= 0, "late reply delay must not be negative");
  if (const auto& delay = config_.delay)
    Check(delay->ms >= 0 && delay->ms <= MaxDelayMs && delay->jitterMs >= 0 &&
              delay->jitterMs <= delay->ms,
          "reply delay must be 0 to 60000 ms, with a jitter of 0 up to the delay");
  // Acknowledgements are lost by credit, not by chance: each adds fraction × 1,000,000, and
  // reaching 1,000,000 loses one. At 0.1 with an offset of 0.35, the 7th ack brings the credit to
  // 1,050,000 and is lost, then every 10th after it. The share is exact, and the offset staggers
  // losses between units.
  dropCredit_ = static_cast<long long>(DropOffset(seed, slot) * Million);
  dropPerAck_ = std::llround(config_.fault.dropFraction * Million);
  // Another sequence than the lost acknowledgements', so that one does not follow the other.
  jitterState_ = ~UnitSeed(seed, slot);
  turnaround_->SetOnTimer([this] { TurnaroundOver(); });
}

// Number 0 means no number yet, so the serial code is shown instead.
std::string Unit::Label() const { return number_ ? "J" + std::to_string(number_) : config_.serial; }

std::string Unit::DisplaySummary() const {
  if (display_.empty()) return Label() + " shows nothing";
  std::string shown;
  for (const auto& line : display_)
    shown += (shown.empty() ? "" : " | ") + line.layout + " \"" + line.text + "\"";
  return Label() + " shows " + Readable(Latin1ToUtf8(shown));
}

std::string Unit::Hear(const ReceivedFrame& frame) {
  if (config_.fault.kind == FaultKind::Silent) return {};
  // Serial-addressed frames matter only as set-address for this unit. Range frames reach a unit
  // whose number lies in the range, and an unnumbered unit counts as 0.
  if (!frame.serial.empty()) {
    if (frame.serial != config_.serial || frame.code != "SA") return {};
  } else if (!frame.Names(number_)) {
    return {};
  }
  return Act(frame);
}

std::string Unit::Act(const ReceivedFrame& frame) {
  const std::string& code = frame.code;
  if (code == "AI") {
    Reply(ConfigReply(number_, config_.battery, config_.serial),
          Label() + " CF battery " + std::to_string(config_.battery) + " serial " + config_.serial);
    return Label();
  }
  if (code == "AU") {
    // Serial replies are spread by slot, so several units answering one AU frame do not all reply
    // at once.
    Reply(SerialReply(config_.serial), Label() + " MC serial " + config_.serial,
          Turnaround() + slot_ * SerialSlotMs);
    return Label();
  }
  if (code == "SR") return AnswerAwardRequest();
  std::string note = Label();
  if (code == "SA") {
    auto number = ParseHex(frame.payload);
    // The payload must be exactly two hex digits; an empty note leaves this unit out of the
    // monitor line.
    if (!number || frame.payload.size() != 2) return {};
    number_ = *number;
    note += " is now " + Label();
  } else if (code == "RF") {
    number_ = 0;
    note += " forgets its number";
  } else if (code == "CS") {
    display_.clear();
  } else if (code == "ST") {
    Show(frame.payload);
  } else if (code == "SN") {
    ++dives_;
  } else if (code == "AL" && config_.answersKeepAlive && number_) {
    Reply(AliveReply(number_), Label() + " AL");
  }
  // Only '$' frames are acknowledged, after the action; AI, AU and SR returned earlier and never
  // acknowledge.
  if (frame.kind == '$') Acknowledge();
  return note;
}

void Unit::Show(const std::string& payload) {
  // The first six characters are the layout code; a line with the same layout is replaced in
  // place, and other layouts are appended.
  if (payload.size() < 6) return;
  DisplayLine line{payload.substr(0, 6), payload.substr(6)};
  for (auto& shown : display_) {
    if (shown.layout != line.layout) continue;
    shown.text = std::move(line.text);
    return;
  }
  display_.push_back(std::move(line));
}

// No acknowledgement: it would end the polling of this unit before its award is in.
std::string Unit::AnswerAwardRequest() {
  if (dives_ == 0 || config_.awards.empty()) return Label() + " has no award yet";
  // Awards cycle by dive: with awards 7.0,7.5 the third dive gives index (3 - 1) % 2 = 0, which is
  // 7.0.
  const auto& award = config_.awards[static_cast<std::size_t>(dives_ - 1) % config_.awards.size()];
  Reply(AwardReply(number_, SixCharacters(award)), Label() + " 4H award " + award);
  return Label();
}

void Unit::Acknowledge() {
  switch (config_.fault.kind) {
    case FaultKind::NeverAcks:
      return;
    case FaultKind::DropsAcks:
      dropCredit_ += dropPerAck_;
      if (dropCredit_ >= Million) {
        dropCredit_ -= Million;
        line_.Note("lost " + Label() + " AY");
        return;
      }
      break;
    default:
      break;
  }
  Reply(AckReply(number_), Label() + " AY");
}

int Unit::Turnaround() {
  if (!config_.delay) return TurnaroundMs;
  const auto [ms, jitter] = *config_.delay;
  if (jitter == 0) return ms;
  // A 10 ms delay with jitter 3 draws 10 - 3 + (0 to 6), so 7 to 13 ms; the constructor keeps
  // jitter at or below the delay.
  const auto spread = static_cast<std::uint64_t>(2 * jitter + 1);
  return ms - jitter + static_cast<int>(SplitMix(jitterState_) % spread);
}

void Unit::Reply(std::string bytes, std::string summary) {
  Reply(std::move(bytes), std::move(summary), Turnaround());
}

void Unit::Reply(std::string bytes, std::string summary, int delayMs) {
  if (config_.fault.kind == FaultKind::BadCheck) {
    bytes = WithBadCheck(std::move(bytes));
    summary += " (bad check character)";
  }
  // A late fault overrides every delay, including the slot stagger of serial replies.
  if (config_.fault.kind == FaultKind::Late) delayMs = config_.fault.lateMs;
  if (outbox_.size() >= MaxOutgoing) return;
  outbox_.push_back({delayMs, std::move(bytes), std::move(summary)});
  // Only a reply into an empty outbox starts the timer, and a 0 ms delay is raised to 1. Later
  // replies wait for TurnaroundOver, and replies past MaxOutgoing are dropped without a note.
  if (outbox_.size() == 1) {
    turnaround_->SetInterval(std::max(1, delayMs));
    turnaround_->Start();
  }
}

void Unit::TurnaroundOver() {
  turnaround_->Stop();
  if (outbox_.empty()) return;
  Pending out = std::move(outbox_.front());
  outbox_.pop_front();
  line_.Send(std::move(out.bytes), "tx " + out.summary);
  if (outbox_.empty()) return;
  // Each queued reply's delay counts from the previous reply leaving for the line, not from when
  // it was queued.
  turnaround_->SetInterval(std::max(1, outbox_.front().delayMs));
  turnaround_->Start();
}

}  // namespace telvane::sim
