#pragma once
// The protocol engine: the state every operation shares, the serial port and its framer,
// the four timers, and the engine's methods. Its methods are defined across the engine and
// operations folders, one file per concern (creation, scheduler, dispatcher, each operation).
// Everything runs on the one user-interface thread; state is read and written by name.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/Timer.h"
#include "common/Translator.h"
#include "engine/LinkStats.h"
#include "engine/MainWindow.h"
#include "engine/StringList.h"
#include "link/Frame.h"
#include "link/PacketFramer.h"
#include "link/SerialPort.h"

namespace telvane {

class TfrmMTEs {
 public:
  TfrmMTEs(SerialPort& port, TimerSource& timers, MainWindow& window);
  TfrmMTEs(const TfrmMTEs&) = delete;
  TfrmMTEs& operator=(const TfrmMTEs&) = delete;

  // Creation and shutdown.
  void FormCreate();
  void FormClose();
  void GetPorts();

  // Transmit scheduler.
  void ScanTimerTimer();
  void MACTimerTimer();
  void AliveTimerTimer();
  void ProcessFindList();
  void ProcessPendingList();

  // Receive dispatcher and reply handlers.
  void FramedPacketStringPacket(const std::string& data);
  void DoAwardReply(const std::string& msg);
  void DoAliveReply(const std::string& msg);
  void DoACKReply(const std::string& msg);
  // False when the battery field is no number: the serial and judge codes are added, the rest
  // of the reply is not handled.
  bool DoConfigReply(const std::string& msg);
  void DoMACAddress(const std::string& msg);

  // Discovery, reset and addressing.
  void ForgetUnits();
  void FindMTEs();
  void ResetAllMTEs();
  void SetAddresses();
  void ShowStatusScreen();
  void SendBuzz();
  void SetKeepAlive(bool on);

  // Dive broadcast.
  void SendNextDive();
  // `diveLine` is a line of DiveTable; `oneUnitAddress` the unit address written twice.
  void SendDive(std::string_view diveLine);
  void WriteDiveToOneMTE(std::string_view oneUnitAddress);

  // Award polling.
  void GetAwards();
  void SendAllAwards(const AwardColumn& awards);
  void CancelAll();

  // Echo test and duration estimate.
  void RunEchoTest(int loops);
  void SetEchoTestResults();
  void EchoTimerTimer();
  void DoTime();

  // Writes a frame straight to the port. With no port open the frame is dropped and the
  // operator told through the general error report; the caller's operation goes on.
  void WriteToPort(std::string_view frame);
  // The engine's keyed texts ("IDS_100" .. "IDS_116") in the active language.
  std::string Text(std::string_view key) const { return siLangRT2.Text(key); }

  // Components.
  SerialPort& COMPort;
  PacketFramer FramedPacket;
  std::unique_ptr<Timer> ScanTimer;
  std::unique_ptr<Timer> MACTimer;
  std::unique_ptr<Timer> EchoTimer;
  std::unique_ptr<Timer> AliveTimer;
  Translator siLangRT2;
  MainWindow& frmMain;
  // How well each unit's link works, from the traffic below; it changes no handling.
  LinkStats Stats;

  // Fixed tables.
  static constexpr int MaxSends = 4;
  static const std::array<std::string_view, 10> DiveTable;

  // Lists. Sorted ones ignore an entry equal (without regard to case) to one present; the
  // others keep insertion order. "hh" is a unit address, "01" to "0B".
  // Port numbers found when the engine was created, as decimal text.
  StringList PortList;
  // The serial codes (not MAC addresses) of the registered units; its count is the number of
  // units, and address assignment numbers them in its order.
  StringList MACList{true};
  // hh + a frame waiting for that unit's acknowledgement; re-queued until the unit answers.
  StringList PendingList{true};
  // The judge codes of the units the last scan found: "0" + unit character ("03", "0A").
  StringList JudgeList{true};
  // hh + the address inquiry of each unit that has not answered the scan yet.
  StringList FindList;
  // Finished frames, sent one per scan tick (or echo tick), first in first out.
  StringList SendList;
  // The serial queries of a reset, written straight to the port one per MAC-timer tick.
  StringList MACQueryList;

  // Flags.
  // A Find MTEs scan runs; its end restores the cursor and the command enabling.
  bool Scanning = false;
  // Award requests are out; when nothing is pending any more the awards are written back.
  bool PollingAwards = false;
  // The awards are being written back to every display.
  bool DisplayingAwards = false;
  // The echo test runs: acknowledgements count as echo replies, the keep-alive keeps quiet.
  bool EchoRunning = false;

  // Numbers; intervals in milliseconds. The settings values are put in by start-up.
  int FindInterval = 250;
  int AwardInterval = 230;
  int JudgeNoInterval = 190;
  int NextDiveInterval = 120;
  int PendingInterval = 0;
  int FindRetries = 0;
  int DiveIndex = -1;
  int Loops = 10;
  int ResendPhase = 0;
  int ResendFrame = 0;

  std::string DiveText;
  std::string DiverName;

  // Attempts left per unit (rows 1 to 11) and dive frame (columns 1 to 4).
  std::array<std::array<int, 4>, MaxUnits> AckTable{};

 private:
  void RestartScanTimer(int intervalMs);
  void DeviceGone(const std::string& reason);
};

}  // namespace telvane
