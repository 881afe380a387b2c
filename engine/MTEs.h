#pragma once
// The protocol engine: the state every operation shares, the serial port and its framer,
// the four timers, and the engine's methods. Its methods are defined across the engine and
// operations folders, one file per concern (creation, scheduler, dispatcher, each operation).
// Everything runs on the one user-interface thread; state is read and written by name.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/Timer.h"
#include "common/Translator.h"
#include "engine/LinkStats.h"
#include "engine/MainWindow.h"
#include "engine/StringList.h"
#include "link/EchoFilter.h"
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

  // Dive broadcast. A dive is four frames, each acknowledged by every unit it reached: the
  // clear, the diver's name, the dive and the award request.
  static constexpr int DiveFrames = 4;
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

  // The line under faults (LineFaults.cpp).
  // Writes a frame straight to the port. With no port open the frame is dropped: the first of
  // a stretch without a port goes to the general error report, the rest are counted.
  void WriteToPort(std::string_view frame);
  // Writes the frame, then traces `line`; with no port open it is dropped as by WriteToPort and
  // nothing is traced, since the trace shows what went on the wire. False when dropped.
  bool SendFrame(std::string_view frame, std::string_view line);
  // Says how many more frames met a closed port since the first was reported, and counts
  // afresh: when a port opens, and when the work that wrote them ends.
  void ReportUnsent();
  // After a handler failed part way (the failure is reported already): drops the traffic
  // queued for the line and ends every phase, so the next operation starts from a clean state.
  void Recover();
  // The registered units as far as addressing and pacing go: the count of MACList, but no
  // more than the 11 units the system serves, however many serial codes line noise brought.
  int UnitsServed() const { return static_cast<int>(std::min<std::size_t>(MACList.Count(), MaxUnits)); }

  // The engine's keyed texts ("IDS_100" .. "IDS_116") in the active language.
  std::string Text(std::string_view key) const { return siLangRT2.Text(key); }

  // Components.
  SerialPort& COMPort;
  PacketFramer FramedPacket;
  // A two-wire RS-485 adapter's echo comes off here, before the framer sees the bytes.
  EchoFilter AdapterEcho;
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

  // Bounds of the lists that line noise or a repeated command could grow without end. The
  // longest queue an operation makes is the echo test's, 1000 loops for 11 units; a re-queue
  // of the pending and find lists may come on top. Serial codes stop where two hexadecimal
  // digits can no longer number a unit. Find MTEs and Reset All MTEs add their frames each
  // time they are chosen; more than ten rounds of them waiting add nothing new.
  static constexpr std::size_t SendListLimit = 12000;
  static constexpr std::size_t MaxSerialCodes = 255;
  static constexpr std::size_t FindListLimit = 10 * MaxUnits;
  static constexpr std::size_t MACQueryListLimit = 10 * 3;

  // Lists. Sorted ones ignore an entry equal (without regard to case) to one present; the
  // others keep insertion order. "hh" is a unit address, "01" to "0B".
  // Port numbers found when the engine was created, as decimal text.
  StringList PortList;
  // The selector's items as the last probe found them.
  std::vector<PortItem> OfferedPorts;
  // The serial codes (not MAC addresses) of the registered units; its count is the number of
  // units, and address assignment numbers them in its order.
  StringList MACList{true, MaxSerialCodes};
  // hh + a frame waiting for that unit's acknowledgement; re-queued until the unit answers.
  StringList PendingList{true};
  // The judge codes of the units the last scan found: "0" + unit character ("03", "0A").
  StringList JudgeList{true};
  // hh + the address inquiry of each unit that has not answered the scan yet.
  StringList FindList{false, FindListLimit};
  // Finished frames, sent one per scan tick (or echo tick), first in first out.
  StringList SendList{false, SendListLimit};
  // The serial queries of a reset, written straight to the port one per MAC-timer tick.
  StringList MACQueryList{false, MACQueryListLimit};

  // Flags.
  // A Find MTEs scan runs; its end restores the cursor and the command enabling.
  bool Scanning = false;
  // Award requests are out; when nothing is pending any more the awards are written back.
  bool PollingAwards = false;
  // The awards are being written back to every display.
  bool DisplayingAwards = false;
  // The echo test runs: acknowledgements count as echo replies, the keep-alive keeps quiet.
  bool EchoRunning = false;
  // The scan that closes a reset runs. Its broadcast inquiry reaches the units before the
  // set-address frames queued ahead of it, so a unit may still answer at the number its
  // serial-code reply gave it; such a reply is not registered (see DoConfigReply).
  bool Renumbering = false;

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
  void EndLineWork(std::string_view why);
  std::string RunningPhases() const;
  void Unsent(std::string_view frame);
  void SendListFull(const std::string& refused);
  void MACListFull(const std::string& refused);

  // Why each port the last probe could not open was not offered, as traced.
  std::map<int, std::string> probeFailures_;
  // Frames that met a closed port since the last ReportUnsent.
  int unsentFrames_ = 0;
};

}  // namespace telvane
