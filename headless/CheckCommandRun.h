#pragma once
// The headless readiness check: opens the port through the port selector's handler, runs the
// check (check/CheckRun) to its end, prints each unit's figures and verdict and the line's
// verdict, and writes the files asked for. Progress goes to the error stream, the table to the
// output stream. Plain C++ on the timer seam, so the tests drive it in virtual time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "check/CheckRun.h"
#include "common/Timer.h"
#include "headless/CheckCommandOptions.h"
#include "reports/ReportFile.h"

namespace telvane {

class MainModel;
class TfrmMTEs;

class CheckCommandRun {
 public:
  // Exit statuses.
  static constexpr int Ready = 0;
  static constexpr int Refused = 2;  // an option is wrong, the port or a file cannot be opened
  static constexpr int NotReady = 3;
  static constexpr int NoUnitFound = 4;
  static constexpr int TimedOut = 5;
  static constexpr int Interrupted = 130;
  static constexpr int StepMs = 100;

  // The window model must have the engine attached, and the engine must have been created.
  // `limits` come from the settings file.
  CheckCommandRun(MainModel& window, TfrmMTEs& engine, TimerSource& timers,
                  CheckCommandOptions options, CheckLimits limits, std::ostream& out,
                  std::ostream& err);
  ~CheckCommandRun();
  CheckCommandRun(const CheckCommandRun&) = delete;
  CheckCommandRun& operator=(const CheckCommandRun&) = delete;

  void SetInterruptCheck(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }
  void SetOnFinished(std::function<void(int status)> finished) { onFinished_ = std::move(finished); }
  // Writes the PDF report; the system's reason on failure. Without it --report is refused.
  void SetPdfWriter(std::function<std::string(const CheckResults&, const std::string&)> writer) {
    pdfWriter_ = std::move(writer);
  }
  // The history folder: the last check there is compared with, this one kept there.
  void SetHistoryFolder(std::string folder) { historyFolder_ = std::move(folder); }
  // Fills what the core cannot know (date and time, version, computer).
  void SetDescribe(std::function<void(CheckResults&)> describe) { describe_ = std::move(describe); }

  void Start();
  std::optional<int> Status() const { return status_; }
  // The results once the check has run; nothing when it could not start.
  const CheckResults* Results() const { return check_ && check_->Finished() ? &check_->Results() : nullptr; }

 private:
  bool PrepareFiles();
  bool OpenPort();
  void Step();
  void Finished();
  int StatusOf(const CheckResults& results) const;
  void Print(const CheckResults& results);
  bool WriteFiles(const CheckResults& results);
  void End(int status, const std::string& reason);

  MainModel& window_;
  TfrmMTEs& engine_;
  TimerSource& timers_;
  CheckCommandOptions options_;
  CheckLimits limits_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Timer> step_;
  std::unique_ptr<CheckRun> check_;
  std::vector<ReportFile> files_;
  std::function<bool()> interrupted_;
  std::function<void(int)> onFinished_;
  std::function<std::string(const CheckResults&, const std::string&)> pdfWriter_;
  std::function<void(CheckResults&)> describe_;
  std::string historyFolder_;
  std::int64_t startUs_ = 0;
  std::optional<int> pendingStatus_;
  std::optional<int> status_;
};

}  // namespace telvane
