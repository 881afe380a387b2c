// The session log on a real file: every trace line in order with its time as soon as it is
// traced, the newest logs kept, and a log that cannot be written reported once while the
// program goes on.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "record/LogFiles.h"
#include "console/qt/Locale.h"
#include "console/qt/SessionLog.h"
#include "tests/support/LogEntries.h"

namespace telvane::testing {
namespace {

std::vector<std::string> FileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<std::string> lines;
  for (const QByteArray& line : file.readAll().split('\n')) lines.push_back(line.toStdString());
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A log as an earlier run left it, last written at `modified`.
void WriteOldLog(const QDir& folder, const LocalTime& start, const QDateTime& modified) {
  QFile file(folder.filePath(QString::fromStdString(LogFileName(start, 0))));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(LogNote(start, "Telvane 1.0.0.0 started: /opt/telvane") +
                                       "\n"));
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

std::vector<std::string> Reports(const MainModel& window) {
  std::vector<std::string> reports;
  for (const std::string& line : window.mmo1)
    if (line.starts_with("*** ")) reports.push_back(line);
  return reports;
}

class SessionLogTest : public ::testing::Test {
 protected:
  SessionLogTest() { window.SetClock(LocalNow); }
  std::string Folder() const { return dir.path().toStdString() + "/logs"; }

  QTemporaryDir dir;
  MainModel window;
  SessionLog log{window};
};

TEST_F(SessionLogTest, EveryTraceLineIsInTheFileWhenTracedInOrderWithRisingTimes) {
  log.Start(Folder(), LocalNow());
  ASSERT_TRUE(log.IsOpen());
  log.Note("Telvane started");
  const std::vector<std::string> lines = {"==> Hello 1", "",
                                          "==> \x01"
                                          "0101$ST\x02\x7F\xC3\xBF\x04K",
                                          "<==== J1 Here", "*** a report"};
  std::size_t entries = 1;
  for (const std::string& line : lines) {
    window.Trace(line);
    // On disk before anything else happens: nothing waits in a buffer.
    ASSERT_EQ(FileLines(QString::fromStdString(log.Path())).size(), ++entries) << line;
  }
  const std::vector<std::string> file = FileLines(QString::fromStdString(log.Path()));
  EXPECT_EQ(TraceLineOfEntry(file[0]), std::nullopt) << "the note is no trace line: " << file[0];
  EXPECT_TRUE(file[0].ends_with(" # Telvane started"));
  std::string previous;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& entry = file[i + 1];
    EXPECT_EQ(TraceLineOfEntry(entry), lines[i]) << entry;
    const std::string stamp = entry.substr(0, 23);
    EXPECT_GE(stamp, previous);
    previous = stamp;
  }
  EXPECT_TRUE(Reports(window).size() == 1) << "only the traced report";
}

// A message box stops the program until it is closed: its text is in the log before it shows.
TEST_F(SessionLogTest, MessageBoxesAreNotedBeforeTheyShow) {
  log.Start(Folder(), LocalNow());
  std::size_t entriesWhenShown = 0;
  window.SetOnMessage([&](MessageKind, const std::string&, const std::string&) {
    entriesWhenShown = FileLines(QString::fromStdString(log.Path())).size();
  });
  window.ShowMessage(MessageKind::Error, "Unable to open COM3", "Permission denied\nretry");
  window.ShowMessage(MessageKind::Information, "Saved");
  const std::vector<std::string> file = FileLines(QString::fromStdString(log.Path()));
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(entriesWhenShown, 2u);
  EXPECT_TRUE(file[0].ends_with(" # Error box: Unable to open COM3 (Permission denied<0x0A>retry)"))
      << file[0];
  EXPECT_TRUE(file[1].ends_with(" # Information box: Saved")) << file[1];
  EXPECT_TRUE(window.mmo1.empty()) << "the trace shows no message box";
}

TEST_F(SessionLogTest, StartKeepsTheNewestLogsAndLeavesOtherFilesAlone) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
  const QDir logs(QString::fromStdString(Folder()));
  const QDateTime past(QDate(2020, 1, 1), QTime(0, 0));
  for (int n = 0; n < 60; ++n) WriteOldLog(logs, {2020, 1, 1, 0, n / 60, n % 60, 0}, past);
  QFile(logs.filePath("notes.txt")).open(QIODevice::WriteOnly);
  // Named like a log, but not one of this program's.
  QFile foreign(logs.filePath("telvane-20190101-000000.log"));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write("someone else's file\n");
  foreign.close();
  log.Start(Folder(), {2026, 1, 1, 0, 0, 0, 0});
  const QStringList left = logs.entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(left.size(), static_cast<qsizetype>(LogFilesKept) + 2);
  EXPECT_TRUE(left.contains("notes.txt"));
  EXPECT_TRUE(left.contains("telvane-20190101-000000.log"));
  EXPECT_TRUE(left.contains("telvane-20260101-000000.log"));
  EXPECT_FALSE(left.contains("telvane-20200101-000010.log")) << "one of the eleven oldest";
  EXPECT_TRUE(left.contains("telvane-20200101-000011.log"));
}

