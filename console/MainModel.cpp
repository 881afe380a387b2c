/*
 * Keeps the main window's state with no widgets: label texts, indicator colours and battery
 * levels, command enabling, spin edits, port items and the trace. Each setter updates that state
 * and then calls Changed, which passes the kind of change to the view's handler if one is set. The
 * constructor loads the text tables into siLangRT1 and creates the fixed sets of labels and spin
 * edits. Engine access goes through Engine(), so AttachEngine must come before SetMenu or any port
 * handler. The trace is three deques that are kept index-aligned: lines, times and frames.
 */
#include "console/MainModel.h"

#include <iostream>
#include <stdexcept>

#include "common/Text.h"
#include "console/MainCaptions.h"
#include "console/MainTexts.h"
#include "console/ReadinessTexts.h"
#include "reports/CheckReportTexts.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

// Builds a per-unit label name from the stem and the unit's character; n counts from 1, so unit 1
// takes UnitChars[0].
std::string UnitLabel(std::string_view stem, int n) {
  return std::string(stem) + std::string(1, UnitChars[static_cast<std::size_t>(n - 1)]);
}

}  // namespace

// The labels created here are the only names SetLabel will accept later, so a new label must be
// added to this loop or list.
MainModel::MainModel() {
  LoadMainTexts(siLangRT1);
  LoadMainCaptions(siLangRT1);
  LoadReadinessTexts(siLangRT1);
  LoadCheckReportTexts(siLangRT1);
  // The texts stored in the window design; start-up replaces them (ShowStartState).
  LEDs.fill(LedColour::Red);
  for (int n = 1; n <= MaxUnits; ++n) {
    labels_["Awd" + std::to_string(n)] = "0.0";
    labels_[UnitLabel("lblWrite", n)] = std::to_string(n);
    labels_[UnitLabel("lblRead", n)] = std::to_string(n);
  }
  labels_["lblTime"] = "lblTime";
  // Each entry gives Min, Max, Step and the start text; for example, seEchoInterval takes values
  // from 80 to 300 in steps of 10 and starts at "110".
  spins_ = {
      {"seLoops", {10, 1000, 10, "10"}},           {"seEchoInterval", {80, 300, 10, "110"}},
      {"seMTEInterval", {200, 300, 10, "250"}},    {"seAwardInterval", {150, 400, 10, "230"}},
      {"seJudgeNoInterval", {150, 220, 10, "190"}}, {"seNextDive", {100, 500, 100, "120"}},
      {"seReset", {1000, 10000, 1000, "8000"}},
  };
  // Seeds each spin edit's settled value from its start text, so the first note of a change has a
  // value to compare against.
  for (const auto& [name, spin] : spins_) spinSettled_[name] = spin.Value();
}

// Throws instead of dereferencing null when the engine has not been attached yet.
TfrmMTEs& MainModel::Engine() const {
  if (!frmMTEs_) throw std::logic_error("main window used before the engine was attached");
  return *frmMTEs_;
}

// With no handler set, the state still changes; only the redraw notice is skipped.
void MainModel::Changed(Change change, std::string_view name, int unit) {
  if (onChange_) onChange_(change, name, unit);
}

// The session log notes the message before the view's box is shown, which may be modal, so the log
// has it even while the box waits.
void MainModel::ShowMessage(MessageKind kind, const std::string& text, const std::string& detail) {
  if (onMessageNoted_) onMessageNoted_(kind, text, detail);
  if (onMessage_) onMessage_(kind, text, detail);
}

void MainModel::ShowStartState() {
  SetLabel("lblTime", "00:00:00");
  ResetLEDs();
  ClearAwards();
  ClearEchoTestResults();
}

// An empty or unknown unit character leaves every indicator unchanged. Thresholds: 50 and above is
// Lime, 30 to 49 is Yellow, below 30 is Red; for example, 42 gives Yellow. The old colour is kept
// so AnnounceBattery can compare against it.
void MainModel::SetLED(std::string_view unitChar, int battery) {
  int unit = unitChar.empty() ? 0 : UnitNumber(unitChar.front());
  if (unit == 0) return;
  const LedColour before = LEDs[static_cast<std::size_t>(unit - 1)];
  LEDs[static_cast<std::size_t>(unit - 1)] =
      battery >= 50 ? LedColour::Lime : battery >= 30 ? LedColour::Yellow : LedColour::Red;
  LEDBatteries[static_cast<std::size_t>(unit - 1)] = battery;
  Changed(Change::Led, {}, unit);
  AnnounceBattery(unit, before);
}

