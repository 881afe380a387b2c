// The transmit scheduler: one frame per scan tick, the re-queues when the send list runs
// dry, the end of each phase; and the serial-query and keep-alive timers.
#include <optional>

#include "common/Text.h"
#include "engine/MTEs.h"
#include "link/Commands.h"

namespace telvane {

namespace {

std::string UnitText(std::string_view frame) { return Latin1ToUtf8(FrameUnitText(frame)); }
std::string DisplayText(std::string_view frame) { return Latin1ToUtf8(FrameDisplayText(frame)); }

std::string SentLine(std::string_view frame) {
  if (Contains(frame, "AI")) return "==> Hello " + UnitText(frame);
  if (Contains(frame, "J:")) return "==> Display 'J:" + UnitText(frame) + "'";
  if (Contains(frame, "CN")) return "==> J" + UnitText(frame) + " Award Received";
  if (Contains(frame, "SR")) return "==> J" + UnitText(frame) + " Award please";
  if (Contains(frame, "CS")) return "==> Clear all MTE displays";
  if (Contains(frame, "ST")) return "==> Display '" + DisplayText(frame) + "'";
  if (Contains(frame, "XX.X")) return "==> Display 'XX.X'";
  if (Contains(frame, "AL")) return "==> Keep Alive";
  if (Contains(frame, "SK")) return "==> Show Status Screen";
  return "==> " + Latin1ToUtf8(frame);
}

}  // namespace

void TfrmMTEs::ScanTimerTimer() {
  if (!SendList.Empty()) {
    std::string frame = SendList.TakeFront();
    SendFrame(frame, SentLine(frame));
    return;
  }
  ScanTimer->Stop();
  if (!FindList.Empty()) {
    if (++FindRetries < 4) ProcessFindList();
    else FindList.Clear();
    RestartScanTimer(FindInterval);
    return;
  }
  if (!PendingList.Empty()) {
    ProcessPendingList();
    // Before the first scan PendingInterval is still 0, and a timer at 0 never ticks: the
    // pending frames would wait forever. The judge-number pace is what a scan would use.
    RestartScanTimer(PendingInterval > 0 ? PendingInterval : JudgeNoInterval);
    return;
  }
  ReportUnsent();
  DoTime();
  if (DisplayingAwards) {
    DisplayingAwards = false;
    frmMain.TraceBanner(Text("IDS_114"));
  }
  if (PollingAwards) {
    PollingAwards = false;
    frmMain.TraceBanner(Text("IDS_104"), Text("IDS_105"));
    SendAllAwards(frmMain.Awards());
    DisplayingAwards = true;
  }
  if (Scanning) {
    frmMain.SetCursor(Cursor::Normal);
    Scanning = false;
    Renumbering = false;
    frmMain.TraceBanner(Text("IDS_106"));
    frmMain.SetMenu();
  }
}

// A full interval from now at the new pace, whatever the timer was doing.
void TfrmMTEs::RestartScanTimer(int intervalMs) {
  ScanTimer->Stop();
  ScanTimer->SetInterval(intervalMs);
  ScanTimer->Start();
}

void TfrmMTEs::ProcessFindList() {
  for (const auto& entry : FindList) SendList.Add(entry.substr(2));
}

void TfrmMTEs::ProcessPendingList() {
  for (const auto& entry : PendingList) SendList.Add(entry.substr(2));
}

void TfrmMTEs::MACTimerTimer() {
  if (!MACQueryList.Empty()) {
    std::string query = MACQueryList.TakeFront();
    SendFrame(query, "==> " + Latin1ToUtf8(query));
    return;
  }
  MACTimer->Stop();
  SetAddresses();
}

void TfrmMTEs::AliveTimerTimer() {
  if (EchoRunning || PollingAwards || DisplayingAwards) return;
  // Queued with no port open it would only be dropped by the next tick; a box left ticked
  // would then trace a line every 50 seconds for nothing.
  if (!COMPort.IsOpen()) {
    Unsent(KeepAliveFrame);
    return;
  }
  SendList.Add(KeepAliveFrame);
  ScanTimer->Start();
}

}  // namespace telvane
