/*
 * Keeps per-unit link figures for an echo test, and per-unit reports (acks, last round trip,
 * serial, battery) that outlast it. Begin resets the figures and marks the units in test. Written
 * stamps the time of each frame a unit acknowledges, and Acknowledged turns that stamp into a
 * round trip or counts the ack late. End starts a grace timer, and line totals are frozen only
 * when GraceOver runs. Every change calls window_.LinkStatsChanged().
 */
#include "engine/LinkStats.h"

#include <stdexcept>

#include "common/Text.h"

namespace telvane {

namespace {

// The unit a frame is for when it is one the unit acknowledges: kind "$" and a one-unit
// address (the unit address written twice); 0 for every other frame.
int AcknowledgedFrameUnit(std::string_view frame) {
  // Layout: SOH, the address at bytes 1–2 and again at 3–4, then the kind at byte 5. For example,
  // SOH "0303$…" gives unit 3, while "0304" or an address outside 1..MaxUnits gives 0.
  if (frame.size() < 10 || frame[0] != SOH || frame[5] != '$') return 0;
  const std::string_view address = frame.substr(1, 2);
  if (address != frame.substr(3, 2)) return 0;
  const auto unit = ParseHex(address);
  return unit && *unit >= 1 && *unit <= MaxUnits ? *unit : 0;
}

bool Known(int unit) { return unit >= 1 && unit <= MaxUnits; }

}  // namespace

std::optional<double> UnitFigures::LostPercent() const {
  // For example, Sent 20 and Replies 17 give 15.0. Sent 0 gives no value instead of a division by
  // zero.
  if (Sent == 0) return std::nullopt;
  return 100.0 * (Sent - Replies) / Sent;
}

LinkStats::LinkStats(TimerSource& timers, const PacketFramer& framer, MainWindow& window)
    : timers_(timers), framer_(framer), window_(window), grace_(timers.CreateTimer(GraceMs)) {
  grace_->SetOnTimer([this] { GraceOver(); });
}

void LinkStats::Begin(const std::vector<int>& units) {
  // Stopping the grace timer keeps a previous test's pending GraceOver from ending this one.
  // atBegin_ lets Line report only what changed since now.
  grace_->Stop();
  for (auto& figures : units_) figures = UnitFigures();
  for (auto& tracking : tracking_) tracking = Tracking();
  for (int unit : units) tracking_[Index(unit)].inTest = true;
  atBegin_ = Totals();
  phase_ = Phase::Running;
  window_.LinkStatsChanged();
}

void LinkStats::End() {
  // Only a running test enters grace, so repeated calls are ignored.
  if (phase_ != Phase::Running) return;
  phase_ = Phase::Grace;
  grace_->Start();
  window_.LinkStatsChanged();
}

void LinkStats::GraceOver() {
  grace_->Stop();
  atEnd_ = Totals();
  phase_ = Phase::Done;
  window_.LinkStatsChanged();
}

void LinkStats::Written(std::string_view frame) {
  const int unit = AcknowledgedFrameUnit(frame);
  if (unit == 0) return;
  // A frame written while the one before is still unacknowledged takes its place: an
  // acknowledgement carries no sequence number, so it can only be for the last frame.
  Tracking& tracking = tracking_[Index(unit)];
  // The stamp is set even outside a test, so acks in normal work still give LastRttUs.
  tracking.outstandingSinceUs = timers_.NowUs();
  if (phase_ != Phase::Running || !tracking.inTest) return;
  const int sent = ++units_[Index(unit)].Sent;
  window_.EchoWrite(UnitChars[Index(unit)], sent);
  window_.LinkStatsChanged();
}

void LinkStats::Received(std::string_view packet, int unit) {
  if (!Counting() || !Known(unit) || packet.size() < 2) return;
  const auto check = static_cast<std::uint8_t>(packet.back());
  // The last byte is the check byte. The packet counts as bad when GetCRC of the bytes before it
  // differs.
  if (GetCRC(packet.substr(0, packet.size() - 1)) == check) return;
  ++units_[Index(unit)].BadCheck;
  window_.LinkStatsChanged();
}

void LinkStats::Acknowledged(int unit) {
  if (!Known(unit)) return;
  ++reports_[Index(unit)].Acks;
  UnitFigures& figures = units_[Index(unit)];
  Tracking& tracking = tracking_[Index(unit)];
  // The stamp is cleared by the first ack. A second ack for the same frame finds none and counts
  // as late while counting.
  auto& since = tracking.outstandingSinceUs;
  if (since) {
    const std::int64_t rtt = timers_.NowUs() - *since;
    since.reset();
    reports_[Index(unit)].LastRttUs = rtt;
    if (phase_ == Phase::Running && tracking.inTest) {
      figures.Rtt.Add(rtt);
      window_.EchoRead(UnitChars[Index(unit)], ++figures.Replies);
    } else if (Counting()) {
      ++figures.Late;
    }
  } else if (Counting()) {
    ++figures.Late;
  }
  window_.LinkStatsChanged();
}

void LinkStats::Reported(int unit, std::string serial, int battery) {
  if (!Known(unit)) return;
  UnitReport& report = reports_[Index(unit)];
  report.Serial = std::move(serial);
  report.Battery = battery;
  window_.LinkStatsChanged();
}

void LinkStats::AddressDropped() {
  ++addressDropped_;
  if (Counting()) window_.LinkStatsChanged();
}

void LinkStats::ForgetUnits() {
  for (auto& report : reports_) report = UnitReport();
  window_.LinkStatsChanged();
}

const UnitFigures& LinkStats::Unit(int unit) const { return units_[Index(unit)]; }
const UnitReport& LinkStats::Report(int unit) const { return reports_[Index(unit)]; }

LineFigures LinkStats::Line() const {
  if (phase_ == Phase::NoTest) return {};
  const LineFigures now = phase_ == Phase::Done ? atEnd_ : Totals();
  // For example, 5 dropped addresses at Begin and 12 now report 7.
  return {now.AddressDropped - atBegin_.AddressDropped, now.TimedOut - atBegin_.TimedOut,
          now.NoiseBytes - atBegin_.NoiseBytes};
}

LineFigures LinkStats::Totals() const {
  return {addressDropped_, framer_.TimedOutPackets(), framer_.NoiseBytes()};
}

std::size_t LinkStats::Index(int unit) {
  // Every array access goes through here, so a unit outside 1..MaxUnits throws out_of_range
  // instead of indexing past the arrays.
  if (!Known(unit)) throw std::out_of_range("no unit " + std::to_string(unit));
  return static_cast<std::size_t>(unit - 1);
}

}  // namespace telvane
