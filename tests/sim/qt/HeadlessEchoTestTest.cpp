// `telvane --echo-test` as a workshop script runs it: the real program without a display,
// against telvane-sim on a pseudo-terminal, its settings in a temporary folder. Each exit
// status, the printed table and the CSV report. Few loops at the shortest intervals keep each
// run to seconds; every wait is bounded.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>

#include "tests/qt/EventLoop.h"
#include "tests/sim/qt/SimProcess.h"

namespace telvane::testing {
namespace {

constexpr int RunTimeoutMs = 60000;
const char* const Header =
    "judge,serial,battery,sent,replies,lost_percent,rtt_min_ms,rtt_median_ms,rtt_p95_ms,"
    "rtt_max_ms,late,bad_check,found";

struct Outcome {
  int status = -1;
  QString out;
  QString err;
};

// A readiness check: the units simulated, the check's options, its exit status, the start of
// its verdict line and what that line must name (in real time on a busy machine a unit may
// lose a reply, so only the fault itself is asked for), and the units in its CSV.
struct CheckCase {
  QStringList units;
  QStringList args;
  int status;
  const char* verdict;
  const char* names;
  int unitLines;
};

class HeadlessEchoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.isValid());
    ASSERT_TRUE(QDir().mkpath(data_.path() + "/Kelm/OstrelUtils"));
    iniPath_ = data_.path() + "/Kelm/OstrelUtils/Telvane.ini";
  }

  // Starts telvane-sim and writes settings that map port 42 to it, at the fastest pace.
  void StartUnits(const QStringList& args) {
    sim_ = std::make_unique<SimProcess>(args);
    const std::string device = sim_->WaitForDevice();
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << "telvane-sim printed '" << device << "'";
    WriteSettings("[Ports]\nCOM42=" + device +
                  "\n[General]\nFindInterval=200\nJudgeNoInterval=150\nEchoInterval=80\n");
  }
  void WriteSettings(const std::string& text) {
    QFile ini(iniPath_);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text.c_str());
  }
  QString Settings() const {
    QFile ini(iniPath_);
    return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
  }
  QString Report() const {
    QFile report(ReportPath());
    return report.open(QIODevice::ReadOnly) ? QString::fromUtf8(report.readAll()) : QString();
  }
  QString ReportPath() const { return data_.filePath("report.csv"); }

  void RunChecks(const std::vector<CheckCase>& cases);

  // Starts the program with no display at all; `whileRunning` may act on it while it runs.
  Outcome Run(const QStringList& args, const std::function<void(QProcess&)>& whileRunning = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("TELVANE_COMMON_APPDATA", data_.path());
    env.insert("TELVANE_LOG_DIR", data_.filePath("logs"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(TELVANE_PROGRAM, args);
    EXPECT_TRUE(program.waitForStarted(StepTimeoutMs));
    if (whileRunning) whileRunning(program);
    EXPECT_TRUE(program.waitForFinished(RunTimeoutMs)) << "still running";
    Outcome outcome;
    outcome.out = QString::fromUtf8(program.readAllStandardOutput());
    outcome.err = QString::fromUtf8(program.readAllStandardError());
    if (program.exitStatus() == QProcess::NormalExit) outcome.status = program.exitCode();
    return outcome;
  }

  QTemporaryDir data_;
  QString iniPath_;
  std::unique_ptr<SimProcess> sim_;
};

// Judge 3 loses every other acknowledgement: half its replies, so short of 100%.
TEST_F(HeadlessEchoTest, AUnitShortOfRepliesFailsWithTheTableAndTheReport) {
  StartUnits({"--units", "11", "--fault", "3=dropack:0.5", "--delay", "5=20"});
  const QString before = Settings();
  const Outcome run = Run({"--echo-test", "2", "--port", "42", "--report", ReportPath()});
  EXPECT_EQ(run.status, 3) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Judge 3 answered fewer than 100% of its frames"))
      << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("judge  serial  battery  sent  replies")) << run.out.toStdString();
  EXPECT_EQ(Settings(), before) << "the settings are only read";

  const QStringList lines = Report().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 12) << Report().toStdString();
  EXPECT_EQ(lines[0], Header);
  const QStringList serials = {"K7P2", "B3X9", "R5D1", "E8N4", "W2G6", "D9T3",
                               "P4V7", "G6Z8", "T1Q5", "M3W2", "N7R1"};
  const QStringList batteries = {"92", "85", "78", "64", "97", "41", "88", "73", "15", "90", "56"};
  for (int judge = 1; judge <= 11; ++judge) {
    SCOPED_TRACE(judge);
    const QStringList fields = lines[judge].split(',');
    ASSERT_EQ(fields.size(), 13) << lines[judge].toStdString();
    EXPECT_EQ(fields[12], "1") << "found";
    EXPECT_EQ(fields[0], QString::number(judge));
    EXPECT_EQ(fields[1], serials[judge - 1]);
    EXPECT_EQ(fields[2], batteries[judge - 1]);
    EXPECT_EQ(fields[3], "2");
    EXPECT_EQ(fields[4], judge == 3 ? "1" : "2");
    EXPECT_EQ(fields[5], judge == 3 ? "50.0" : "0.0");
    for (int rtt = 6; rtt <= 9; ++rtt) {
      bool number = false;
      const double ms = fields[rtt].toDouble(&number);
      EXPECT_TRUE(number && fields[rtt].contains('.')) << fields[rtt].toStdString();
      if (judge == 5) {
        EXPECT_GE(ms, 20.0) << "its replies wait 20 ms";
      }
    }
    EXPECT_EQ(fields[11], "0");
  }
}