// Clearing the battery level makes LEDState say "no report" until the unit's next SetLED call.
void MainModel::ResetLEDs() {
  for (int n = 1; n <= MaxUnits; ++n) {
    LEDs[static_cast<std::size_t>(n - 1)] = LedColour::Silver;
    LEDBatteries[static_cast<std::size_t>(n - 1)].reset();
    Changed(Change::Led, {}, n);
  }
}

// at() throws for a unit outside 1 to MaxUnits; the readiness verdict is added only when the last
// check produced one for this unit.
std::string MainModel::LEDDescription(int unit) const {
  const auto index = static_cast<std::size_t>(unit - 1);
  std::string text = LEDState(unit);
  const std::string& verdict = readiness_.Units.at(index);
  if (!verdict.empty()) text += ". " + verdict;
  return text;
}

// The not-found and no-report cases return early, so those indicators describe nothing more. The
// battery words follow the LED colour rather than the number, and the award is converted from
// Latin-1 before it is added. A response time of 12345 µs is divided by 1000, giving 12.345 ms
// before formatting.
std::string MainModel::LEDState(int unit) const {
  const auto index = static_cast<std::size_t>(unit - 1);
  std::string text = JudgeText(unit);
  if (ExpectedNotFound(unit)) return text + ". " + Text("Check.NotFound");
  const std::optional<int> battery = LEDBatteries.at(index);
  if (!battery) return text + ". " + Text("Say.NoReport");
  const UnitReport* report = frmMTEs_ ? &frmMTEs_->Stats.Report(unit) : nullptr;
  if (report && !report->Serial.empty()) text += ". " + Text("colSerial") + " " + ShownSerial(report->Serial);
  const char* level = LEDs[index] == LedColour::Lime ? "Say.BatteryGood"
                      : LEDs[index] == LedColour::Yellow ? "Say.BatteryWeak" : "Say.BatteryLow";
  text += ". " + Text(level) + " (" + std::to_string(*battery) + ")";
  const std::string award = Label("Awd" + std::to_string(unit));
  if (!Trim(award).empty()) text += ". " + Text("Say.Award") + " " + Trim(Latin1ToUtf8(award));
  const std::string unitChar(1, UnitChars[index]);
  const std::string writes = Label("lblWrite" + unitChar);
  if (!writes.empty())
    text += ". " + Text("Say.EchoTest") + ": " + writes + " " + Text("Say.Sent") + ", " +
            Label("lblRead" + unitChar) + " " + Text("Say.Answered");
  if (report && report->LastRttUs)
    text += ". " + Text("lblLastResponse") + " " +
            OneDecimal(static_cast<double>(*report->LastRttUs) / 1000.0) + " ms";
  return text;
}

// Awards are blanked rather than removed, so the names stay in the fixed set and LEDState leaves
// out the award part.
void MainModel::ClearAwards() {
  for (int n = 1; n <= MaxUnits; ++n) SetLabel("Awd" + std::to_string(n), "");
}

void MainModel::ClearEchoTestResults() {
  for (int n = 1; n <= MaxUnits; ++n) SetLabel(UnitLabel("lblWrite", n), "");
  for (int n = 1; n <= MaxUnits; ++n) SetLabel(UnitLabel("lblRead", n), "");
}

// The unit character is the address's second character; for example, for "X3" it is '3'. The label
// keeps the raw text, and only the announcement is converted from Latin-1.
void MainModel::DisplayAward(std::string_view award, std::string_view unitAddress) {
  int unit = unitAddress.size() < 2 ? 0 : UnitNumber(unitAddress[1]);
  if (unit == 0) return;
  SetLabel("Awd" + std::to_string(unit), award);
  Announcements.Announce(JudgeText(unit) + ": " + Trim(Latin1ToUtf8(award)));
}

