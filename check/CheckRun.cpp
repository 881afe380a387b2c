#include "check/CheckRun.h"

#include <algorithm>
#include <cstdlib>

#include "check/Verdicts.h"
#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "reports/CheckHistory.h"
#include "reports/LinkStatsTable.h"
#include "reports/VerdictTexts.h"

namespace telvane {

namespace {

std::size_t Index(int judge) { return static_cast<std::size_t>(judge - 1); }

}  // namespace

CheckRun::CheckRun(MainModel& window, TfrmMTEs& engine, TimerSource& timers, CheckOptions options)
    : window_(window),
      engine_(engine),
      timers_(timers),
      options_(std::move(options)),
      step_(timers.CreateTimer(StepMs)) {
  step_->SetOnTimer([this] { Step(); });
}

CheckRun::~CheckRun() { step_->Stop(); }

void CheckRun::Start() {
  if (window_.PortItemIndex >= 0 && window_.PortItemIndex < static_cast<int>(window_.PortItems.size())) {
    const PortItem& item = window_.PortItems[static_cast<std::size_t>(window_.PortItemIndex)];
    results_.PortNumber = std::atoi(item.Number.c_str());
    results_.Device = item.Device;
  }
  results_.LatencyNote = engine_.COMPort.LatencyNote();
  if (describe_) describe_(results_);
  if (options_.IntervalMs) window_.SetSpinValue("seEchoInterval", *options_.IntervalMs);
  window_.SetExpectedJudges(options_.Expected);
  window_.TraceBanner(Text("Check.Started"));
  stage_ = Stage::Scanning;
  stageStartUs_ = timers_.NowUs();
  Progress(Text("Check.StepScan"));
  window_.SpTBXFindMTEsClick();
  step_->Start();
}

void CheckRun::Cancel() { Stop(CheckResults::End::Cancelled); }

void CheckRun::Stop(CheckResults::End ending) {
  if (stage_ == Stage::Done || stage_ == Stage::NotStarted || stage_ == Stage::Stopping) return;
  // As Cancel All does: an echo test running ends at its next tick with nothing left to send,
  // and its last frames get the usual grace, so they are not counted lost.
  engine_.CancelAll();
  ending_ = ending;
  stage_ = Stage::Stopping;
  Step();
}

void CheckRun::Step() {
  if (stage_ == Stage::Done) return;
  if (!engine_.COMPort.IsOpen() && stage_ != Stage::Stopping) {
    ending_ = CheckResults::End::LineLost;
    stage_ = Stage::Stopping;
  }
  switch (stage_) {
    case Stage::Scanning: StepScan(); return;
    case Stage::Display: StepDisplay(); return;
    case Stage::Awards: StepAwards(); return;
    case Stage::Settling: StartEcho(); return;
    case Stage::Stopping:
      if (!echoStarted_ || engine_.Stats.State() == LinkStats::Phase::Done) Finish(ending_);
      return;
    case Stage::Echo:
      if (engine_.Stats.State() == LinkStats::Phase::Done) {
        Finish(CheckResults::End::Completed);
        return;
      }
      Progress(Filled(Filled(Text("Check.StepEcho"), "{a}", std::to_string(LoopsDone())), "{b}",
                        std::to_string(options_.Loops)),
               LoopsDone() % 10 == 0);
      return;
    case Stage::NotStarted:
    case Stage::Done: return;
  }
}

void CheckRun::StepScan() {
  if (engine_.Scanning) {
    // The scan's end comes at the next idle tick, with the judge-number frames dropped.
    if (timers_.NowUs() - stageStartUs_ > static_cast<std::int64_t>(ScanLimitMs) * 1000)
      engine_.CancelAll();
    return;
  }
  found_ = Found();
  if (found_.empty()) {
    Finish(CheckResults::End::Completed);
    return;
  }
  for (int judge : found_) acksBefore_[Index(judge)] = engine_.Stats.Report(judge).Acks;
  stage_ = Stage::Display;
  stageStartUs_ = timers_.NowUs();
  Progress(Text("Check.StepDisplay"));
  window_.SpTBXNextDiveClick();
}

void CheckRun::StepDisplay() {
  const std::int64_t now = timers_.NowUs();
  auto acked = [this](int judge) {
    return engine_.Stats.Report(judge).Acks - acksBefore_[Index(judge)] >= TfrmMTEs::DiveFrames;
  };
  if (!displaySentUs_ && engine_.SendList.Empty()) displaySentUs_ = now;
  const bool all = std::all_of(found_.begin(), found_.end(), acked);
  if (!all && !(displaySentUs_ && now - *displaySentUs_ >= DisplayGraceMs * 1000LL)) return;
  for (int judge : found_) displayAcked_[Index(judge)] = acked(judge);
  if (!options_.AwardStep) {
    StartEcho();
    return;
  }
  awardStepRan_ = true;
  stage_ = Stage::Awards;
  stageStartUs_ = now;
  window_.btnPollClick();
  StepAwards();
}

void CheckRun::StepAwards() {
  awards_ = window_.Awards();
  std::string waiting;
  for (int judge : AwardsMissing())
    waiting += (waiting.empty() ? "" : ", ") + Filled(Text("Check.JudgeN"), "{n}", std::to_string(judge));
  Progress(Filled(Text("Check.StepAwards"), "{j}", waiting));
  const bool writtenBack =
      !engine_.PollingAwards && !engine_.DisplayingAwards && engine_.SendList.Empty();
  const bool overTime = timers_.NowUs() - stageStartUs_ >
                        static_cast<std::int64_t>(options_.Limits.AwardSeconds) * 1000000;
  if (!writtenBack && !overTime) return;
  if (!writtenBack) engine_.CancelAll();
  StartEcho();
}

// The scan timer takes frames from SendList too: started while it still ticks (the last frame
// of the dive or the awards' write-back just sent), the echo test would have its frames sent by
// both timers, two at a time, and count the first one's acknowledgement lost and then late.
void CheckRun::StartEcho() {
  if (engine_.ScanTimer->Running()) {
    stage_ = Stage::Settling;
    return;
  }
  stage_ = Stage::Echo;
  stageStartUs_ = timers_.NowUs();
  echoStarted_ = true;
  engine_.Loops = options_.Loops;
  window_.SpTBXEchoClick();
  Progress(Filled(Filled(Text("Check.StepEcho"), "{a}", "0"), "{b}", std::to_string(options_.Loops)));
}

std::vector<int> CheckRun::AwardsMissing() const {
  std::vector<int> missing;
  for (int judge : found_)
    if (awards_[Index(judge)].empty()) missing.push_back(judge);
  return missing;
}

int CheckRun::LoopsDone() const {
  if (!echoStarted_) return 0;
  int done = 0;
  for (int judge : found_) done = std::max(done, engine_.Stats.Unit(judge).Sent);
  return done;
}

std::vector<int> CheckRun::Found() const {
  std::vector<int> judges;
  for (const LinkStatsRow& row : LinkStatsRows(engine_)) judges.push_back(row.Judge);
  return judges;
}

void CheckRun::Progress(const std::string& line, bool traced) {
  if (line == lastProgress_) return;
  lastProgress_ = line;
  if (traced) window_.Trace(line);
  ReadinessShown shown;
  shown.Band = line;
  shown.Running = true;
  window_.ShowReadiness(std::move(shown));
  if (onProgress_) onProgress_(line);
}

void CheckRun::Finish(CheckResults::End ending) {
  if (stage_ == Stage::Done) return;
  stage_ = Stage::Done;
  step_->Stop();
  Gather(ending);
  JudgeUnits(results_);
  if (options_.LastCheck) MarkWorseThanLast(results_, *options_.LastCheck);
  ShowVerdict();
  const std::string& band = window_.Readiness().Band;
  window_.TraceBanner(band);
  if (onProgress_) onProgress_(band);
  if (onFinished_) onFinished_();
}

void CheckRun::ShowVerdict() {
  if (stage_ != Stage::Done) return;
  const Translator& words = window_.siLangRT1;
  ReadinessShown shown;
  shown.Band = LineVerdictText(results_, words);
  shown.Line = results_.LineVerdict;
  for (const CheckedUnit& unit : results_.Units)
    shown.Units[Index(unit.Link.Judge)] = UnitVerdictText(unit, words);
  window_.ShowReadiness(std::move(shown));
}

void CheckRun::Gather(CheckResults::End ending) {
  // Who and where were described at the start; the rest is gathered now.
  results_.Event = options_.Event;
  results_.Venue = options_.Venue;
  results_.Operator = options_.Operator;
  results_.Limits = options_.Limits;
  results_.EchoLoops = options_.Loops;
  results_.EchoIntervalMs = window_.SpinValue("seEchoInterval");
  results_.Ending = ending;
  if (echoStarted_) results_.Line = engine_.Stats.Line();
  std::vector<LinkStatsRow> rows = LinkStatsRows(engine_);
  AddExpectedRows(rows, options_.Expected);
  for (LinkStatsRow& row : rows) {
    CheckedUnit unit;
    // Figures of an echo test before this check are not this check's.
    if (!echoStarted_) {
      LinkStatsRow blank;
      blank.Judge = row.Judge;
      blank.Serial = row.Serial;
      blank.Battery = row.Battery;
      blank.NotFound = row.NotFound;
      row = blank;
    }
    const int judge = row.Judge;
    // Without a list stated, the units found are the ones expected.
    unit.Expected = options_.Expected.empty()
                        ? !row.NotFound
                        : std::find(options_.Expected.begin(), options_.Expected.end(), judge) !=
                              options_.Expected.end();
    unit.Found = !row.NotFound;
    unit.Link = std::move(row);
    if (unit.Found) {
      unit.DisplayAcked = displayAcked_[Index(judge)];
      unit.AwardStepRan = awardStepRan_;
      // The award column shows the six characters the unit sent: "   7.5".
      if (const std::string award = Trim(awards_[Index(judge)]); !award.empty()) unit.Award = award;
    }
    results_.Units.push_back(std::move(unit));
  }
}

std::string CheckRun::Text(const char* key) const { return window_.siLangRT1.Text(key); }

}  // namespace telvane
