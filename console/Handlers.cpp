// The operator's commands: each handler does the window's part (cursor, cleared columns,
// trace) and leaves everything on the line to the engine method it calls.
#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

// Discovery, reset and addressing.

void MainModel::SpTBXFindMTEsClick() {
  NoteAction("Find MTEs");
  Announcements.Announce(Text("Say.ScanStarted"));
  SetCursor(Cursor::Wait);
  ResetLEDs();
  ClearAwards();
  ClearEchoTestResults();
  Engine().ForgetUnits();
  Engine().FindMTEs();
  scanWatched_ = true;
}

void MainModel::SpTBXResetAllClick() {
  NoteAction("Reset All MTEs");
  Engine().ResetAllMTEs();
}

void MainModel::SpTBXStatusScrClick() {
  NoteAction("Status Screen");
  Engine().ShowStatusScreen();
}

void MainModel::SpTBXBuzzClick() {
  NoteAction("Buzz");
  Engine().SendBuzz();
}

void MainModel::cbKeepAliveClick(bool checked) {
  NoteAction(checked ? "Keep Alive on" : "Keep Alive off");
  KeepAliveChecked = checked;
  Engine().SetKeepAlive(checked);
}

// Dive broadcast.

void MainModel::SpTBXNextDiveClick() {
  ClearEchoTestResults();
  ClearAwards();
  TfrmMTEs& engine = Engine();
  engine.SendNextDive();
  NoteAction("Next Dive: " + engine.DiveText + (engine.DiverName.empty() ? "" : ", " + engine.DiverName));
  Announcements.Announce(Text("Say.DiveSent") + " " + engine.DiveText);
  WatchDive();
}

void MainModel::LEDClick(std::string_view ledName) {
  int unit = ParseInt(ledName.substr(std::min<std::size_t>(3, ledName.size()))).value_or(0);
  if (unit < 1 || unit > MaxUnits) return;
  NoteAction("Dive to judge " + std::to_string(unit));
  Engine().WriteDiveToOneMTE(OneUnitAddress(unit));
}

// Award polling.

void MainModel::btnPollClick() {
  NoteAction("Poll Awards");
  Engine().GetAwards();
}

void MainModel::SpTBXGetAwardsClick() { btnPollClick(); }

void MainModel::btnStopClick() {
  NoteAction("Cancel All");
  Engine().CancelAll();
  diveAcks_.clear();
  if (diveWait_) diveWait_->Stop();
  Announcements.Announce(Text("Say.Cancelled"));
}

// Echo test. RunEchoTest starts from an empty SendList itself.

void MainModel::SpTBXEchoClick() {
  NoteAction("Echo Test: " + std::to_string(Engine().Loops) + " loops, interval " +
             std::to_string(EchoIntervalValue) + " ms");
  TraceBanner(Text("IDS_6"));
  ClearEchoTestResults();
  Engine().RunEchoTest(Engine().Loops);
  echoWatched_ = true;
}

void MainModel::NoteAction(const std::string& note) {
  if (onActionNoted_) onActionNoted_(note);
}

}  // namespace telvane