TEST_F(HeadlessEchoTest, EveryUnitGivingTheAskedShareOfRepliesPasses) {
  StartUnits({"--units", "11", "--fault", "3=dropack:0.5"});
  const Outcome run = Run({"--echo-test", "2", "--port", "42", "--min-replies", "50"});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(
      run.err.contains("Found judges 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11; echo test of 2 "
                       "loops at 80 ms"))
      << run.err.toStdString();
  EXPECT_EQ(run.out.count('\n'), 13) << run.out.toStdString();
}

TEST_F(HeadlessEchoTest, NoUnitAnsweringEndsWithStatusFour) {
  StartUnits({"--units", "1", "--fault", "1=silent"});
  const Outcome run = Run({"--echo-test", "2", "--port", "42", "--report", ReportPath()});
  EXPECT_EQ(run.status, 4) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("telvane: no unit answered on port 42")) << run.err.toStdString();
  EXPECT_EQ(Report(), QString(Header) + "\n");
}

// A unit that never acknowledges its judge number keeps the scan going for ever.
TEST_F(HeadlessEchoTest, ARunLongerThanItsTimeoutEndsWithStatusFive) {
  StartUnits({"--units", "2", "--fault", "2=noack"});
  const Outcome run = Run({"--echo-test", "2", "--port", "42", "--timeout", "1"});
  EXPECT_EQ(run.status, 5) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("telvane: the run took longer than 1 s")) << run.err.toStdString();
}

