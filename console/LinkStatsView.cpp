// The link figures as the window shows them: the statistics window's rows and the indicators'
// tool tips.
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

std::vector<LinkStatsRow> MainModel::LinkRows() const { return LinkStatsRows(Engine()); }
LineFigures MainModel::LinkLine() const { return Engine().Stats.Line(); }
LinkStats::Phase MainModel::LinkPhase() const { return Engine().Stats.State(); }
std::string MainModel::LinkCsv() const { return LinkStatsCsv(LinkRows()); }

// What the adapter adds to the figures: how many of its echoes were taken off, and its latency
// timer's share of every response time. Empty for an adapter that adds neither.
std::string MainModel::LinkAdapterNote() const {
  const TfrmMTEs& engine = Engine();
  std::string note;
  if (const auto echoes = engine.AdapterEcho.EchoedWrites(); echoes > 0)
    note = Text("lblLineEcho") + ": " + std::to_string(echoes);
  if (std::string latency = engine.COMPort.LatencyNote(); !latency.empty())
    note += (note.empty() ? "" : "\n") + latency;
  return note;
}

std::string MainModel::LedToolTip(int unit) const {
  const UnitReport& report = Engine().Stats.Report(unit);
  std::optional<double> lastMs;
  if (report.LastRttUs) lastMs = static_cast<double>(*report.LastRttUs) / 1000.0;
  auto shown = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  return Text("colSerial") + ": " + shown(ShownSerial(report.Serial)) + "\n" + Text("colBattery") +
         ": " + shown(report.Battery ? std::to_string(*report.Battery) : "") + "\n" +
         Text("lblLastResponse") + ": " + shown(lastMs ? OneDecimal(lastMs) + " ms" : "");
}

}  // namespace telvane
