#include "headless/EchoTestRun.h"

#include <algorithm>

#include "common/Text.h"
#include "reports/LinkStatsTable.h"
#include "console/MainModel.h"
#include "headless/ChoosePort.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

// Nobody reads the trace of a headless run: it is emptied now and then so that a long test
// does not keep every line of it.
constexpr std::size_t TraceLinesKept = 1000;
// A terminal's one progress line changes every second; a log gets a line every ten.
constexpr std::int64_t ProgressOnTerminalEveryUs = 1000000;
constexpr std::int64_t ProgressInLogEveryUs = 10000000;

}  // namespace

EchoTestRun::EchoTestRun(MainModel& window, TfrmMTEs& engine, TimerSource& timers,
                         EchoTestOptions options, std::ostream& out, std::ostream& err)
    : window_(window),
      engine_(engine),
      timers_(timers),
      options_(std::move(options)),
      out_(out),
      err_(err),
      step_(timers.CreateTimer(StepMs)) {
  step_->SetOnTimer([this] { Step(); });
  if (!options_.ReportPath.empty()) report_.emplace(options_.ReportPath);
}

void EchoTestRun::Start() {
  startUs_ = timers_.NowUs();
  if (report_) {
    if (auto reason = report_->Prepare()) {
      Finish(Refused, "cannot write the report " + report_->Path() + ": " + *reason, false);
      return;
    }
  }
  if (!OpenPort()) return;
  if (options_.IntervalMs) window_.SetSpinValue("seEchoInterval", *options_.IntervalMs);
  err_ << "Finding the units on " << PortName() << "..." << std::endl;
  stage_ = Stage::Scanning;
  window_.SpTBXFindMTEsClick();
  step_->Start();
}

bool EchoTestRun::OpenPort() {
  const auto refusal = ChoosePort(window_, engine_, options_.Port);
  if (!refusal) return true;
  Finish(Refused, *refusal, false);
  return false;
}

void EchoTestRun::Step() {
  if (stage_ == Stage::Done) return;
  if (window_.mmo1.size() > TraceLinesKept) window_.mmo1Click();
  if (interrupted_ && interrupted_()) {
    Finish(Interrupted, "interrupted: the figures are those measured so far", true);
    return;
  }
  if (!engine_.COMPort.IsOpen()) {
    Finish(Refused, PortName() + " was lost during the run", true);
    return;
  }
  if (timers_.NowUs() - startUs_ > static_cast<std::int64_t>(options_.TimeoutSeconds) * 1000000) {
    Finish(TimedOut,
           "the run took longer than " + std::to_string(options_.TimeoutSeconds) +
               " s: the figures are those measured so far",
           true);
    return;
  }
  if (stage_ == Stage::Scanning) {
    if (engine_.Scanning) return;
    if (LinkStatsRows(engine_).empty()) {
      Finish(NoUnitFound, "no unit answered on " + PortName(), true);
      return;
    }
    StartEchoTest();
    return;
  }
  if (engine_.Stats.State() == LinkStats::Phase::Done) {
    Finish(Verdict(), "", true);
    return;
  }
  ShowProgress();
}

// As the toolbar's Echo Test does, with the loop count of the command line rather than the
// spin edit's: the handler reads the engine's loop count, which nothing changes in between.
void EchoTestRun::StartEchoTest() {
  std::string judges;
  for (const auto& row : LinkStatsRows(engine_))
    judges += (judges.empty() ? "" : ", ") + std::to_string(row.Judge);
  err_ << "Found judges " << judges << "; echo test of " << options_.Loops << " loops at "
       << window_.SpinValue("seEchoInterval") << " ms" << std::endl;
  stage_ = Stage::Testing;
  engine_.Loops = options_.Loops;
  window_.SpTBXEchoClick();
}

