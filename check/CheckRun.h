#pragma once
// The readiness check: what an operator does by hand before an event, done as one guided run
// over the window model's handlers and the engine. Find the units and compare them with the
// expected ones; a test dive to every display, each acknowledgement awaited; optionally an
// award round trip within a time limit; an echo test; then each unit's verdict and the
// line's. Plain C++ on the timer seam, so the tests drive it in virtual time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Timer.h"
#include "engine/MainWindow.h"
#include "link/Frame.h"
#include "reports/CheckResults.h"

namespace telvane {

class MainModel;
class TfrmMTEs;

struct CheckOptions {
  // Ascending judge numbers; empty: the units found are the ones expected (and marked so).
  std::vector<int> Expected;
  int Loops = 40;
  // Nothing: the echo interval the window shows.
  std::optional<int> IntervalMs;
  bool AwardStep = false;
  CheckLimits Limits;
  std::string Event, Venue, Operator;
  // The last check kept; a unit much worse than then gets a warning.
  std::optional<CheckResults> LastCheck;
};

class CheckRun {
 public:
  // Settling: waiting for the line to go quiet before the echo test; Stopping: ended early,
  // waiting for the echo test's grace so its last frames are judged as usual.
  enum class Stage { NotStarted, Scanning, Display, Awards, Settling, Echo, Stopping, Done };
  static constexpr int StepMs = 100;
  // A scan normally ends within seconds; one that goes on is held by a unit that never
  // acknowledges its judge number, and the check goes on without that acknowledgement.
  static constexpr int ScanLimitMs = 20000;
  // After the last frame of the test dive, how long acknowledgements are still awaited.
  static constexpr int DisplayGraceMs = 1000;

  // The window model must have the engine attached and the port open.
  CheckRun(MainModel& window, TfrmMTEs& engine, TimerSource& timers, CheckOptions options);
  ~CheckRun();
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  // Each progress line as it is traced.
  void SetOnProgress(std::function<void(const std::string& line)> progress) {
    onProgress_ = std::move(progress);
  }
  // Fills what the core cannot know (date and time, program version, computer, adapter)
  // when the check starts.
  void SetDescribe(std::function<void(CheckResults&)> describe) { describe_ = std::move(describe); }
  void SetOnFinished(std::function<void()> finished) { onFinished_ = std::move(finished); }

  void Start();
  // Cancel All: what is queued goes, the figures so far are kept and judged.
  void Cancel();
  // Ends the run with this ending (a time limit, an interruption), figures kept; it has
  // finished once a running echo test's grace is over.
  void Stop(CheckResults::End ending);

  // Shows the verdict of a finished check again, in the window's active language.
  void ShowVerdict();

  Stage Now() const { return stage_; }
  bool Finished() const { return stage_ == Stage::Done; }
  const CheckResults& Results() const { return results_; }
  // Judges found whose award has not come in yet, during the award step.
  std::vector<int> AwardsMissing() const;
  // The echo loops sent so far of all.
  int LoopsDone() const;

 private:
  void Step();
  void StepScan();
  void StepDisplay();
  void StepAwards();
  void StartEcho();
  std::vector<int> Found() const;
  // `traced`: also a trace line; a line for every echo loop would flood the trace.
  void Progress(const std::string& line, bool traced = true);
  void Finish(CheckResults::End ending);
  void Gather(CheckResults::End ending);
  std::string Text(const char* key) const;

  MainModel& window_;
  TfrmMTEs& engine_;
  TimerSource& timers_;
  CheckOptions options_;
  std::unique_ptr<Timer> step_;
  std::function<void(const std::string&)> onProgress_;
  std::function<void(CheckResults&)> describe_;
  std::function<void()> onFinished_;
  Stage stage_ = Stage::NotStarted;
  CheckResults::End ending_ = CheckResults::End::Completed;
  std::int64_t stageStartUs_ = 0;
  // The moment the test dive's last frame was seen gone; nothing before.
  std::optional<std::int64_t> displaySentUs_;
  std::vector<int> found_;
  std::array<int, MaxUnits> acksBefore_{};
  std::array<std::optional<bool>, MaxUnits> displayAcked_{};
  AwardColumn awards_{};
  bool echoStarted_ = false;
  bool awardStepRan_ = false;
  std::string lastProgress_;
  CheckResults results_;
};

}  // namespace telvane
