// The headless echo test on the virtual clock against the simulated units: each way a run can
// end, its exit status, what it prints and the report it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/EchoTestRun.h"
#include "tests/sim/SimBench.h"
#include "tests/support/FileBytes.h"

namespace telvane::testing {
namespace {

using sim::FaultKind;

// Besides the test's name, the folder name carries a hash of the suite name, so a test of the same
// name in another suite gets a different folder. Run does not clear out_ and err_, so tests that
// call it more than once clear them first.
class EchoTestRunTest : public ::testing::Test {
 protected:
  EchoTestRunTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("telvane-echo-run-" + std::string(info->name()) + "-" +
               std::to_string(std::hash<std::string>{}(info->test_suite_name())));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~EchoTestRunTest() override { std::filesystem::remove_all(folder_); }

  // Runs the test against `units` until it has finished (at most `maxTicks` timer ticks).
  int Run(std::vector<sim::UnitConfig> units, EchoTestOptions options, int maxTicks = 100000) {
    run_.reset();  // it holds a timer of the bench's clock
    // A new bench per run gives each run fresh units, a fresh port and a fresh virtual clock.
    bench_ = std::make_unique<SimBench>(Units(std::move(units)));
    run_ = std::make_unique<EchoTestRun>(bench_->window, bench_->engine, bench_->clock, options,
                                         out_, err_);
    run_->SetInterruptCheck([this] { return interruptWhen_ && interruptWhen_(); });
    run_->Start();
    // Each step jumps the virtual clock to its next due event. The loop stops at maxTicks or when
    // nothing is scheduled, and -1 then stands for no status.
    for (int i = 0; i < maxTicks && !run_->Status(); ++i)
      if (!bench_->clock.AdvanceToNext()) break;
    return run_->Status().value_or(-1);
  }
  // Port 3 at an 80 ms interval; an empty report path asks for no report.
  static EchoTestOptions Options(int loops, const std::string& report = "") {
    EchoTestOptions options;
    options.Loops = loops;
    options.Port = 3;
    options.IntervalMs = 80;
    options.ReportPath = report;
    return options;
  }
  std::string ReportPath() const { return (folder_ / "report.csv").string(); }
  static std::string Read(const std::string& path) { return FileBytes(path); }

