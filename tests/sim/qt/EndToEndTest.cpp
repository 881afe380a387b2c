// The program as an operator runs it, against telvane-sim on a pseudo-terminal: real serial
// I/O, real timers, the settings folder in a temporary directory. The operator's inputs go in
// through the window's own controls; what the program says is read from the window's trace,
// what the units saw from the simulator's monitor and its closing display lines.
#include <gtest/gtest.h>
#include <signal.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "record/LogFormat.h"
#include "tests/support/LogEntries.h"
#include "console/qt/Program.h"
#include "tests/qt/EventLoop.h"
#include "tests/sim/qt/SimProcess.h"

namespace telvane::testing {
namespace {

// The session logs in `folder`; the trace lines each records, and its notes, of the one log.
struct SessionLogRead {
  int files = 0;
  std::vector<std::string> traced;
  std::vector<std::string> notes;
};
SessionLogRead ReadSessionLog(const QString& folder) {
  SessionLogRead log;
  const QStringList files = QDir(folder).entryList({"telvane-*.log"}, QDir::Files);
  log.files = static_cast<int>(files.size());
  if (files.size() != 1) return log;
  QFile file(QDir(folder).filePath(files[0]));
  if (!file.open(QIODevice::ReadOnly)) return log;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    if (auto traced = TraceLineOfEntry(line.toStdString()))
      log.traced.push_back(*traced);
    else
      log.notes.push_back(line.mid(26).toStdString());
  }
  return log;
}

// The program as a child process: its settings and its log in the test's own folders, offscreen.
QProcessEnvironment ChildEnvironment(const QTemporaryDir& data, const QTemporaryDir& logs) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TELVANE_COMMON_APPDATA", data.path());
  environment.insert("TELVANE_LOG_DIR", logs.path());
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = sim_.WaitForDevice();
    ASSERT_EQ(device_.rfind("/dev/", 0), 0u) << "telvane-sim printed '" << device_ << "'";
    ASSERT_TRUE(data_.isValid());
    iniPath_ = data_.path() + "/Kelm/OstrelUtils/Telvane.ini";
    ASSERT_TRUE(QDir().mkpath(data_.path() + "/Kelm/OstrelUtils"));
    QFile ini(iniPath_);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Ports]\nCOM" + std::to_string(PortNumber) + "=" + PortsEntry() + "\n").c_str());
    ini.close();
    ASSERT_EQ(setenv("TELVANE_COMMON_APPDATA", data_.path().toLocal8Bit().constData(), 1), 0);
    ASSERT_EQ(setenv("TELVANE_LOG_DIR", logs_.path().toLocal8Bit().constData(), 1), 0);

    program_ = std::make_unique<Program>();
    program_->model.SetOnMessage([this](MessageKind, const std::string& text, const std::string&) {
      messages_.push_back(text);
    });
    program_->Start(QCoreApplication::applicationFilePath().toStdString());
    program_->Show();
  }

  void TearDown() override {
    if (program_) program_->Close();
    unsetenv("TELVANE_COMMON_APPDATA");
    unsetenv("TELVANE_LOG_DIR");
  }

  // The device the settings name for the port.
  virtual std::string PortsEntry() { return device_; }

  template <typename T>
  T* Control(const char* name) const {
    T* found = program_->frmMain.findChild<T*>(name);
    if (!found) ADD_FAILURE() << "no control named " << name;
    return found;
  }
  QAbstractButton* PortItem(const QString& text) const {
    for (auto* item : Control<QWidget>("rgCOMPorts")->findChildren<QAbstractButton*>())
      if (item->text() == text) return item;
    return nullptr;
  }
  // The trace as the window shows it.
  QStringList Trace() const {
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(Control<QWidget>("mmo1"))->textInterface();
    return text->text(0, text->characterCount()).split('\n');
  }
  bool WaitForTrace(const QString& line) const {
    return RunEventsUntil([&] { return Trace().contains(line); }, StepTimeoutMs);
  }

  SimProcess sim_{{"--units", "3", "--awards", "1=7.5", "--awards", "2=8.0", "--awards", "3=9.5"}};
  std::string device_;
  QTemporaryDir data_;
  QTemporaryDir logs_;
  QString iniPath_;
  std::unique_ptr<Program> program_;
  std::vector<std::string> messages_;
};

