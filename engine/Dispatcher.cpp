// The receive dispatcher: recognises each packet by the reply codes it contains and runs the
// matching handlers, each followed by its trace line.
#include "common/Text.h"
#include "engine/MTEs.h"
#include "link/Commands.h"
#include "link/ReplyLayout.h"

namespace telvane {

void TfrmMTEs::FramedPacketStringPacket(const std::string& data) {
  const std::string& msg = data;
  // A packet without a hexadecimal unit address is dropped without a trace line, as a unit
  // line carries noise now and then; the link figures count it.
  const std::string address = ReplyField(msg, ReplyUnitAddress);
  auto unit = ParseHex(address);
  if (!unit || address.size() != 2) {
    Stats.AddressDropped();
    return;
  }
  Stats.Received(msg, *unit);
  const std::string from = "<==== J" + std::to_string(*unit);
  if (Contains(msg, "4H")) {
    DoAwardReply(msg);
    frmMain.TraceFrame(from + Latin1ToUtf8(ReplyField(msg, AwardText)), msg);
  }
  if (Contains(msg, "AL")) {
    DoAliveReply(msg);
    frmMain.TraceFrame(from + " Alive", msg);
  }
  if (Contains(msg, "AY")) {
    Stats.Acknowledged(*unit);
    DoACKReply(msg);
    frmMain.TraceFrame(from + " ACK", msg);
  }
  if (Contains(msg, "CF")) {
    // A battery field that is no number ends the packet's handling there.
    if (!DoConfigReply(msg)) {
      frmMain.ReportError("Configuration reply with unreadable battery level '" +
                          Latin1ToUtf8(ReplyField(msg, ConfigBattery)) +
                          "' not handled: " + Latin1ToUtf8(msg));
      return;
    }
    frmMain.TraceFrame(from + " Here", msg);
  }
  if (Contains(msg, "MC")) {
    DoMACAddress(msg);
    frmMain.TraceFrame("<==== " + Latin1ToUtf8(msg), msg);
  }
}

void TfrmMTEs::DoAwardReply(const std::string& msg) {
  const std::string address = ReplyField(msg, ReplyUnitAddress);
  const std::string award = ReplyField(msg, AwardText);
  SendList.Add(AwardConfirmation(address + address));
  SendList.Add(ShowText(address + address, '$', LayoutAwardEcho, "OK" + award));
  ScanTimer->Start();
  if (UnitNumber(address[1]) != 0) frmMain.DisplayAward(award, address);
}

void TfrmMTEs::DoAliveReply(const std::string& msg) {
  const std::string unitChar = ReplyField(msg, ReplyUnitChar);
  const int unit = UnitNumber(unitChar[0]);
  frmMain.SetLED(unitChar, 0);
  const std::string address = ReplyField(msg, ReplyUnitAddress);
  SendList.Add(ShowText(address + address, '#', LayoutJudgeLabel,
                        Utf8ToLatin1(Text("IDS_107")) + std::to_string(unit)));
  ScanTimer->Start();
}

// While the echo test runs the link figures have counted the acknowledgement already
// (FramedPacketStringPacket), as a reply or, without a frame to answer, as late.
void TfrmMTEs::DoACKReply(const std::string& msg) {
  if (EchoRunning) return;
  if (!PendingList.Empty()) PendingList.DeleteWithPrefix(ReplyField(msg, ReplyUnitAddress));
}

namespace {

// The number address assignment gives the unit with this serial code: its place in the
// sorted MACList, counted from 1; 0 when the code is not in the list.
int AssignedNumber(const StringList& serials, std::string_view serial) {
  for (std::size_t i = 0; i < serials.Count(); ++i)
    if (CompareText(serials[i], serial) == 0) return static_cast<int>(i + 1);
  return 0;
}

}  // namespace

bool TfrmMTEs::DoConfigReply(const std::string& msg) {
  const std::string unitChar = ReplyField(msg, ReplyUnitChar);
  if (Renumbering) {
    // A unit still at its old number: registering it there would show its battery at a
    // number that now belongs to another unit. Its inquiry stays in FindList, so the scan
    // asks for it again at its new number once the set-address frames are out.
    const std::string serial = ReplyField(msg, ConfigSerial);
    const int assigned = AssignedNumber(MACList, serial);
    const int unit = UnitNumber(unitChar.empty() ? '\0' : unitChar[0]);
    if (assigned != 0 && assigned != unit) {
      frmMain.Trace("<==== J" + std::to_string(unit) + " " + Latin1ToUtf8(serial) +
                    " not registered: its number is now " + std::to_string(assigned));
      return true;
    }
  }
  MACList.Add(ReplyField(msg, ConfigSerial));
  JudgeList.Add("0" + unitChar);
  const int unit = UnitNumber(unitChar[0]);
  auto battery = ParseInt(ReplyField(msg, ConfigBattery));
  if (!battery) return false;
  frmMain.SetLED(unitChar, *battery);
  Stats.Reported(unit, ReplyField(msg, ConfigSerial), *battery);
  const std::string address = ReplyField(msg, ReplyUnitAddress);
  PendingList.Add(address +
                  ShowText(address + address, '$', LayoutJudgeNumber, "J:" + std::to_string(unit)));
  if (!FindList.Empty()) FindList.DeleteWithPrefix(address);
  return true;
}

// The address assigned is the number of serial codes known, not the code's place in the list.
void TfrmMTEs::DoMACAddress(const std::string& msg) {
  const std::string serial = ReplyField(msg, SerialReplyCode);
  // A code refused for the bound gets no set-address frame: not in the list, it would have
  // the frame renumber the first unit registered.
  if (!MACList.Add(serial)) return;
  std::size_t index = 0;
  for (std::size_t i = 0; i < MACList.Count(); ++i)
    if (MACList[i].find(serial) != std::string::npos) index = i;
  SendList.Add(SetAddress(MACList[index], Hex(static_cast<unsigned>(MACList.Count()), 2)));
  ScanTimer->Start();
}

}  // namespace telvane
