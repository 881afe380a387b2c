// The link figures as the window shows them: the statistics window's rows and the indicators'
// tool tips.
#include <algorithm>

#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

std::vector<LinkStatsRow> MainModel::LinkRows() const {
  std::vector<LinkStatsRow> rows = LinkStatsRows(Engine());
  if (!Engine().Scanning) AddExpectedRows(rows, expected_);
  return rows;
}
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
  const std::string& verdict = readiness_.Units[static_cast<std::size_t>(unit - 1)];
  std::string checked = verdict.empty() ? "" : "\n" + Text("Check.Band") + ": " + verdict;
  if (ExpectedNotFound(unit)) return Text("Check.NotFound") + checked;
  return Text("colSerial") + ": " + shown(ShownSerial(report.Serial)) + "\n" + Text("colBattery") +
         ": " + shown(report.Battery ? std::to_string(*report.Battery) : "") + "\n" +
         Text("lblLastResponse") + ": " + shown(lastMs ? OneDecimal(lastMs) + " ms" : "") +
         checked;
}

}  // namespace telvane

namespace telvane {

void MainModel::SetExpectedJudges(std::vector<int> judges) {
  expected_ = std::move(judges);
  for (int n = 1; n <= MaxUnits; ++n) Changed(Change::Led, {}, n);
  Changed(Change::LinkStats);
}

bool MainModel::ExpectedNotFound(int unit) const {
  if (std::find(expected_.begin(), expected_.end(), unit) == expected_.end()) return false;
  if (frmMTEs_ && Engine().Scanning) return false;
  return !LEDBatteries.at(static_cast<std::size_t>(unit - 1));
}

void MainModel::ShowReadiness(ReadinessShown shown) {
  readiness_ = std::move(shown);
  Changed(Change::Readiness);
  for (int n = 1; n <= MaxUnits; ++n) Changed(Change::Led, {}, n);
  Changed(Change::LinkStats);
}

}  // namespace telvane
