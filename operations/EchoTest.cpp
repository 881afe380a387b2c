// The echo test: each judge of the last scan gets a numbered frame per loop from the echo
// timer; the window counts sends and acknowledgements per unit. And the duration estimate.
#include <cstdint>
#include <vector>

#include "common/Text.h"
#include "engine/MTEs.h"
#include "link/Commands.h"

namespace telvane {

void TfrmMTEs::SetEchoTestResults() {
  for (const auto& judge : JudgeList) {
    if (judge.size() < 2) continue;
    frmMain.SetLabel("lblWrite" + judge.substr(1, 1), "0");
    frmMain.SetLabel("lblRead" + judge.substr(1, 1), "0");
  }
}

// The counts of the window's Sends and Replies are the link figures' (LinkStats), which see
// every frame written, whichever timer writes it: under line noise a packet read as an award
// or alive reply restarts the scan timer, which then sends echo frames from the same list.
void TfrmMTEs::RunEchoTest(int loops) {
  SetEchoTestResults();
  // Line noise can register the judge code of no unit ("0C", "0f"): nothing goes there.
  std::vector<int> units;
  for (const auto& judge : JudgeList)
    if (judge.size() == 2 && UnitNumber(judge[1]) != 0) units.push_back(UnitNumber(judge[1]));
  Stats.Begin(units);
  SendList.Clear();
  WriteToPort(ClearDisplay(AllJudges, '#'));
  for (int n = 1; n <= loops; ++n)
    for (const auto& judge : JudgeList)
      if (judge.size() == 2 && UnitNumber(judge[1]) != 0)
        SendList.Add(ShowText(judge + judge, '$', LayoutEchoLoop, std::to_string(n)));
  EchoTimer->SetInterval(frmMain.SpinValue("seEchoInterval"));
  EchoTimer->Start();
  EchoRunning = true;
}

void TfrmMTEs::EchoTimerTimer() {
  if (SendList.Empty()) {
    EchoTimer->Stop();
    EchoRunning = false;
    ReportUnsent();
    Stats.End();
    frmMain.Trace("");
    frmMain.Trace(Text("IDS_110"));
    return;
  }
  std::string frame = SendList.TakeFront();
  // For an echo frame the shown text is the loop number; a frame without payload shows its code.
  const std::string unit = Latin1ToUtf8(FrameUnitText(frame));
  const std::string loopText = Latin1ToUtf8(FrameDisplayText(frame));
  SendFrame(frame, "==> J" + unit + "  Loop " + loopText);
}

void TfrmMTEs::DoTime() {
  Loops = frmMain.SpinValue("seLoops");
  const std::int64_t p = static_cast<std::int64_t>(UnitsServed()) * frmMain.EchoInterval() * Loops;
  // P x 1.06 cut toward zero, in integers so no rounding of the factor creeps in.
  frmMain.SetLabel("lblTime", HoursMinutesSeconds(p * 106 / 100, frmMain.TimeSeparator()));
}

}  // namespace telvane