TEST_F(EndToEnd, FindMTEsThenOneDiveWithItsAwardsOverARealSerialLine) {
  QAbstractButton* port = PortItem(QString::number(PortNumber));
  ASSERT_NE(port, nullptr) << "the port mapped in the settings is not offered";
  EXPECT_EQ(port->toolTip().toStdString(), "COM" + std::to_string(PortNumber) + ": " + device_ + ", free");
  port->click();

  Control<QAction>("SpTBXFindMTEs")->trigger();
  ASSERT_TRUE(WaitForTrace("End of MTE Scan")) << Trace().join('\n').toStdString();
  for (const char* judge : {"<==== J1 Here", "<==== J2 Here", "<==== J3 Here"})
    EXPECT_TRUE(Trace().contains(judge)) << judge;
  EXPECT_TRUE(sim_.Said("rx 010B$AI -> J1, J2, J3")) << sim_.Transcript();

  Control<QAction>("SpTBXNextDive")->trigger();
  // The dive is in when the last unit has acknowledged the award-entry request.
  long request = -1;
  ASSERT_TRUE(RunEventsUntil(
      [&] {
        request = sim_.Position("rx 010B$SN ");
        return request >= 0 && sim_.Position("tx J3 AY", request) >= 0;
      },
      StepTimeoutMs))
      << sim_.Transcript();
  EXPECT_TRUE(sim_.Line(request).ends_with(" -> J1, J2, J3")) << sim_.Line(request);
  EXPECT_TRUE(sim_.Said("rx 010B$ST 111100 \"First Diver\" -> J1, J2, J3"));
  EXPECT_TRUE(sim_.Said("rx 010B$ST 121302 \"103B 3m\" -> J1, J2, J3"));

  Control<QAbstractButton>("btnPoll")->click();
  ASSERT_TRUE(WaitForTrace("End of Displaying Awards"))
      << Trace().join('\n').toStdString() << sim_.Transcript();
  for (const char* award : {"<==== J1   7.5", "<==== J2   8.0", "<==== J3   9.5"})
    EXPECT_TRUE(Trace().contains(award)) << award;
  EXPECT_EQ(Control<QWidget>("Awd2")->property("text").toString().trimmed(), "8.0");

  // A unit takes a frame in before the monitor reports it: once the last row is reported, the
  // displays are final. Stop the units and read what they show.
  ASSERT_TRUE(RunEventsUntil([&] { return sim_.Said("rx 010B#ST 111600 \"\" -> J1, J2, J3"); },
                             StepTimeoutMs))
      << sim_.Transcript();
  EXPECT_EQ(sim_.Stop(), 0);
  const std::string table =
      " shows 111000 \"   7.5\" | 111100 \"   8.0\" | 111200 \"   9.5\" | 111300 \"\" | "
      "111400 \"\" | 111500 \"\" | 111600 \"\"";
  for (const char* judge : {"J1", "J2", "J3"}) EXPECT_TRUE(sim_.Said(judge + table)) << judge;

  EXPECT_TRUE(messages_.empty()) << messages_.front();
  // Closing saves the settings into the temporary folder and keeps the port mapping.
  const std::deque<std::string> traced = program_->model.mmo1;
  program_->Close();
  program_.reset();

  // The session log holds the same lines in the same order, and the port's device.
  const SessionLogRead log = ReadSessionLog(logs_.path());
  ASSERT_EQ(log.files, 1);
  EXPECT_EQ(log.traced, std::vector<std::string>(traced.begin(), traced.end()));
  const std::string named = "Port COM" + std::to_string(PortNumber) + " (" + device_ + ")";
  EXPECT_NE(std::find(log.notes.begin(), log.notes.end(), named + " opened"), log.notes.end());
  EXPECT_NE(std::find(log.notes.begin(), log.notes.end(), named + " closed"), log.notes.end());
  EXPECT_EQ(log.notes.back(), "Telvane closed");

  QFile ini(iniPath_);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(ini.readAll());
  EXPECT_TRUE(saved.contains(QString::fromStdString("COM42=" + device_))) << saved.toStdString();
  EXPECT_TRUE(saved.contains("FindInterval")) << saved.toStdString();
}

