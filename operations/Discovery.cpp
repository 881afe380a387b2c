// Discovery, reset and addressing: Find MTEs, Reset All MTEs with the serial-code queries and
// address assignment, Status Screen, Buzz and Keep Alive.
#include "common/Text.h"
#include "engine/MTEs.h"
#include "link/Commands.h"

namespace telvane {

// A scan from scratch: the units found before and their pending frames are forgotten.
void TfrmMTEs::ForgetUnits() {
  PendingList.Clear();
  MACList.Clear();
  Stats.ForgetUnits();
  Renumbering = false;
}

void TfrmMTEs::FindMTEs() {
  JudgeList.Clear();
  Scanning = true;
  frmMain.TraceBanner(Text("IDS_103"));
  SendFrame(ClearDisplay(AllJudges, '#'), "==> Clear all MTE displays");
  for (int n = 1; n <= MaxUnits; ++n) FindList.Add(UnitAddress(n) + AddressInquiry(OneUnitAddress(n)));
  SendFrame(AddressInquiry(AllJudges), "==> Find all MTEs");
  // The per-unit inquiries wait in FindList for the first idle tick.
  RestartScanTimer(1600);
  FindRetries = 0;
  PendingInterval = JudgeNoInterval;
}

void TfrmMTEs::ResetAllMTEs() {
  frmMain.SetCursor(Cursor::Wait);
  frmMain.ResetLEDs();
  frmMain.ClearEchoTestResults();
  frmMain.ClearAwards();
  PendingList.Clear();
  Renumbering = false;
  frmMain.TraceBanner(Text("IDS_111"));
  RestartScanTimer(JudgeNoInterval);
  SendList.Add(ClearDisplay(ResetClearAddr, '#'));
  MACList.Clear();
  Stats.ForgetUnits();
  SendList.Add(ResetFrame());
  SendList.Add(ResetFrame());
  if (MACTimer->Running()) MACTimer->Stop();
  std::string query = SerialQuery();
  SendList.Add(query);
  for (int i = 0; i < 3; ++i) MACQueryList.Add(query);
  MACTimer->Start();
}

// Unit numbers follow the sorted order of the serial codes, not the order of the replies.
void TfrmMTEs::SetAddresses() {
  for (std::size_t i = 0; i < MACList.Count(); ++i) {
    std::string hh = Hex(static_cast<unsigned>(i + 1), 2);
    PendingList.Add(hh + SetAddress(MACList[i], hh));
  }
  ScanTimer->Start();
  ProcessPendingList();
  Renumbering = !MACList.Empty();
  FindMTEs();
}

void TfrmMTEs::ShowStatusScreen() {
  SendList.Add(StatusScreen());
  ScanTimer->Start();
}

void TfrmMTEs::SendBuzz() {
  SendList.Add(BuzzFrame());
  ScanTimer->Start();
}

// The keep-alive timer runs exactly while the operator's box is ticked.
void TfrmMTEs::SetKeepAlive(bool on) {
  if (on) AliveTimer->Start();
  else AliveTimer->Stop();
}

}  // namespace telvane
