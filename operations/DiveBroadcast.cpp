// Dive broadcast: Next Dive sends the next sample dive to all units; a click on a unit's
// indicator writes the current dive to that unit alone.
#include "common/Text.h"
#include "engine/MTEs.h"
#include "link/Commands.h"

namespace telvane {

namespace {
// Dive number and board in characters 1 to 10, the diver's name in 12 to 27.
std::string DiveField(std::string_view line) { return Trim(line.substr(0, 10)); }
std::string NameField(std::string_view line) { return line.size() < 12 ? std::string() : Trim(line.substr(11, 16)); }
}  // namespace

// The first use after start gives dive 0, and dive 9 is followed by dive 0.
void TfrmMTEs::SendNextDive() {
  DiveIndex = (DiveIndex + 1) % static_cast<int>(DiveTable.size());
  SendDive(DiveTable[static_cast<std::size_t>(DiveIndex)]);
}

void TfrmMTEs::SendDive(std::string_view diveLine) {
  if (PollingAwards) {
    PendingList.Clear();
    PollingAwards = false;
  }
  RestartScanTimer(UnitsServed() * 50 + NextDiveInterval);
  for (std::size_t row = 0; row < AckTable.size(); ++row)
    AckTable[row].fill(static_cast<int>(row) < UnitsServed() ? MaxSends : 0);
  ResendPhase = 0;
  ResendFrame = 0;
  DiveText = DiveField(diveLine);
  DiverName = NameField(diveLine);
  frmMain.TraceBanner("NextDive");
  SendList.Add(ClearDisplay(AllJudges, '$'));
  SendList.Add(ShowText(AllJudges, '$', LayoutDiverName, DiverName));
  SendList.Add(ShowText(AllJudges, '$', LayoutDiveText, DiveText));
  SendList.Add(AwardEntryRequest(AllJudges, '$'));
}

void TfrmMTEs::WriteDiveToOneMTE(std::string_view oneUnitAddress) {
  std::string clear = ClearDisplay(oneUnitAddress, '#');
  SendFrame(clear, "==> " + Latin1ToUtf8(clear));
  RestartScanTimer(JudgeNoInterval);
  std::string_view line = DiveTable[static_cast<std::size_t>(DiveIndex < 0 ? 0 : DiveIndex)];
  SendList.Add(ShowText(oneUnitAddress, '#', LayoutDiverName, NameField(line)));
  SendList.Add(ShowText(oneUnitAddress, '#', LayoutDiveText, DiveField(line)));
  SendList.Add(AwardEntryRequest(oneUnitAddress, '#'));
}

}  // namespace telvane
