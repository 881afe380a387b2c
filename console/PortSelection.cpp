// Choosing a port in the selector "rgCOMPorts", and looking for ports again.
#include "common/PlainText.h"
#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

void MainModel::rgCOMPortsClick(int itemIndex) {
  if (itemIndex >= 0 && itemIndex < static_cast<int>(PortItems.size())) PortItemIndex = itemIndex;
  TfrmMTEs& engine = Engine();
  SerialPort& port = engine.COMPort;
  auto baud = ParseInt(BaudRate);
  if (!baud) {
    // The value comes from a hand-edited file and may be of any length.
    ReportError("BaudRate setting '" + ReadableBytes(BaudRate, 80) +
                "' is not a whole number: the port selection changed nothing");
    return;
  }
  if (PortItemIndex >= 0) {
    const std::string& item = PortItems[static_cast<std::size_t>(PortItemIndex)].Number;
    NoteAction("Port chosen: COM" + item);
    int n = ParseInt(item).value_or(0);
    // The speed is given only when the number changes, so a first choice of the port the
    // engine starts on (3) opens at the engine's start speed.
    if (n != port.Port()) {
      if (port.IsOpen()) port.Close();
      port.SetPort(n);
      port.SetBaud(*baud);
    }
    if (!port.IsOpen()) {
      if (port.Open()) {
        engine.ReportUnsent();
        Trace(Text("IDS_2") + item);
        TraceLatencyNote();
      } else {
        ShowMessage(MessageKind::Error, Text("IDS_1") + std::to_string(n), port.ErrorText());
      }
    }
  }
  if (port.IsOpen()) port.FlushInput();
  engine.AdapterEcho.Reset();
  SetMenu();
}

bool MainModel::PortIsOpen() const { return frmMTEs_ && frmMTEs_->COMPort.IsOpen(); }

// A probe that finds no port at all empties the selector: the items it had are gone.
void MainModel::LookForPortsAgain() {
  TfrmMTEs& engine = Engine();
  engine.GetPorts();
  if (engine.PortList.Empty()) {
    SetPortItems({});
    Trace(Text("msgNoPortFound"));
    return;
  }
  TracePortsFound();
}

void MainModel::TracePortsFound() {
  std::string found;
  for (const std::string& number : Engine().PortList) found += (found.empty() ? "COM" : ", COM") + number;
  Trace(found.empty() ? Text("msgNoPortFound") : Text("msgPortsFound") + found);
}

void MainModel::PortListChanged() {
  TfrmMTEs& engine = Engine();
  const std::vector<PortItem> before = engine.OfferedPorts;
  engine.GetPorts();
  if (engine.OfferedPorts.empty()) SetPortItems({});
  if (engine.OfferedPorts != before) TracePortsFound();
}

void MainModel::PortBack(int number, const std::string& device) {
  TfrmMTEs& engine = Engine();
  engine.AdapterEcho.Reset();
  engine.ReportUnsent();
  Trace("COM" + std::to_string(number) + " " + Text("msgPortBack") + ": " + device + ", " +
        Text("msgReopened"));
  TraceLatencyNote();
  engine.GetPorts();
  SetMenu();
}

// Response times are reported as measured; the note says how much of them may be the adapter's.
void MainModel::TraceLatencyNote() {
  const std::string note = Engine().COMPort.LatencyNote();
  if (!note.empty()) Trace(note);
}

}  // namespace telvane