  std::filesystem::path folder_;
  std::ostringstream out_, err_;
  std::function<bool()> interruptWhen_;
  std::unique_ptr<SimBench> bench_;
  std::unique_ptr<EchoTestRun> run_;
};

TEST_F(EchoTestRunTest, EveryUnitAnsweringPassesWithTheTableAndTheReport) {
  EXPECT_EQ(Run(sim::DefaultUnits(3), Options(5, ReportPath())), EchoTestRun::Passed);
  // With all three units answering, each of the 5 loops gets a reply. The report and standard
  // output must be exactly the CSV and the text table built from the same rows.
  const auto rows = LinkStatsRows(bench_->engine);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_EQ(row.Replies, 5);
  EXPECT_EQ(Read(ReportPath()), LinkStatsCsv(rows));
  EXPECT_EQ(out_.str(), LinkStatsText(rows, bench_->engine.Stats.Line()));
  // The engine's echo timer takes its interval from the options.
  EXPECT_EQ(bench_->engine.EchoTimer->Interval(), 80);
  // Progress and notices go to standard error, which keeps standard output for the table alone.
  const std::string progress = err_.str();
  EXPECT_NE(progress.find("Found judges 1, 2, 3; echo test of 5 loops at 80 ms"), std::string::npos)
      << progress;
  EXPECT_NE(progress.find("Echo test: 0 of 5 loops, about 0:00:01 left"), std::string::npos)
      << progress;
  EXPECT_NE(progress.find("waiting a second for late acknowledgements"), std::string::npos);
}

TEST_F(EchoTestRunTest, UnitsBelowTheShareOfRepliesFailTheRun) {
  struct Case {
    int minReplies;
    int status;
  };
  // Unit 2 drops a quarter of its acknowledgements, so 6 of 8 loops are answered, which is 75
  // percent. A minimum of 76 therefore fails and 75 passes, so the bound is inclusive.
  for (const Case c : {Case{100, EchoTestRun::SomeUnitsShort},
                       Case{76, EchoTestRun::SomeUnitsShort}, Case{75, EchoTestRun::Passed}}) {
    SCOPED_TRACE(c.minReplies);
    auto units = sim::DefaultUnits(3);
    units[1].fault = {FaultKind::DropsAcks, 0.25, 0};
    EchoTestOptions options = Options(8);
    options.MinRepliesPercent = c.minReplies;
    out_.str("");
    err_.str("");
    EXPECT_EQ(Run(units, options), c.status);
    EXPECT_EQ(bench_->engine.Stats.Unit(2).LostPercent(), 25.0);
    // A failing run names the short unit on standard error.
    if (c.status == EchoTestRun::SomeUnitsShort) {
      EXPECT_NE(err_.str().find("Judge 2 answered fewer than"), std::string::npos) << err_.str();
    }
  }
}

TEST_F(EchoTestRunTest, NoUnitAnsweringEndsWithItsOwnStatusAndAnEmptyReport) {
  auto units = sim::DefaultUnits(2);
  for (auto& unit : units) unit.fault = {FaultKind::Silent, 0.0, 0};
  // With no unit answering, the report still exists and holds only the header line; the error
  // gives port 3 with its device name mem3.
  EXPECT_EQ(Run(units, Options(5, ReportPath())), EchoTestRun::NoUnitFound);
  EXPECT_EQ(Read(ReportPath()), std::string(LinkStatsCsvHeader) + "\n");
  EXPECT_NE(err_.str().find("telvane: no unit answered on port 3 (mem3)"), std::string::npos)
      << err_.str();
}

// A unit that never acknowledges its judge number keeps the scan going for ever.
TEST_F(EchoTestRunTest, ARunLongerThanItsTimeoutEndsWithWhatWasMeasured) {
  // Judge 2 never acknowledges its number, so only the 30 s timeout ends the run. The clock stops
  // within two of the run's steps past 30000 ms, and the report holds the rows measured so far for
  // both units.
  auto units = sim::DefaultUnits(2);
  units[1].fault = {FaultKind::NeverAcks, 0.0, 0};
  EchoTestOptions options = Options(5, ReportPath());
  options.TimeoutSeconds = 30;
  EXPECT_EQ(Run(units, options), EchoTestRun::TimedOut);
  EXPECT_GE(bench_->clock.Now(), 30000);
  EXPECT_LT(bench_->clock.Now(), 30000 + 2 * EchoTestRun::StepMs);
  EXPECT_NE(err_.str().find("the run took longer than 30 s"), std::string::npos) << err_.str();
  EXPECT_EQ(Read(ReportPath()), LinkStatsCsv(LinkStatsRows(bench_->engine)));
  EXPECT_EQ(LinkStatsRows(bench_->engine).size(), 2u);
}

TEST_F(EchoTestRunTest, InterruptEndsTheRunWithTheFiguresSoFar) {
  // The interrupt is raised once unit 1 has 3 replies, well before its 100 loops are done.
  interruptWhen_ = [this] { return bench_ && bench_->engine.Stats.Unit(1).Replies >= 3; };
  EXPECT_EQ(Run(sim::DefaultUnits(2), Options(100, ReportPath())), EchoTestRun::Interrupted);
  const auto rows = LinkStatsRows(bench_->engine);
  EXPECT_GE(rows[0].Replies, 3);
  EXPECT_LT(rows[0].Sent, 100);
  EXPECT_EQ(Read(ReportPath()), LinkStatsCsv(rows));
}

TEST_F(EchoTestRunTest, APortThatCannotBeOpenedIsRefusedAndLeavesNoReport) {
  // Port 7 cannot be opened on the bench. The refusal must be the exact one-line error, nothing
  // may reach standard output, the report path tried beforehand must be removed, and no scan may
  // be left running.
  EchoTestOptions options = Options(5, ReportPath());
  options.Port = 7;
  EXPECT_EQ(Run(sim::DefaultUnits(1), options), EchoTestRun::Refused);
  EXPECT_EQ(err_.str(),
            "telvane: cannot open port 7 (mem7): no such device\n");
  EXPECT_EQ(out_.str(), "");
  EXPECT_FALSE(std::filesystem::exists(ReportPath())) << "the report made to try the path is gone";
  EXPECT_FALSE(bench_->engine.Scanning);
}

TEST_F(EchoTestRunTest, AReportThatCannotBeWrittenIsRefusedBeforeTheRun) {
  // The report's folder does not exist, so the report cannot be written. The refusal comes before
  // any scan and before any byte goes to the port, and the message starts with the path, followed
  // by the system's reason.
  const std::string path = (folder_ / "missing" / "report.csv").string();
  EXPECT_EQ(Run(sim::DefaultUnits(1), Options(5, path)), EchoTestRun::Refused);
  EXPECT_EQ(err_.str().rfind("telvane: cannot write the report " + path + ": ", 0), 0u)
      << err_.str();
  EXPECT_FALSE(bench_->engine.Scanning) << "no scan was started";
  EXPECT_EQ(bench_->port.writes.size(), 0u);
}

// With the units stated, a missing one is a row of its own and fails the run, and so does any
// wrong check character, however many replies came.
TEST_F(EchoTestRunTest, ExpectedUnitsMissingOrGarblingFailTheRun) {
  struct Case {
    const char* name;
    std::vector<int> expected;
    bool garbles;
    int status;
    const char* note;
  };
  // In the garbling case, judge 2 (units[1]) sends wrong check characters. In the missing case,
  // judge 5 is expected but is not among the two simulated units.
  for (const Case& c : {Case{"all there", {1, 2}, false, EchoTestRun::Passed, nullptr},
                        Case{"one missing", {1, 2, 5}, false, EchoTestRun::SomeUnitsShort,
                             "Expected judges not found: 5"},
                        Case{"one garbling", {1, 2}, true, EchoTestRun::SomeUnitsShort,
                             "Wrong check characters from judges 2"}}) {
    SCOPED_TRACE(c.name);
    auto units = sim::DefaultUnits(2);
    if (c.garbles) units[1].fault = {FaultKind::BadCheck, 0.0, 0};
    EchoTestOptions options = Options(4, ReportPath());
    options.Expected = c.expected;
    out_.str("");
    err_.str("");
    EXPECT_EQ(Run(units, options), c.status) << err_.str();
    if (c.note) {
      EXPECT_NE(err_.str().find(c.note), std::string::npos) << err_.str();
    }
    const std::string csv = Read(ReportPath());
    // A missing judge gets a CSV row with its number and zero counts, and a "not found" note in
    // the printed table, and both appear only when judge 5 is expected.
    EXPECT_EQ(csv.find("5,,,0,0,,,,,,0,0,0\n") != std::string::npos, c.expected.size() == 3) << csv;
    EXPECT_EQ(out_.str().find("not found") != std::string::npos, c.expected.size() == 3) << out_.str();
  }
}

// The window's loop edit starts at 10; the command line may run fewer.
TEST_F(EchoTestRunTest, FewerLoopsThanTheWindowOffers) {
  // With one loop, each unit's Sent count is exactly 1.
  EXPECT_EQ(Run(sim::DefaultUnits(2), Options(1)), EchoTestRun::Passed);
  EXPECT_EQ(bench_->engine.Stats.Unit(1).Sent, 1);
  EXPECT_EQ(bench_->engine.Stats.Unit(2).Sent, 1);
}

}  // namespace
}  // namespace telvane::testing