AwardColumn MainModel::Awards() const {
  AwardColumn awards;
  for (int n = 1; n <= MaxUnits; ++n)
    awards[static_cast<std::size_t>(n - 1)] = Label("Awd" + std::to_string(n));
  return awards;
}

// Counters exist only for the eleven unit characters; any other character counts nothing.
void MainModel::ShowEchoCount(std::string_view stem, char unitChar, int count) {
  if (UnitNumber(unitChar) == 0) return;
  SetLabel(std::string(stem) + unitChar, std::to_string(count));
}

void MainModel::EchoWrite(char unitChar, int sends) { ShowEchoCount("lblWrite", unitChar, sends); }
void MainModel::EchoRead(char unitChar, int replies) {
  ShowEchoCount("lblRead", unitChar, replies);
}

// Find needs only an open port; the other commands also need at least one registered unit.
void MainModel::SetMenu() {
  const TfrmMTEs& engine = Engine();
  // Units registered on a line that is gone cannot be reached: those commands wait for the port.
  bool units = engine.MACList.Count() > 0 && engine.COMPort.IsOpen();
  FindMTEsEnabled = engine.COMPort.IsOpen();
  NextDiveEnabled = units;
  MiscEnabled = units;
  EchoEnabled = units;
  Changed(Change::Menu);
  WatchLine();
}

// Names outside the fixed set (a unit character no label carries) address nothing.
void MainModel::SetLabel(std::string_view name, std::string_view text) {
  // The transparent comparator lets the map be searched with a string_view without building a
  // string first.
  auto it = labels_.find(name);
  if (it == labels_.end()) return;
  it->second = std::string(text);
  Changed(Change::Label, name);
}

std::string MainModel::Label(std::string_view name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? std::string() : it->second;
}

// Items probed afresh keep the open port chosen.
void MainModel::SetPortItems(const std::vector<PortItem>& items) {
  PortItems = items;
  PortItemIndex = -1;
  if (frmMTEs_ && frmMTEs_->COMPort.IsOpen()) {
    const std::string open = std::to_string(frmMTEs_->COMPort.Port());
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Number == open) PortItemIndex = static_cast<int>(i);
  }
  Changed(Change::PortItems);
}

void MainModel::Trace(std::string_view line) { TraceFrame(line, {}); }

// The time is taken once, so the session log and the deque record the same stamp. When the limit
// is exceeded, one line is dropped from the front of each deque, which keeps them aligned.
void MainModel::TraceFrame(std::string_view line, std::string_view frame) {
  const LocalTime time = clock_ ? clock_() : LocalTime{};
  mmo1.emplace_back(line);
  mmo1Times_.push_back(time);
  mmo1Frames_.emplace_back(frame);
  if (mmo1.size() > TraceLineLimit) {
    mmo1.pop_front();
    mmo1Times_.pop_front();
    mmo1Frames_.pop_front();
  }
  if (onTraced_) onTraced_(line, time);
  Changed(Change::TraceAppended);
  WatchDiveAcks(line);
}

// Only the window's trace is cleared; lines already passed to the session log stay there.
void MainModel::mmo1Click() {
  mmo1.clear();
  mmo1Times_.clear();
  mmo1Frames_.clear();
  Changed(Change::TraceCleared);
}

std::string MainModel::TraceText() const {
  std::string text;
  for (std::size_t i = 0; i < mmo1.size(); ++i) text += LogEntry(mmo1Times_[i], mmo1[i]) + "\n";
  return text;
}

void MainModel::SetCursor(Cursor cursor) {
  ScreenCursor = cursor;
  Changed(Change::Cursor);
}

// Goes through Trace, so the error also reaches the session log and the view with a "***" mark.
void MainModel::ReportError(std::string_view text) {
  std::cerr << "telvane: " << text << '\n';
  Trace("*** " + std::string(text));
}

// The failure is reported before recovery, even when no engine is attached. A failing Recover is
// reported instead of rethrown, so control still returns to the event loop.
void MainModel::HandlerFailed(std::string_view what) {
  ReportError(what);
  if (!frmMTEs_) return;
  try {
    frmMTEs_->Recover();
  } catch (const std::exception& e) {
    ReportError(std::string("Recovery failed: ") + e.what());
  }
}

}  // namespace telvane
