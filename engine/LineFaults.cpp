// The line under faults: frames that meet a closed port, the device going away, a handler
// that failed part way, and lists that refuse entries past their bounds. Each is told once
// when it happens, never once per frame, so no fault can flood the trace.
#include "common/Text.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

std::string Frames(int n) { return std::to_string(n) + (n == 1 ? " more frame" : " more frames"); }

}  // namespace

void TfrmMTEs::WriteToPort(std::string_view frame) {
  if (!COMPort.IsOpen()) {
    Unsent(frame);
    return;
  }
  AdapterEcho.Wrote(frame);
  COMPort.Write(frame);
  Stats.Written(frame);
}

bool TfrmMTEs::SendFrame(std::string_view frame, std::string_view line) {
  if (!COMPort.IsOpen()) {
    Unsent(frame);
    return false;
  }
  // The frame first, its line after: the tick's own work stays off the path to the wire.
  WriteToPort(frame);
  frmMain.TraceFrame(line, frame);
  return true;
}

// A re-sending loop with no port open would otherwise report every frame it takes, for as
// long as it runs: only the first frame of the stretch is reported.
void TfrmMTEs::Unsent(std::string_view frame) {
  if (unsentFrames_++ == 0)
    frmMain.ReportError("Port not open: frame not sent: " + Latin1ToUtf8(frame));
}

void TfrmMTEs::ReportUnsent() {
  if (unsentFrames_ > 1) frmMain.Trace("Port not open: " + Frames(unsentFrames_ - 1) + " not sent");
  unsentFrames_ = 0;
}

// What was queued was meant for the lost line: sent anywhere else later it would reach units
// that never asked for it.
void TfrmMTEs::DeviceGone(const std::string& reason) {
  FramedPacket.Reset();
  AdapterEcho.Reset();
  frmMain.ReportError("Serial port COM" + std::to_string(COMPort.Port()) + " lost: " + reason);
  EndLineWork("serial port lost");
  // Lost is shown as lost: the port unticked, no unit reporting, no command that needs the line.
  frmMain.SetPortItems(OfferedPorts);
  frmMain.ResetLEDs();
}

void TfrmMTEs::Recover() { EndLineWork("internal error"); }

// The registered units stay; everything on its way to them goes, every timer that feeds the
// line stops, and whatever was running ends in one trace line.
void TfrmMTEs::EndLineWork(std::string_view why) {
  const std::string phases = RunningPhases();
  const bool queued =
      !SendList.Empty() || !PendingList.Empty() || !FindList.Empty() || !MACQueryList.Empty();
  SendList.Clear();
  PendingList.Clear();
  FindList.Clear();
  MACQueryList.Clear();
  ScanTimer->Stop();
  MACTimer->Stop();
  EchoTimer->Stop();
  // An echo test cut short still ends its figures, after the usual grace.
  if (EchoRunning) Stats.End();
  Scanning = false;
  Renumbering = false;
  PollingAwards = false;
  DisplayingAwards = false;
  EchoRunning = false;
  ReportUnsent();
  if (!phases.empty())
    frmMain.Trace(phases + " ended: " + std::string(why));
  else if (queued)
    frmMain.Trace("Queued frames dropped: " + std::string(why));
  frmMain.SetCursor(Cursor::Normal);
  frmMain.SetMenu();
}

// "Reset", "Scan and award polling", ...; empty when nothing runs.
std::string TfrmMTEs::RunningPhases() const {
  std::vector<std::string_view> running;
  if (MACTimer->Running()) running.push_back("reset");
  if (Scanning) running.push_back("scan");
  if (PollingAwards) running.push_back("award polling");
  if (DisplayingAwards) running.push_back("award display");
  if (EchoRunning) running.push_back("echo test");
  std::string text;
  for (std::size_t i = 0; i < running.size(); ++i) {
    if (i > 0) text += i + 1 == running.size() ? " and " : ", ";
    text += running[i];
  }
  if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Line noise can make up any number of serial codes and reply addresses; the queue and the
// list of units stop at their bounds, and the operator hears of it once per flood.
void TfrmMTEs::SendListFull(const std::string& refused) {
  frmMain.ReportError("Send queue full at " + std::to_string(SendListLimit) +
                      " frames: frames are refused until it has drained to half; first refused: " +
                      Latin1ToUtf8(refused));
}

void TfrmMTEs::MACListFull(const std::string& refused) {
  frmMain.ReportError("Serial code '" + Latin1ToUtf8(refused) +
                      "' refused: " + std::to_string(MaxSerialCodes) +
                      " serial codes are registered, as many as unit addresses can name");
}

}  // namespace telvane