// Once the options are right, an entry of "Ports" that cannot be used is named first.
TEST_F(HeadlessEchoTest, WrongOptionsAndAPortThatCannotBeOpenedEndWithStatusTwoAndOneLine) {
  WriteSettings("[Ports]\nCOM7=/nonexistent/ttyX\n");
  const std::string named = "telvane: COM7: '/nonexistent/ttyX' does not exist\n";
  const struct {
    QStringList args;
    std::string says;
  } cases[] = {
      {{"--echo-test", "2", "--port", "7"},
       named + "telvane: cannot open port 7 (/nonexistent/ttyX): no such device\n"},
      {{"--echo-test", "0", "--port", "7"},
       "telvane: LOOPS must be a whole number from 1 to 1000, not '0'\n"},
      {{"--echo-test", "2", "--port", "51"},
       "telvane: the port number must be a whole number from 1 to 50, not '51'\n"},
      {{"--echo-test", "2", "--port", "7", "--report", "/nonexistent/folder/r.csv"},
       named + "telvane: cannot write the report /nonexistent/folder/r.csv: No such file or "
               "directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.toStdString(), c.says);
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(HeadlessEchoTest, CtrlCEndsTheRunWithTheFiguresSoFar) {
  StartUnits({"--units", "11"});
  const Outcome run =
      Run({"--echo-test", "1000", "--port", "42", "--report", ReportPath()}, [](QProcess& program) {
        // Once the test is under way, as its progress on stderr shows.
        program.setReadChannel(QProcess::StandardError);
        ASSERT_TRUE(RunEventsUntil(
            [&] {
              program.waitForReadyRead(10);
              return program.peek(1 << 16).contains("Echo test: ") ||
                     program.state() == QProcess::NotRunning;
            },
            StepTimeoutMs));
        ::kill(static_cast<pid_t>(program.processId()), SIGINT);
      });
  EXPECT_EQ(run.status, 130) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("telvane: interrupted: the figures are those measured so far"))
      << run.err.toStdString();
  const QStringList lines = Report().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 12) << Report().toStdString();
  const int sent = lines[1].split(',')[3].toInt();
  EXPECT_LT(sent, 1000);
}

// A two-wire RS-485 adapter hands back every frame sent: the echo is neither noise nor a reply,
// and the figures are the units' alone.
TEST_F(HeadlessEchoTest, AnAdapterThatEchoesWhatItSendsGivesTheSameFiguresAsOneThatDoesNot) {
  StartUnits({"--units", "3", "--local-echo"});
  const Outcome run = Run({"--echo-test", "5", "--port", "42", "--report", ReportPath()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Found judges 1, 2, 3; echo test of 5 loops at 80 ms"))
      << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("line: 0 packets dropped for a non-hexadecimal address, 0 incomplete "
                               "packets timed out, 0 bytes of noise"))
      << run.out.toStdString();
  const QStringList lines = Report().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << Report().toStdString();
  for (int judge = 1; judge <= 3; ++judge) {
    const QStringList fields = lines[judge].split(',');
    ASSERT_EQ(fields.size(), 13) << lines[judge].toStdString();
    EXPECT_EQ(fields[0], QString::number(judge));
    EXPECT_EQ(fields[3], "5") << "sent";
    EXPECT_EQ(fields[4], "5") << "replies";
    EXPECT_EQ(fields[5], "0.0") << "lost";
    EXPECT_EQ(fields[10], "0") << "late";
    EXPECT_EQ(fields[11], "0") << "bad check";
  }
}

// The readiness check as a script runs it: the exit status of its verdict, the verdict line
// last on standard output, the CSV with a line per unit, each check kept in the history folder.
void HeadlessEchoTest::RunChecks(const std::vector<CheckCase>& cases) {
  int kept = 0;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.units.join(' ').toStdString() + " / " + c.args.join(' ').toStdString());
    StartUnits(c.units);
    const QString csv = data_.filePath("check.csv");
    QFile::remove(csv);
    const Outcome run =
        Run(QStringList{"--check", "--port", "42", "--loops", "5", "--csv", csv} + c.args);
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    const QString last = run.out.trimmed().split('\n').last();
    EXPECT_TRUE(last.startsWith(QString::fromUtf8(c.verdict))) << run.out.toStdString();
    EXPECT_TRUE(last.contains(QString::fromUtf8(c.names))) << run.out.toStdString();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count('\n'), 1 + c.unitLines) << "a header and the units";
    ++kept;
    EXPECT_EQ(QDir(data_.filePath("logs/checks")).entryList(QDir::Files).size(), kept);
    sim_.reset();
  }
}

TEST_F(HeadlessEchoTest, TheReadinessCheckIsReadyOrNamesTheMissingUnit) {
  RunChecks({{{"--units", "3"}, {"--expect", "3"}, 0, "Ready: 3 of 3", "", 3},
             {{"--units", "3"}, {"--expect", "1,2,4"}, 3, "Not ready: ", "judge 4 not found", 4}});
}

TEST_F(HeadlessEchoTest, TheReadinessCheckFailsAGarblingUnitAndAnEmptyLine) {
  RunChecks({{{"--units", "3", "--fault", "2=badcheck"}, {}, 3, "Not ready: ", "wrong check characters: 5", 3},
             {{"--units", "1", "--fault", "1=silent"}, {}, 4, "Not ready: 0 of 0 \u2014 no unit found", "", 0}});
  for (const QStringList& wrong : {QStringList{"--check", "--port", "42", "--expect", "0"},
                                   QStringList{"--check", "--port", "43"}}) {
    const Outcome run = Run(wrong);
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    // One line of refusal; a "Ports" entry that names a device no longer there (the units of
    // the cases above have gone) is named before it.
    QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith("telvane: COM42: "); });
    EXPECT_EQ(lines.size(), 1) << run.err.toStdString();
  }
}

TEST_F(HeadlessEchoTest, TheReadinessCheckWritesItsSignedReportAsPdf) {
  StartUnits({"--units", "2"});
  const QString pdf = data_.filePath("check.pdf");
  const Outcome run = Run({"--check", "--port", "42", "--loops", "3", "--report", pdf, "--operator",
                           "J. Smith", "--event", "Nationals"});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5) == "%PDF-");
}

}  // namespace
}  // namespace telvane::testing