// A kill -9 in the middle of the line's traffic: every line the program had traced is in its
// log, in order. The program prints each line once it stands in its trace, and the log is
// written before that; the lines printed before the kill are therefore the least the log
// must hold.
TEST(SessionLogKill, EveryLineTracedBeforeAKillIsInTheLog) {
  SimProcess sim{{"--units", "3"}};
  const std::string device = sim.WaitForDevice();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u);
  QTemporaryDir data;
  QTemporaryDir logs;
  ASSERT_TRUE(QDir().mkpath(data.path() + "/Kelm/OstrelUtils"));
  QFile ini(data.path() + "/Kelm/OstrelUtils/Telvane.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(("[Ports]\nCOM" + std::to_string(PortNumber) + "=" + device + "\n").c_str());
  ini.close();

  QProcess program;
  program.setProcessEnvironment(ChildEnvironment(data, logs));
  QByteArray printed;
  QObject::connect(&program, &QProcess::readyReadStandardOutput,
                   [&] { printed += program.readAllStandardOutput(); });
  program.start(TELVANE_SESSION_CHILD, {QString::number(PortNumber)});
  ASSERT_TRUE(program.waitForStarted(StepTimeoutMs));
  ASSERT_TRUE(
      RunEventsUntil([&] { return printed.contains("\n==> Display 'J:3'\n"); }, StepTimeoutMs))
      << printed.toStdString();

  ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
  ASSERT_TRUE(program.waitForFinished(StepTimeoutMs));
  printed += program.readAllStandardOutput();
  EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

  std::vector<std::string> lines;
  for (const QByteArray& line : printed.split('\n')) lines.push_back(line.toStdString());
  lines.pop_back();  // what follows the last line break: nothing, or a line cut by the kill
  const SessionLogRead log = ReadSessionLog(logs.path());
  ASSERT_EQ(log.files, 1);
  ASSERT_GE(log.traced.size(), lines.size());
  EXPECT_EQ(std::vector<std::string>(
                log.traced.begin(), log.traced.begin() + static_cast<std::ptrdiff_t>(lines.size())),
            lines);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Using COM" + std::to_string(PortNumber)),
            lines.end());
}

// A logout or a shutdown sends SIGTERM, a closed terminal SIGHUP: the program closes as Exit
// does, saving the settings and closing the log with its last line.
TEST(SessionLogKill, TermAndHangUpCloseTheProgramAsExitDoes) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    QTemporaryDir data;
    QTemporaryDir logs;
    ASSERT_TRUE(QDir().mkpath(data.path() + "/Kelm/OstrelUtils"));
    QProcess program;
    program.setProcessEnvironment(ChildEnvironment(data, logs));
    program.start(TELVANE_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(StepTimeoutMs));
    // The log's first note is written once the signals are watched.
    ASSERT_TRUE(RunEventsUntil([&] { return !ReadSessionLog(logs.path()).notes.empty(); },
                               StepTimeoutMs));
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(StepTimeoutMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile ini(data.path() + "/Kelm/OstrelUtils/Telvane.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "the settings were saved";
    EXPECT_TRUE(ini.readAll().contains("EchoInterval=150"));
    const SessionLogRead log = ReadSessionLog(logs.path());
    ASSERT_FALSE(log.notes.empty());
    EXPECT_EQ(log.notes.back(), "Telvane closed");
  }
}

// The port is named in "Ports" by a link that stands for the adapter, as /dev/serial/by-id
// links do; replugging makes a new device behind the same link.
class EndToEndReplug : public EndToEnd {
 protected:
  std::string PortsEntry() override {
    link_ = data_.path().toStdString() + "/ttyMTE";
    Repoint(device_);
    return link_;
  }
  // Replaces the link in one step, as udev does.
  void Repoint(const std::string& device) const {
    const std::string fresh = link_ + ".new";
    QFile::remove(QString::fromStdString(fresh));
    ASSERT_TRUE(QFile::link(QString::fromStdString(device), QString::fromStdString(fresh)));
    ASSERT_EQ(std::rename(fresh.c_str(), link_.c_str()), 0);
  }
  std::string link_;
};

