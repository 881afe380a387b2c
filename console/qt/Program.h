#pragma once
// The whole program put together in start-up order: the main window first, then the serial
// port, the timers and the engine behind it, then start-up proper. The session log follows
// the trace from the first line on. The program's main() and the end-to-end tests build
// exactly this, so what the tests drive is what operators run.
#include <string>

#include "common/qt/QtTimer.h"
#include "console/Guard.h"
#include "console/MainModel.h"
#include "console/Startup.h"
#include "console/qt/Main.h"
#include "console/qt/SessionLog.h"
#include "engine/MTEs.h"
#include "link/qt/PortWatch.h"
#include "link/qt/QtSerialPort.h"

namespace telvane {

class Program {
 public:
  // Needs the application object. The settings folder is looked up now: its "Ports" section
  // pins port numbers to devices before the engine probes them.
  Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The session log (in LogFolder()), start-up and creation of both windows; `programFile` is
  // the program's own file (its version information is read from it).
  void Start(const std::string& programFile);
  // Shows the window and runs what start-up does once it is on screen.
  void Show();
  // Saves the settings and closes the port. Closing the window runs it; it runs once, later
  // calls do nothing.
  void Close();

  MainModel model;
  TfrmMain frmMain{model};

  // For what is composed on top of the window (the readiness check).
  TfrmMTEs& Engine() { return frmMTEs_; }
  TimerSource& Timers() { return timers_; }
  // The settings file, saved once at close; nothing without a data folder.
  Settings* SettingsFile() { return startup_.IniFile ? &*startup_.IniFile : nullptr; }

 private:
  void NoteStart(const std::string& programFile);
  void NoteLanguage(const char* what);

  // Outlives the port, whose closing it records.
  SessionLog log_{model};
  QtTimerSource qtTimers_;
  GuardedTimerSource timers_{qtTimers_, model};
  QtSerialPort port_;
  PortWatch portWatch_;
  TfrmMTEs frmMTEs_;
  Startup startup_;
  bool closed_ = false;
};

}  // namespace telvane
