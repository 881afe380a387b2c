#pragma once
// What a headless run needs of the program, made in start-up order: the window model without
// a widget, the timers, the port, the engine and start-up with the window's own values from
// the settings file, which is only read (a missing file or folder leaves the defaults). The
// application object must exist first.
#include <optional>
#include <string>

#include "common/qt/QtTimer.h"
#include "console/Guard.h"
#include "console/MainModel.h"
#include "console/Startup.h"
#include "engine/MTEs.h"
#include "link/qt/QtSerialPort.h"

namespace telvane {

struct HeadlessProgram {
  HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;
  ~HeadlessProgram();

  const std::string settingsFile;
  MainModel model;
  QtTimerSource qtTimers;
  GuardedTimerSource timers{qtTimers, model};
  QtSerialPort port;
  TfrmMTEs engine{port, timers, model};
  Startup startup{model, engine};
};

}  // namespace telvane