TEST_F(EndToEndReplug, DeviceLostMidEchoTestThenBackBehindItsLinkIsReopenedByItselfAndFound) {
  QAbstractButton* port = PortItem(QString::number(PortNumber));
  ASSERT_NE(port, nullptr);
  port->click();
  Control<QAction>("SpTBXFindMTEs")->trigger();
  ASSERT_TRUE(WaitForTrace("End of MTE Scan")) << Trace().join('\n').toStdString();
  Control<QAction>("SpTBXEcho")->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return sim_.Position("tx J3 AY") >= 0; }, StepTimeoutMs));

  sim_.Kill();
  ASSERT_TRUE(WaitForTrace("Echo test ended: serial port lost")) << Trace().join('\n').toStdString();
  const QStringList lost = Trace();
  EXPECT_EQ(lost.filter("lost").size(), 2) << "told once, and the echo test ended once";
  EXPECT_TRUE(lost.filter(QRegularExpression("^\\*\\*\\* Serial port COM42 lost: ")).size() == 1)
      << lost.join('\n').toStdString();
  EXPECT_FALSE(Control<QAction>("SpTBXFindMTEs")->isEnabled());
  EXPECT_FALSE(Control<QAction>("SpTBXEcho")->isEnabled()) << "no command that needs the line";
  const QAbstractButton* lostItem = PortItem(QString::number(PortNumber));
  EXPECT_TRUE(lostItem == nullptr || !lostItem->isChecked()) << "a lost port is shown lost";
  RunEventsFor(1500);
  // The port list that changed with the loss may be told; nothing goes to the line.
  const QStringList quiet = Trace().mid(lost.size());
  EXPECT_LE(quiet.filter(QRegularExpression("^(Ports found: |No port found)")).size(), 1)
      << quiet.join('\n').toStdString();
  EXPECT_EQ(quiet.filter("==>").size(), 0) << quiet.join('\n').toStdString();

  SimProcess second{{"--units", "3"}};
  const std::string device = second.WaitForDevice();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << "telvane-sim printed '" << device << "'";
  Repoint(device);
  ASSERT_TRUE(WaitForTrace(QString::fromStdString("COM42 back: " + link_ + ", reopened")))
      << Trace().join('\n').toStdString();
  QAbstractButton* back = PortItem(QString::number(PortNumber));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->isChecked());
  EXPECT_LT(second.Position("rx"), 0) << "nothing restarts by itself: " << second.Transcript();
  Control<QAction>("SpTBXFindMTEs")->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return Trace().filter("End of MTE Scan").size() == 2; },
                             StepTimeoutMs))
      << Trace().join('\n').toStdString();
  EXPECT_TRUE(second.Said("rx 010B$AI -> J1, J2, J3")) << second.Transcript();
  EXPECT_EQ(Trace().filter("Here").size(), 6);
  EXPECT_LT(second.Position("rx 0101$ST 121203"), 0) << "no echo frame of the lost line reaches the new one";
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// What an operator gets for a command line no network can be: a one-line reason, exit code 2,
// and no device left behind.
TEST(SimCommandLine, ImpossibleOptionsEndWithOneLineReason) {
  const std::vector<QStringList> cases = {
      {"--units", "13"},
      {"--fault", "2=melt"},
      {"--battery", "x"},
      {"--device", "/nonexistent/ttyS9"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QProcess sim;
    sim.start(TELVANE_SIM_PROGRAM, args);
    ASSERT_TRUE(sim.waitForFinished(StepTimeoutMs));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(sim.readAllStandardOutput().isEmpty());
    const QByteArray reason = sim.readAllStandardError();
    EXPECT_TRUE(reason.startsWith("telvane-sim: ")) << reason.toStdString();
    EXPECT_EQ(reason.count('\n'), 1) << reason.toStdString();
  }
}

}  // namespace
}  // namespace telvane::testing
