#include "headless/CheckCommandRun.h"

#include <algorithm>

#include "check/Verdicts.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "headless/ChoosePort.h"
#include "reports/CheckCsv.h"
#include "reports/CheckHistory.h"
#include "reports/CheckJson.h"
#include "reports/LinkStatsTable.h"

namespace telvane {

CheckCommandRun::CheckCommandRun(MainModel& window, TfrmMTEs& engine, TimerSource& timers,
                                 CheckCommandOptions options, CheckLimits limits,
                                 std::ostream& out, std::ostream& err)
    : window_(window),
      engine_(engine),
      timers_(timers),
      options_(std::move(options)),
      limits_(limits),
      out_(out),
      err_(err),
      step_(timers.CreateTimer(StepMs)) {
  step_->SetOnTimer([this] { Step(); });
  // The files are tried before the check, so one that cannot be written is refused at once.
  for (const std::string* path : {&options_.PdfPath, &options_.CsvPath, &options_.JsonPath})
    if (!path->empty()) files_.emplace_back(*path);
}

CheckCommandRun::~CheckCommandRun() { step_->Stop(); }

void CheckCommandRun::Start() {
  startUs_ = timers_.NowUs();
  if (!options_.PdfPath.empty() && !pdfWriter_) {
    End(Refused, "--report: this program cannot write PDF files");
    return;
  }
  if (!PrepareFiles() || !OpenPort()) return;
  CheckOptions check;
  check.Expected = options_.Expected;
  check.Loops = options_.Loops;
  check.IntervalMs = options_.IntervalMs;
  check.AwardStep = options_.AwardSeconds.has_value();
  check.Limits = limits_;
  if (options_.AwardSeconds) check.Limits.AwardSeconds = *options_.AwardSeconds;
  check.Operator = options_.Operator;
  check.Event = options_.Event;
  if (!historyFolder_.empty()) check.LastCheck = LastCheck(historyFolder_);
  check_ = std::make_unique<CheckRun>(window_, engine_, timers_, std::move(check));
  check_->SetOnProgress([this](const std::string& line) { err_ << line << std::endl; });
  check_->SetDescribe(describe_);
  check_->SetOnFinished([this] { Finished(); });
  check_->Start();
  step_->Start();
}

bool CheckCommandRun::PrepareFiles() {
  for (ReportFile& file : files_) {
    if (auto reason = file.Prepare()) {
      for (ReportFile& other : files_) other.Discard();
      End(Refused, "cannot write " + file.Path() + ": " + *reason);
      return false;
    }
  }
  return true;
}

bool CheckCommandRun::OpenPort() {
  const auto refusal = ChoosePort(window_, engine_, options_.Port);
  if (!refusal) return true;
  for (ReportFile& file : files_) file.Discard();
  End(Refused, *refusal);
  return false;
}

void CheckCommandRun::Step() {
  if (status_ || !check_ || check_->Finished()) return;
  if (window_.mmo1.size() > 1000) window_.mmo1Click();
  if (interrupted_ && interrupted_()) {
    err_ << "telvane: interrupted: the figures are those measured so far" << std::endl;
    pendingStatus_ = Interrupted;
    check_->Stop(CheckResults::End::Cancelled);
    return;
  }
  if (!pendingStatus_ &&
      timers_.NowUs() - startUs_ > static_cast<std::int64_t>(options_.TimeoutSeconds) * 1000000) {
    err_ << "telvane: the check took longer than " << options_.TimeoutSeconds
         << " s: the figures are those measured so far" << std::endl;
    pendingStatus_ = TimedOut;
    check_->Stop(CheckResults::End::TimedOut);
  }
}

void CheckCommandRun::Finished() {
  const CheckResults& results = check_->Results();
  Print(results);
  int status = pendingStatus_.value_or(StatusOf(results));
  if (!WriteFiles(results)) status = Refused;
  if (!historyFolder_.empty()) {
    if (const std::string reason = KeepCheck(historyFolder_, results); !reason.empty())
      err_ << "telvane: the check could not be kept in " << historyFolder_ << ": " << reason << std::endl;
  }
  End(status, "");
}

int CheckCommandRun::StatusOf(const CheckResults& results) const {
  const bool anyFound = std::any_of(results.Units.begin(), results.Units.end(),
                                    [](const CheckedUnit& u) { return u.Found; });
  if (!anyFound && results.Ending == CheckResults::End::Completed) return NoUnitFound;
  return results.LineVerdict == Verdict::NotReady ? NotReady : Ready;
}

void CheckCommandRun::Print(const CheckResults& results) {
  std::vector<LinkStatsRow> rows;
  for (const CheckedUnit& unit : results.Units) rows.push_back(unit.Link);
  out_ << LinkStatsText(rows, results.Line);
  for (const CheckedUnit& unit : results.Units)
    out_ << "judge " << unit.Link.Judge << ": " << UnitVerdictText(unit, window_.siLangRT1) << '\n';
  out_ << LineVerdictText(results, window_.siLangRT1) << std::endl;
}

bool CheckCommandRun::WriteFiles(const CheckResults& results) {
  bool written = true;
  for (ReportFile& file : files_) {
    std::string failure;
    if (file.Path() == options_.PdfPath) {
      // The PDF is written beside its name and renamed over the empty file prepared.
      failure = pdfWriter_(results, file.Path());
    } else {
      const std::string text =
          file.Path() == options_.CsvPath ? CheckResultsCsv(results) : CheckResultsJson(results);
      failure = file.Write(text).value_or("");
    }
    if (failure.empty()) continue;
    err_ << "telvane: cannot write " << file.Path() << ": " << failure << std::endl;
    written = false;
  }
  return written;
}

void CheckCommandRun::End(int status, const std::string& reason) {
  if (status_) return;
  step_->Stop();
  if (!reason.empty()) err_ << "telvane: " << reason << std::endl;
  status_ = status;
  if (onFinished_) onFinished_(status);
}

}  // namespace telvane
