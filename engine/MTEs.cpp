#include "engine/MTEs.h"

#include "common/Text.h"
#include "engine/EngineTexts.h"
#include "link/PortMap.h"

namespace telvane {

// Dive number and board in characters 1 to 10, the diver's name from character 12.
const std::array<std::string_view, 10> TfrmMTEs::DiveTable = {
    "103B 3m    First Diver",   "201B 3m    Diver Two",   "301B 1m    Third Diver",
    "403B 3m    Diver Four",    "5134D 3m   Fifth Diver", "107C 5m    Diver Six",
    "205B 10m   Seventh Diver", "305C 10m   Diver Eight", "405B 3m    Ninth Diver",
    "5152D 7.5m Diver Ten",
};

TfrmMTEs::TfrmMTEs(SerialPort& port, TimerSource& timers, MainWindow& window)
    : COMPort(port),
      FramedPacket(timers),
      AdapterEcho([this](std::string_view bytes) { FramedPacket.Feed(bytes); }),
      ScanTimer(timers.CreateTimer(400)),
      MACTimer(timers.CreateTimer(8000)),
      EchoTimer(timers.CreateTimer(150)),
      AliveTimer(timers.CreateTimer(50000)),
      frmMain(window),
      Stats(timers, FramedPacket, window) {
  LoadEngineTexts(siLangRT2);
  ScanTimer->SetOnTimer([this] { ScanTimerTimer(); });
  MACTimer->SetOnTimer([this] { MACTimerTimer(); });
  EchoTimer->SetOnTimer([this] { EchoTimerTimer(); });
  AliveTimer->SetOnTimer([this] { AliveTimerTimer(); });
  SendList.SetOnFull([this](const std::string& refused) { SendListFull(refused); });
  MACList.SetOnFull([this](const std::string& refused) { MACListFull(refused); });
}

void TfrmMTEs::FormCreate() {
  // The lists exist, the three sorted ones ignoring duplicates, from construction.
  // Received bytes are cut into packets (SOH through the byte after EOT) and each is
  // dispatched; a failure in dispatch drops that packet, and what its handler left half done.
  FramedPacket.SetOnPacket([this](const std::string& packet) { FramedPacketStringPacket(packet); });
  FramedPacket.SetOnHandlerError([this](const std::string& what) {
    frmMain.ReportError("Received packet dropped: " + what);
    Recover();
  });
  AdapterEcho.SetOnFirstEcho([this] { frmMain.Trace(Text("msgAdapterEcho")); });
  COMPort.SetOnData([this](std::string_view bytes) { AdapterEcho.Received(bytes); });
  COMPort.SetOnGone([this](const std::string& reason) { DeviceGone(reason); });
  COMPort.SetPort(3);
  COMPort.SetBaud(19200);
  GetPorts();
  EchoRunning = false;
  PollingAwards = false;
  DisplayingAwards = false;
  DiveIndex = -1;
  frmMain.SetMenu();
}

void TfrmMTEs::FormClose() {
  if (COMPort.IsOpen()) COMPort.Close();
  PortList.Clear();
  MACList.Clear();
  SendList.Clear();
  MACQueryList.Clear();
  JudgeList.Clear();
  PendingList.Clear();
  FindList.Clear();
}

// A port that cannot be opened is explained in one trace line, and again only when the reason
// changes, however often the list is probed.
void TfrmMTEs::GetPorts() {
  PortList.Clear();
  std::vector<PortItem> items;
  std::map<int, std::string> failures;
  for (int n = 1; n <= PortMap::HighestPort; ++n) {
    // The open port is ours, though a probe finds it taken as it would one another program holds.
    const bool ours = COMPort.IsOpen() && COMPort.Port() == n;
    if (!ours && !COMPort.Probe(n)) {
      if (std::string why = COMPort.ProbeFailure(); !why.empty()) {
        why = "COM" + std::to_string(n) + " not offered: " + why;
        auto told = probeFailures_.find(n);
        if (told == probeFailures_.end() || told->second != why) frmMain.Trace(why);
        failures.emplace(n, std::move(why));
      }
      continue;
    }
    PortList.Add(std::to_string(n));
    items.push_back({std::to_string(n), COMPort.DeviceName(n), COMPort.Describe(n)});
  }
  probeFailures_ = std::move(failures);
  OfferedPorts = items;
  if (!items.empty()) frmMain.SetPortItems(items);
}

}  // namespace telvane
