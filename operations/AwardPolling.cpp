// Award polling and display: award requests to units 1 to N until each has acknowledged,
// then all awards written back to every display; and Cancel All.
#include "common/Text.h"
#include "engine/MTEs.h"
#include "link/Commands.h"

namespace telvane {

void TfrmMTEs::GetAwards() {
  // A poll always starts outside the dive re-send scheme.
  ResendPhase = 0;
  PendingList.Clear();
  for (int i = 1; i <= UnitsServed(); ++i) {
    std::string hh = UnitAddress(i);
    PendingList.Add(hh + AwardRequest(hh + hh));
  }
  frmMain.TraceBanner(Text("IDS_112"));
  PollingAwards = true;
  ProcessPendingList();
  RestartScanTimer(AwardInterval);
}

// Row r holds the awards of judges r+1 and r+8; there are no judges beyond 11. The awards
// come as the window shows them (UTF-8) and go on the wire in the frames' code page.
void TfrmMTEs::SendAllAwards(const AwardColumn& awards) {
  SendList.Add(ClearDisplay(AllJudges, '#'));
  for (std::size_t r = 0; r <= 6; ++r) {
    std::string row = awards[r];
    if (r + 7 < awards.size()) row += awards[r + 7];
    SendList.Add(ShowText(AllJudges, '#', "111" + std::to_string(r) + "00", Utf8ToLatin1(row)));
  }
  ScanTimer->Start();
}

// The scan timer keeps its state, and a write-back, the echo test, the find list and a
// running scan are left alone: only what was queued and what waited for acknowledgement goes.
void TfrmMTEs::CancelAll() {
  for (int row = 0; row < UnitsServed(); ++row) AckTable[static_cast<std::size_t>(row)].fill(0);
  PollingAwards = false;
  PendingList.Clear();
  SendList.Clear();
}

}  // namespace telvane
