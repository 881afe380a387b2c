#pragma once
// The headless echo test: what an operator would do in the window, done by the program on its
// own. It opens the port through the port selector's handler, runs Find MTEs to its end, runs
// the echo test with the given loops through the toolbar's handler, waits out the grace for
// late acknowledgements and then prints each unit's figures and writes the report. The same
// window model, engine and operations run underneath; only the clicks are the program's.
// Progress goes to the error stream, the table to the output stream. Plain C++ on the timer
// seam, so the tests drive it in virtual time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Timer.h"
#include "headless/EchoTestOptions.h"
#include "reports/LinkStatsTable.h"
#include "reports/ReportFile.h"

namespace telvane {

class MainModel;
class TfrmMTEs;

class EchoTestRun {
 public:
  // Exit statuses.
  static constexpr int Passed = 0;
  static constexpr int Refused = 2;  // an option is wrong, or the port cannot be opened
  static constexpr int SomeUnitsShort = 3;
  static constexpr int NoUnitFound = 4;
  static constexpr int TimedOut = 5;
  static constexpr int Interrupted = 130;
  static constexpr int StepMs = 100;

  // The window model must have the engine attached, and the engine must have been created.
  EchoTestRun(MainModel& window, TfrmMTEs& engine, TimerSource& timers, EchoTestOptions options,
              std::ostream& out, std::ostream& err);
  EchoTestRun(const EchoTestRun&) = delete;
  EchoTestRun& operator=(const EchoTestRun&) = delete;

  // Asked at every step; true ends the run as Ctrl-C does.
  void SetInterruptCheck(std::function<bool()> interrupted) {
    interrupted_ = std::move(interrupted);
  }
  // On a terminal the progress line is rewritten in place; elsewhere each is a line of its own.
  void SetProgressOnOneLine(bool oneLine) { oneLine_ = oneLine; }
  void SetOnFinished(std::function<void(int status)> finished) {
    onFinished_ = std::move(finished);
  }

  // Opens the port and starts the scan; the timers do the rest. A run that cannot start has
  // finished when this returns.
  void Start();
  // The exit status once the run has finished.
  std::optional<int> Status() const { return status_; }

 private:
  enum class Stage { NotStarted, Scanning, Testing, Done };

  bool OpenPort();
  void Step();
  void StartEchoTest();
  void ShowProgress();
  // The figures' rows with a "not found" row for each expected judge without one.
  std::vector<LinkStatsRow> Rows() const;
  int Verdict();
  void Finish(int status, const std::string& reason, bool measured);
  std::string PortName() const;

  MainModel& window_;
  TfrmMTEs& engine_;
  TimerSource& timers_;
  EchoTestOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Timer> step_;
  std::optional<ReportFile> report_;
  std::function<bool()> interrupted_;
  std::function<void(int)> onFinished_;
  bool oneLine_ = false;
  Stage stage_ = Stage::NotStarted;
  std::int64_t startUs_ = 0;
  std::int64_t lastProgressUs_ = 0;
  std::string lastProgress_;
  bool progressOpen_ = false;
  std::optional<int> status_;
};

}  // namespace telvane
