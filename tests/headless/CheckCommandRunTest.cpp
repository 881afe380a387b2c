// The headless readiness check on the virtual clock against the simulated units: each exit
// status, what it prints and the files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/CheckCommandRun.h"
#include "reports/CheckCsv.h"
#include "reports/CheckJson.h"
#include "tests/sim/SimBench.h"
#include "tests/support/FileBytes.h"

namespace telvane::testing {
namespace {

using sim::FaultKind;

// Each test gets its own temporary folder and a fresh bench for every call to Run, so file checks
// and port writes never carry over from an earlier run.
class CheckCommandRunTest : public ::testing::Test {
 protected:
  // folder_ is set by its member initializer before this body runs, and anything left over from an
  // earlier run of the same test is cleared first.
  CheckCommandRunTest() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~CheckCommandRunTest() override { std::filesystem::remove_all(folder_); }

  // run_ is destroyed before bench_ is replaced because it was built over that bench's window,
  // engine and clock. Both streams are emptied so each call's text stands alone. The virtual clock
  // then jumps to its next due event until the run reports a status. It stops after at most 400000
  // steps, or sooner if nothing is scheduled, and -1 means the run never finished.
  int Run(std::vector<sim::UnitConfig> units, CheckCommandOptions options) {
    run_.reset();
    bench_ = std::make_unique<SimBench>(Units(std::move(units)));
    out_.str("");
    err_.str("");
    run_ = std::make_unique<CheckCommandRun>(bench_->window, bench_->engine, bench_->clock,
                                             options, CheckLimits{}, out_, err_);
    // An empty interruptWhen_ reads as never interrupted, so only tests that set it can stop a run
    // this way.
    run_->SetInterruptCheck([this] { return interruptWhen_ && interruptWhen_(); });
    run_->Start();
    for (int i = 0; i < 400000 && !run_->Status(); ++i)
      if (!bench_->clock.AdvanceToNext()) break;
    return run_->Status().value_or(-1);
  }
  // Ten loops at 80 ms on port 3, which the bench can open; an empty list leaves the expected
  // units to whatever is found.
  static CheckCommandOptions Options(std::vector<int> expected = {}) {
    CheckCommandOptions options;
    options.Port = 3;
    options.Expected = std::move(expected);
    options.Loops = 10;
    options.IntervalMs = 80;
    return options;
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  static std::string Read(const std::string& path) { return FileBytes(path); }

  // The test's name keeps the folders of different tests apart.
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("telvane-check-run-" + std::string(::testing::UnitTest::GetInstance()
                                                                          ->current_test_info()
                                                                          ->name()));
  std::ostringstream out_, err_;
  std::function<bool()> interruptWhen_;
  std::unique_ptr<SimBench> bench_;
  std::unique_ptr<CheckCommandRun> run_;
};

TEST_F(CheckCommandRunTest, EachOutcomeHasItsExitStatus) {
  struct Case {
    const char* name;
    std::function<void(std::vector<sim::UnitConfig>&)> units;
    std::vector<int> expected;
    int status;
    const char* verdict;
  };
  const std::vector<Case> cases = {
      {"ready", [](auto&) {}, {1, 2, 3}, CheckCommandRun::Ready, "Ready: 3 of 3\n"},
      {"ready with a warning", [](auto& u) { u[2].battery = 40; }, {}, CheckCommandRun::Ready,
       "Ready: 3 of 3 \u2014 judge 3 battery weak (40)\n"},
      {"expected unit missing", [](auto&) {}, {1, 2, 3, 4}, CheckCommandRun::NotReady,
       "Not ready: 3 of 4 \u2014 judge 4 not found\n"},
      {"wrong check characters", [](auto& u) { u[0].fault = {FaultKind::BadCheck, 0, 0}; }, {1, 2, 3},
       CheckCommandRun::NotReady, "Not ready: 2 of 3 \u2014 judge 1 wrong check characters: 10\n"},
      {"no unit", [](auto& u) { for (auto& unit : u) unit.fault = {FaultKind::Silent, 0, 0}; },
       {1, 2, 3}, CheckCommandRun::NoUnitFound, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto units = sim::DefaultUnits(3);
    c.units(units);
    EXPECT_EQ(Run(units, Options(c.expected)), c.status) << err_.str();
    const std::string out = out_.str();
    // The verdict is the last line of standard output, so only the tail is compared; the no-unit
    // case has no verdict to check.
    if (c.verdict) {
      // Guards the substr below, which would throw if the output were shorter than the verdict.
      ASSERT_GE(out.size(), std::string(c.verdict).size());
      EXPECT_EQ(out.substr(out.size() - std::string(c.verdict).size()), c.verdict) << out;
    }
    // Every checked unit must have its own line starting "judge N: " in the printed output.
    for (const CheckedUnit& unit : run_->Results()->Units) {
      EXPECT_NE(out.find("judge " + std::to_string(unit.Link.Judge) + ": "), std::string::npos) << out;
      // Without a list the units found are the expected ones; with one, only those listed.
      const bool listed = c.expected.empty() ||
                          std::find(c.expected.begin(), c.expected.end(), unit.Link.Judge) != c.expected.end();
      EXPECT_EQ(unit.Expected, listed) << unit.Link.Judge;
    }
  }
}

TEST_F(CheckCommandRunTest, TheFilesAskedForHoldTheResultsAndAPortThatCannotBeOpenedIsRefused) {
  CheckCommandOptions options = Options({1, 2});
  options.CsvPath = Path("check.csv");
  options.JsonPath = Path("check.json");
  options.Event = "Nationals";
  // Both files must hold exactly, byte for byte, what the report functions make of the returned
  // results.
  EXPECT_EQ(Run(sim::DefaultUnits(2), options), CheckCommandRun::Ready);
  const CheckResults& results = *run_->Results();
  EXPECT_EQ(results.Event, "Nationals");
  EXPECT_EQ(Read(options.CsvPath), CheckResultsCsv(results));
  EXPECT_EQ(Read(options.JsonPath), CheckResultsJson(results));

  // Port 7 cannot be opened on the bench. The CSV gets a fresh name so a file left by the first
  // run cannot hide one left by this refused run, and the port must have received no bytes.
  options.Port = 7;
  options.CsvPath = Path("other.csv");
  EXPECT_EQ(Run(sim::DefaultUnits(2), options), CheckCommandRun::Refused);
  EXPECT_NE(err_.str().find("cannot open port 7"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(options.CsvPath)) << "the file made to try the path is gone";
  EXPECT_EQ(bench_->port.writes.size(), 0u);

  options.Port = 3;
  options.PdfPath = Path("check.pdf");  // no PDF writer in the core
  EXPECT_EQ(Run(sim::DefaultUnits(2), options), CheckCommandRun::Refused);
}

TEST_F(CheckCommandRunTest, TimeoutAndInterruptEndWithTheFiguresSoFarPrintedAndWritten) {
  struct Case {
    const char* name;
    int timeout;
    bool interrupt;
    int status;
  };
  // 500 loops at 80 ms need 40 s, so the 15 s timeout ends the first case. The second has 900 s,
  // which leaves only the interrupt, raised once unit 1's Sent count reaches 20.
  for (const Case& c : {Case{"timed out", 15, false, CheckCommandRun::TimedOut},
                        Case{"interrupted", 900, true, CheckCommandRun::Interrupted}}) {
    SCOPED_TRACE(c.name);
    CheckCommandOptions options = Options({1, 2});
    options.Loops = 500;
    options.TimeoutSeconds = c.timeout;
    options.CsvPath = Path("check.csv");
    // The lambda reads bench_ each time it is called, so it looks at the bench that the next Run
    // builds.
    interruptWhen_ = [&] { return c.interrupt && bench_->engine.Stats.Unit(1).Sent >= 20; };
    EXPECT_EQ(Run(sim::DefaultUnits(2), options), c.status);
    const CheckResults& results = *run_->Results();
    // A Sent count above 0 and below 500 shows the run stopped part way, and the file must still
    // hold those partial figures.
    EXPECT_GT(results.Units[0].Link.Sent, 0);
    EXPECT_LT(results.Units[0].Link.Sent, 500);
    EXPECT_EQ(Read(options.CsvPath), CheckResultsCsv(results));
    // Both early endings print a not-ready verdict.
    EXPECT_NE(out_.str().find("Not ready"), std::string::npos) << out_.str();
  }
}

}  // namespace
}  // namespace telvane::testing
