#pragma once
// What the engine needs of the main window: the one way the engine reaches it. The window
// model `MainModel` (console/) implements it; the Qt window `TfrmMain` (console/qt/) renders
// that model. Labels are found by their fixed composed names: "Awd" + unit number,
// "lblWrite"/"lblRead" + unit character, "lblTime". Texts are UTF-8.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "link/Frame.h"

namespace telvane {

enum class Cursor { Normal, Wait };

// An item of the port selector "rgCOMPorts": the port number as shown, and the device it
// stands for ("/dev/ttyUSB0", "COM5"), which tells the operator which adapter it is, and all
// the system tells of it in one line (stable name, maker, USB identity, state).
struct PortItem {
  std::string Number;
  std::string Device;
  std::string About;
  bool operator==(const PortItem&) const = default;
};

// The award column: the texts of "Awd1" to "Awd11", judge n at index n - 1.
using AwardColumn = std::array<std::string, MaxUnits>;

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  // Indicator of the unit whose character is the first of `unitChar`, coloured by battery level.
  virtual void SetLED(std::string_view unitChar, int battery) = 0;
  virtual void ResetLEDs() = 0;
  virtual void ClearAwards() = 0;
  virtual void ClearEchoTestResults() = 0;
  // Command enabling from the port state and the number of registered units.
  virtual void SetMenu() = 0;
  // Shows the award beside the judge whose unit address ("03", "0B") it came from.
  virtual void DisplayAward(std::string_view award, std::string_view unitAddress) = 0;
  virtual AwardColumn Awards() const = 0;
  // The echo test's count of frames sent to, or acknowledged by, the unit with this
  // character, as the link figures hold it: the window's Sends and Replies and the link
  // statistics are one count.
  virtual void EchoWrite(char unitChar, int sends) = 0;
  virtual void EchoRead(char unitChar, int replies) = 0;
  // The link figures, or what a unit last reported, changed (engine/LinkStats.h).
  virtual void LinkStatsChanged() = 0;

  virtual void SetLabel(std::string_view name, std::string_view text) = 0;
  virtual std::string Label(std::string_view name) const = 0;
  // The value a spin edit holds now ("seLoops", "seEchoInterval", ...).
  virtual int SpinValue(std::string_view name) const = 0;
  virtual int EchoInterval() const = 0;
  // The locale's time separator, for the echo-test duration.
  virtual std::string TimeSeparator() const = 0;
  virtual void SetPortItems(const std::vector<PortItem>& items) = 0;

  // Appends one line to the trace; an empty line is a separator.
  virtual void Trace(std::string_view line) = 0;
  // A trace line that stands for a whole frame written or a packet received: the window may
  // keep the bytes with the line, for its byte view and its filter.
  virtual void TraceFrame(std::string_view line, std::string_view /*frame*/) { Trace(line); }
  // The lines between two separators: how the start and the end of each phase stand out.
  template <typename... Lines>
  void TraceBanner(const Lines&... lines) {
    Trace("");
    (Trace(lines), ...);
    Trace("");
  }
  virtual void SetCursor(Cursor cursor) = 0;
  // The general error report: failures no handler catches reach the operator here, without
  // blocking the line.
  virtual void ReportError(std::string_view text) = 0;
};

}  // namespace telvane