// Loops done of all, and the time left by the duration estimate's rule: 1.06 times the
// interval for every frame still to go.
void EchoTestRun::ShowProgress() {
  std::string line;
  if (engine_.EchoRunning) {
    const auto judges = std::max<std::size_t>(engine_.JudgeList.Count(), 1);
    const auto left = static_cast<std::int64_t>(engine_.SendList.Count());
    const std::int64_t loopsLeft =
        (left + static_cast<std::int64_t>(judges) - 1) / static_cast<std::int64_t>(judges);
    const std::int64_t msLeft = left * window_.SpinValue("seEchoInterval") * 106 / 100;
    line = "Echo test: " + std::to_string(options_.Loops - loopsLeft) + " of " +
           std::to_string(options_.Loops) + " loops, about " + HoursMinutesSeconds(msLeft, ":") +
           " left";
  } else {
    line = "Echo test: all " + std::to_string(options_.Loops) +
           " loops sent, waiting a second for late acknowledgements";
  }
  const std::int64_t now = timers_.NowUs();
  const std::int64_t every = oneLine_ ? ProgressOnTerminalEveryUs : ProgressInLogEveryUs;
  const bool waiting = !engine_.EchoRunning;
  if (line == lastProgress_ || (progressOpen_ && !waiting && now - lastProgressUs_ < every)) return;
  // Blanks cover the rest of a longer line before, where the line is rewritten in place.
  const std::string cover(
      lastProgress_.size() > line.size() ? lastProgress_.size() - line.size() : 0, ' ');
  lastProgress_ = line;
  lastProgressUs_ = now;
  progressOpen_ = true;
  if (oneLine_)
    err_ << "\r" << line << cover << std::flush;
  else
    err_ << line << std::endl;
}

std::vector<LinkStatsRow> EchoTestRun::Rows() const {
  std::vector<LinkStatsRow> rows = LinkStatsRows(engine_);
  AddExpectedRows(rows, options_.Expected);
  return rows;
}

int EchoTestRun::Verdict() {
  std::string shortJudges, missing, badCheck;
  int count = 0;
  for (const auto& row : Rows()) {
    if (row.NotFound) {
      missing += (missing.empty() ? "" : ", ") + std::to_string(row.Judge);
      continue;
    }
    // With the units stated, a wrong check character fails the run: the unit garbles what it
    // sends, and its awards could arrive wrong.
    if (!options_.Expected.empty() && row.BadCheck > 0)
      badCheck += (badCheck.empty() ? "" : ", ") + std::to_string(row.Judge);
    const bool enough =
        row.Sent > 0 && static_cast<long long>(row.Replies) * 100 >=
                            static_cast<long long>(options_.MinRepliesPercent) * row.Sent;
    if (enough) continue;
    shortJudges += (shortJudges.empty() ? "" : ", ") + std::to_string(row.Judge);
    ++count;
  }
  if (!missing.empty()) err_ << "Expected judges not found: " << missing << std::endl;
  if (!badCheck.empty()) err_ << "Wrong check characters from judges " << badCheck << std::endl;
  if (count > 0)
    err_ << (count == 1 ? "Judge " : "Judges ") << shortJudges << " answered fewer than "
         << options_.MinRepliesPercent << (count == 1 ? "% of its frames" : "% of their frames")
         << std::endl;
  return count == 0 && missing.empty() && badCheck.empty() ? Passed : SomeUnitsShort;
}

void EchoTestRun::Finish(int status, const std::string& reason, bool measured) {
  if (stage_ == Stage::Done) return;
  stage_ = Stage::Done;
  step_->Stop();
  if (progressOpen_ && oneLine_) err_ << '\n';
  if (!reason.empty()) err_ << "telvane: " << reason << std::endl;
  if (measured) {
    const auto rows = Rows();
    out_ << LinkStatsText(rows, engine_.Stats.Line()) << std::flush;
    if (report_) {
      if (auto failure = report_->Write(LinkStatsCsv(rows))) {
        err_ << "telvane: cannot write the report " << report_->Path() << ": " << *failure
             << std::endl;
        status = Refused;
      }
    }
  } else if (report_) {
    report_->Discard();
  }
  status_ = status;
  if (onFinished_) onFinished_(status);
}

std::string EchoTestRun::PortName() const { return telvane::PortName(engine_, options_.Port); }

}  // namespace telvane
