// What the window model gives the screen reader to say: the port opening, going and coming
// back, the end of a scan, a weak battery, a dive and its acknowledgements, each award, the
// end of an echo test, Cancel All, and why a command's key did nothing. Each is told to the
// one Announcer, in the active language; the per-frame counters are never said.
#include <algorithm>

#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

}  // namespace

void MainModel::AttachTimers(TimerSource& timers) {
  Announcements.AttachTimers(timers);
  diveWait_ = timers.CreateTimer(1000);
  diveWait_->SetOnTimer([this] { DiveWaitOver(); });
}

std::string MainModel::JudgeText(int unit) const { return Text("Say.Judge") + " " + std::to_string(unit); }

void MainModel::CommandUnavailable() {
  Announcements.Announce(Text(PortIsOpen() ? "Say.NeedUnits" : "Say.NeedPort"));
}

// SetMenu follows every change of the port and every phase that ends, so the port's state
// and the end of a scan are read there.
void MainModel::WatchLine() {
  if (!frmMTEs_) return;
  const SerialPort& port = frmMTEs_->COMPort;
  const bool open = port.IsOpen();
  const std::string number = std::to_string(port.Port());
  if (open && !portWasOpen_) {
    Announcements.Announce(Text(portLost_ ? "Say.PortBack" : "Say.PortOpen") + number);
    portLost_ = false;
  } else if (!open && portWasOpen_) {
    // The operator closes a port only by choosing another, which opens before this is read.
    portLost_ = true;
    Announcements.Announce(Text("Say.PortLost") + number, Urgency::Urgent);
  }
  portWasOpen_ = open;
  if (scanWatched_ && !frmMTEs_->Scanning) AnnounceScanEnd();
  if (echoWatched_ && !frmMTEs_->EchoRunning) AnnounceEchoEnd();
}

void MainModel::AnnounceScanEnd() {
  scanWatched_ = false;
  std::vector<int> found;
  for (int n = 1; n <= MaxUnits; ++n)
    if (LEDBatteries[static_cast<std::size_t>(n - 1)]) found.push_back(n);
  std::string text = found.empty() ? Text("Say.NoUnits")
                                   : Text("Say.UnitsFound") + " " + std::to_string(found.size()) +
                                         ": " + NumberList(found);
  std::vector<int> missing;
  for (int n : expected_)
    if (std::find(found.begin(), found.end(), n) == found.end()) missing.push_back(n);
  if (!missing.empty()) text += ". " + Text("Say.Missing") + " " + NumberList(missing);
  Announcements.Announce(text);
}

void MainModel::AnnounceBattery(int unit, LedColour before) {
  const LedColour now = LEDs[static_cast<std::size_t>(unit - 1)];
  if (now == before || (now != LedColour::Yellow && now != LedColour::Red)) return;
  const int level = LEDBatteries[static_cast<std::size_t>(unit - 1)].value_or(0);
  Announcements.Announce(JudgeText(unit) + ": " +
                         Text(now == LedColour::Red ? "Say.BatteryLow" : "Say.BatteryWeak") + " (" +
                         std::to_string(level) + ")");
}

// Each judge of the last scan is to acknowledge every frame of the dive; the last frame goes
// out after four scan intervals, and gets the second an echo test's last frame gets.
void MainModel::WatchDive() {
  diveAcks_.clear();
  for (const auto& judge : Engine().JudgeList)
    if (judge.size() == 2 && UnitNumber(judge[1]) != 0) diveAcks_[UnitNumber(judge[1])] = 0;
  if (!diveWait_ || diveAcks_.empty()) return;
  diveWait_->Stop();
  diveWait_->SetInterval(TfrmMTEs::DiveFrames * Engine().ScanTimer->Interval() + 1000);
  diveWait_->Start();
}

// The engine tells the window of an acknowledgement only in its trace line.
void MainModel::WatchDiveAcks(std::string_view line) {
  if (diveAcks_.empty() || !line.starts_with("<==== J") || !line.ends_with(" ACK")) return;
  const int unit = ParseInt(line.substr(7, line.size() - 7 - 4)).value_or(0);
  auto it = diveAcks_.find(unit);
  if (it == diveAcks_.end()) return;
  ++it->second;
  if (std::all_of(diveAcks_.begin(), diveAcks_.end(), [](auto& j) { return j.second >= TfrmMTEs::DiveFrames; }))
    DiveWaitOver();
}

void MainModel::DiveWaitOver() {
  if (diveWait_) diveWait_->Stop();
  std::vector<int> silent;
  for (const auto& [unit, acks] : diveAcks_)
    if (acks < TfrmMTEs::DiveFrames) silent.push_back(unit);
  diveAcks_.clear();
  Announcements.Announce(silent.empty() ? Text("Say.AckedByAll")
                                        : Text("Say.NotAcked") + " " + NumberList(silent));
}

void MainModel::AnnounceEchoEnd() {
  echoWatched_ = false;
  int sent = 0, answered = 0;
  std::vector<int> short_;
  for (int n = 1; n <= MaxUnits; ++n) {
    const std::string unitChar(1, UnitChars[static_cast<std::size_t>(n - 1)]);
    const auto writes = ParseInt(Label("lblWrite" + unitChar));
    if (!writes) continue;
    const int reads = ParseInt(Label("lblRead" + unitChar)).value_or(0);
    sent += *writes;
    answered += reads;
    if (reads < *writes) short_.push_back(n);
  }
  std::string text = Text("Say.EchoEnded") + ": " + std::to_string(sent) + " " + Text("Say.Sent") +
                     ", " + std::to_string(answered) + " " + Text("Say.Answered");
  if (!short_.empty()) text += ". " + Text("Say.NotAnswered") + " " + NumberList(short_);
  Announcements.Announce(text);
}

void MainModel::LinkStatsChanged() {
  if (echoWatched_ && frmMTEs_ && !frmMTEs_->EchoRunning) AnnounceEchoEnd();
  Changed(Change::LinkStats);
}

}  // namespace telvane
