// The operator's commands: each handler does the window's part (cursor, cleared columns,
// trace) and leaves everything on the line to the engine method it calls.
#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

// Discovery, reset and addressing.

void MainModel::SpTBXFindMTEsClick() {
  SetCursor(Cursor::Wait);
  ResetLEDs();
  ClearAwards();
  ClearEchoTestResults();
  Engine().ForgetUnits();
  Engine().FindMTEs();
}

void MainModel::SpTBXResetAllClick() { Engine().ResetAllMTEs(); }
void MainModel::SpTBXStatusScrClick() { Engine().ShowStatusScreen(); }
void MainModel::SpTBXBuzzClick() { Engine().SendBuzz(); }

void MainModel::cbKeepAliveClick(bool checked) {
  KeepAliveChecked = checked;
  Engine().SetKeepAlive(checked);
}

// Dive broadcast.

void MainModel::SpTBXNextDiveClick() {
  ClearEchoTestResults();
  ClearAwards();
  Engine().SendNextDive();
}

void MainModel::LEDClick(std::string_view ledName) {
  int unit = ParseInt(ledName.substr(std::min<std::size_t>(3, ledName.size()))).value_or(0);
  if (unit < 1 || unit > MaxUnits) return;
  Engine().WriteDiveToOneMTE(OneUnitAddress(unit));
}

// Award polling.

void MainModel::btnPollClick() { Engine().GetAwards(); }
void MainModel::SpTBXGetAwardsClick() { btnPollClick(); }
void MainModel::btnStopClick() { Engine().CancelAll(); }

// Echo test. RunEchoTest starts from an empty SendList itself.

void MainModel::SpTBXEchoClick() {
  TraceBanner(Text("IDS_6"));
  ClearEchoTestResults();
  Engine().RunEchoTest(Engine().Loops);
}

}  // namespace telvane
