// Choosing a port in the selector "rgCOMPorts", and looking for ports again.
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
    ReportError("BaudRate setting '" + BaudRate + "' is not a whole number: the port selection changed nothing");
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
      } else {
        ShowMessage(MessageKind::Error, Text("IDS_1") + std::to_string(n), port.ErrorText());
      }
    }
  }
  if (port.IsOpen()) port.FlushInput();
  SetMenu();
}

bool MainModel::PortIsOpen() const { return frmMTEs_ && frmMTEs_->COMPort.IsOpen(); }

// A probe that finds no port at all empties the selector: the items it had are gone.
void MainModel::LookForPortsAgain() {
  TfrmMTEs& engine = Engine();
  engine.GetPorts();
  if (engine.PortList.Empty()) {
    SetPortItems({});
    Trace(Text("Trace.NoPort"));
    return;
  }
  std::string found;
  for (const std::string& number : engine.PortList) found += (found.empty() ? "COM" : ", COM") + number;
  Trace(Text("Trace.PortsFound") + found);
}

}  // namespace telvane
