#include "console/qt/SessionLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "common/qt/QtString.h"
#include "record/LogFiles.h"
#include "console/qt/Locale.h"

namespace telvane {

namespace {

// Runs starting within the same second get "-2", "-3", ...; beyond this many, something else
// is wrong with the folder.
constexpr int MaxAttempts = 100;

// A log whose folder was removed while it is open is still written on POSIX systems, into a
// file nobody can reach any more.
bool Unlinked(const QFile& file) {
#ifdef _WIN32
  (void)file;
  return false;
#else
  struct stat status {};
  return ::fstat(file.handle(), &status) == 0 && status.st_nlink == 0;
#endif
}

}  // namespace

SessionLog::SessionLog(MainModel& model) : model_(model) {
  model_.SetOnTraced([this](std::string_view line, const LocalTime& time) {
    if (file_.isOpen()) Append(LogEntry(time, line));
  });
  // A message box holds the event loop until it is closed: the note comes first, so the log
  // has it even if the program never gets past the box.
  model_.SetOnMessageNoted(
      [this](MessageKind kind, const std::string& text, const std::string& detail) {
        Note(std::string(kind == MessageKind::Error ? "Error box: " : "Information box: ") + text +
             (detail.empty() ? "" : " (" + detail + ")"));
      });
  model_.SetOnActionNoted([this](const std::string& note) { Note(note); });
}

SessionLog::~SessionLog() {
  model_.SetOnTraced(nullptr);
  model_.SetOnMessageNoted(nullptr);
  model_.SetOnActionNoted(nullptr);
}

void SessionLog::Start(const std::string& folder, const LocalTime& start) {
  folder_ = folder;
  if (folder_.empty()) {
    Fail("no folder for it: neither TELVANE_LOG_DIR nor the user's home folder is set");
    return;
  }
  if (!QDir().mkpath(ToQ(folder_))) {
    Fail("the folder " + folder_ + " cannot be created");
    return;
  }
  if (Open(start)) DeleteOldLogs(start);
}

bool SessionLog::Open(const LocalTime& start) {
  const QDir dir(ToQ(folder_));
  for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
    file_.setFileName(dir.filePath(ToQ(LogFileName(start, attempt))));
    if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return true;
    if (!file_.exists()) break;
  }
  const std::string reason = file_.errorString().toStdString();
  const std::string path = Path();
  file_.setFileName(QString());
  Fail(path + " cannot be created: " + reason);
  return false;
}

LocalTime ToLocalTime(const QDateTime& moment) {
  const QDateTime local = moment.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
          time.msec()};
}

// Only files named like a log that start as a log of this program are candidates, so a folder
// shared with other files keeps them; the log just opened is never one.
void SessionLog::DeleteOldLogs(const LocalTime& start) {
  QDir dir(ToQ(folder_));
  std::vector<LogFolderFile> files;
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
    QFile file(info.filePath());
    const bool made = file.open(QIODevice::ReadOnly) && IsLogStart(file.read(256).toStdString());
    files.push_back({info.fileName().toStdString(), ToLocalTime(info.lastModified()), made});
  }
  const std::string own = QFileInfo(file_).fileName().toStdString();
  for (const std::string& old : LogFilesBeyond(files, own, start, LogFilesKept))
    dir.remove(ToQ(old));
}

void SessionLog::Note(const std::string& text) {
  if (file_.isOpen()) Append(LogNote(LocalNow(), text));
}

void SessionLog::Append(const std::string& entry) {
  const std::string line = entry + "\n";
  const qint64 written = file_.write(line.data(), static_cast<qint64>(line.size()));
  if (written != static_cast<qint64>(line.size())) {
    // A short write sets no error: the disk took what room it had left.
    Fail(Path() + " cannot be written: " +
         (written < 0 ? file_.errorString().toStdString() : std::string("the disk is full")));
    return;
  }
  if (Unlinked(file_)) Fail(Path() + " was removed");
}

// Closed before the report, whose own trace line must not come back here.
void SessionLog::Fail(const std::string& what) {
  file_.close();
  model_.ReportError("Session log: " + what + "; the session goes on without a log");
}

}  // namespace telvane
