#pragma once
// The session log: every trace line, in order and stamped with its time, and the notes
// support needs (program start, port events, settings file, language, message boxes, each operator
// command), in one
// file per run.
// Each entry goes to the operating system in one write call as it happens, with no buffer of
// our own, so a crash or a kill loses nothing already traced; nothing waits for the disk.
// A log that cannot be written is reported once in the trace and then left alone: the program
// goes on without it.
#include <QFile>
#include <string>
#include <string_view>

#include "console/MainModel.h"

namespace telvane {

class SessionLog {
 public:
  // Follows the model's trace from now on.
  explicit SessionLog(MainModel& model);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Creates `folder` when missing, opens a new log in it named for `start`, and deletes all
  // but the newest LogFilesKept logs there.
  void Start(const std::string& folder, const LocalTime& start);
  // A line for support that the trace does not show, stamped now.
  void Note(const std::string& text);

  bool IsOpen() const { return file_.isOpen(); }
  const std::string& Folder() const { return folder_; }
  // The file of this run; empty when none could be created.
  std::string Path() const { return file_.fileName().toStdString(); }

 private:
  bool Open(const LocalTime& start);
  void DeleteOldLogs(const LocalTime& start);
  void Append(const std::string& entry);
  void Fail(const std::string& what);

  MainModel& model_;
  std::string folder_;
  QFile file_;
};

}  // namespace telvane