// A clock once set ahead left logs named after the session's start: they are ordered by when
// they were written, and the session's own log stays whatever the names say.
TEST_F(SessionLogTest, LogsFromTheFutureNeverRemoveTheSessionsOwnLog) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
  const QDir logs(QString::fromStdString(Folder()));
  const QDateTime written(QDate(2025, 6, 1), QTime(12, 0));
  for (int n = 0; n < 55; ++n)
    WriteOldLog(logs, {2031, 1, 1, 0, 0, n, 0}, written.addSecs(n < 5 ? -3600 + n : n));
  log.Start(Folder(), {2026, 1, 1, 0, 0, 0, 0});
  ASSERT_TRUE(log.IsOpen());
  log.Note("still here");
  EXPECT_TRUE(Reports(window).empty()) << Reports(window)[0];
  const QStringList left = logs.entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(left.size(), static_cast<qsizetype>(LogFilesKept));
  EXPECT_TRUE(left.contains("telvane-20260101-000000.log"));
  // The six written first go, whatever their names: five an hour earlier, then the oldest.
  for (int n = 0; n < 6; ++n)
    EXPECT_FALSE(left.contains(QString::fromStdString(LogFileName({2031, 1, 1, 0, 0, n, 0}, 0))))
        << n;
  EXPECT_TRUE(left.contains(QString::fromStdString(LogFileName({2031, 1, 1, 0, 0, 6, 0}, 0))));
}

TEST_F(SessionLogTest, RunsStartingInTheSameSecondWriteTheirOwnFiles) {
  const LocalTime start{2026, 1, 1, 0, 0, 0, 0};
  log.Start(Folder(), start);
  MainModel other;
  SessionLog second{other};
  second.Start(Folder(), start);
  ASSERT_TRUE(log.IsOpen() && second.IsOpen());
  EXPECT_TRUE(log.Path().ends_with("/telvane-20260101-000000.log"));
  EXPECT_TRUE(second.Path().ends_with("/telvane-20260101-000000-2.log"));
}

// Each fault: one trace line saying so, then lines are traced as before with no more reports.
TEST_F(SessionLogTest, FolderThatCannotBeCreatedIsReportedOnceAndTracingGoesOn) {
  QFile plain(dir.filePath("file"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  log.Start(dir.filePath("file/logs").toStdString(), LocalNow());
  EXPECT_FALSE(log.IsOpen());
  window.Trace("==> Hello 1");
  window.Trace("==> Hello 2");
  ASSERT_EQ(Reports(window).size(), 1u);
  EXPECT_TRUE(Reports(window)[0].starts_with("*** Session log: the folder ")) << Reports(window)[0];
  EXPECT_EQ(window.mmo1.back(), "==> Hello 2");
}

TEST_F(SessionLogTest, NoFolderAtAllIsReportedOnce) {
  log.Start("", LocalNow());
  window.Trace("==> Hello 1");
  EXPECT_EQ(Reports(window).size(), 1u);
}

#ifndef _WIN32
TEST_F(SessionLogTest, FolderRemovedWhileRunningIsReportedOnce) {
  log.Start(Folder(), LocalNow());
  window.Trace("==> Hello 1");
  ASSERT_TRUE(QDir(QString::fromStdString(Folder())).removeRecursively());
  window.Trace("==> Hello 2");
  window.Trace("==> Hello 3");
  ASSERT_EQ(Reports(window).size(), 1u);
  EXPECT_TRUE(Reports(window)[0].ends_with(" was removed; the session goes on without a log"))
      << Reports(window)[0];
  EXPECT_FALSE(log.IsOpen());
}

// A file size limit fails the write as a full disk does.
TEST_F(SessionLogTest, FullDiskIsReportedOnce) {
  log.Start(Folder(), LocalNow());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int n = 0; n < 200; ++n) window.Trace("==> J1  Loop " + std::to_string(n));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_EQ(Reports(window).size(), 1u);
  EXPECT_TRUE(Reports(window)[0].find(" cannot be written: ") != std::string::npos)
      << Reports(window)[0];
  EXPECT_EQ(window.mmo1.back(), "==> J1  Loop 199");
  EXPECT_LE(QFile(QString::fromStdString(log.Path())).size(), 4096);
}
#endif

}  // namespace
}  // namespace telvane::testing
