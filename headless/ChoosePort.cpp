#include "headless/ChoosePort.h"

#include <algorithm>

#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

// Why port `number` is not open; empty when the port said nothing.
std::optional<std::string> OpenPort(MainModel& window, TfrmMTEs& engine, int number) {
  const std::string wanted = std::to_string(number);
  const auto& items = window.PortItems;
  const auto item =
      std::find_if(items.begin(), items.end(), [&](const PortItem& i) { return i.Number == wanted; });
  if (item == items.end()) {
    // Not offered: the port says why, in the system's own terms.
    engine.COMPort.Probe(number);
    const std::string why = engine.COMPort.ProbeFailure();
    return why.empty() ? std::string("no such device") : why;
  }
  std::string message;
  window.SetOnMessage([&message](MessageKind, const std::string& text, const std::string& detail) {
    message = detail.empty() ? text : detail;
  });
  auto quiet = [&window] { window.SetOnMessage([](MessageKind, const std::string&, const std::string&) {}); };
  try {
    window.rgCOMPortsClick(static_cast<int>(item - items.begin()));
  } catch (...) {
    quiet();  // the handler above must not outlive `message`
    throw;
  }
  quiet();
  if (engine.COMPort.IsOpen()) return std::nullopt;
  return message;
}

}  // namespace

std::optional<std::string> ChoosePort(MainModel& window, TfrmMTEs& engine, int number) {
  const auto reason = OpenPort(window, engine, number);
  if (!reason) return std::nullopt;
  return "cannot open " + PortName(engine, number) + (reason->empty() ? "" : ": " + *reason);
}

std::string PortName(const TfrmMTEs& engine, int number) {
  return "port " + std::to_string(number) + " (" + engine.COMPort.DeviceName(number) + ")";
}

}  // namespace telvane
