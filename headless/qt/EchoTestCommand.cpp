#include "headless/qt/EchoTestCommand.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "common/qt/QtTimer.h"
#include "settings/DataPath.h"
#include "headless/EchoTestRun.h"
#include "console/Guard.h"
#include "console/MainModel.h"
#include "console/Startup.h"
#include "engine/MTEs.h"
#include "link/qt/QtSerialPort.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace telvane {

namespace {

// Set by Ctrl-C; the run looks at it at each of its steps, so nothing but this flag is touched
// inside the signal handler.
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void RequestInterrupt(int) { interruptRequested = 1; }

}  // namespace

int RunEchoTestCommand(int argc, char* argv[]) {
  EchoTestOptions options;
  try {
    options = ParseEchoTestOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const EchoTestOptionError& error) {
    std::cerr << "telvane: " << error.what() << std::endl;
    return EchoTestRun::Refused;
  }

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("Telvane");
  const std::string settingsFile = SettingsFilePath();

  MainModel model;
  QtTimerSource qtTimers;
  GuardedTimerSource timers(qtTimers, model);
  QtSerialPort port(PortMap::Load(settingsFile));
  port.SetOnWritten([&qtTimers] { qtTimers.Wrote(); });
  TfrmMTEs engine(port, timers, model);
  // The window's own values from the settings file, which is only read: a missing file or
  // folder leaves the defaults.
  Startup startup(model, engine);
  model.ShowStartState();
  if (!settingsFile.empty()) {
    startup.IniFile.emplace(settingsFile);
    startup.ReadSettings();
  }
  model.AttachEngine(engine);
  engine.FormCreate();
  startup.FormShow();

  EchoTestRun run(model, engine, timers, options, std::cout, std::cerr);
  run.SetProgressOnOneLine(isatty(fileno(stderr)) != 0);
  run.SetInterruptCheck([] { return interruptRequested != 0; });
  run.SetOnFinished([](int status) { QCoreApplication::exit(status); });
  std::signal(SIGINT, RequestInterrupt);
  try {
    run.Start();
  } catch (const std::exception& error) {
    std::cerr << "telvane: " << error.what() << std::endl;
    return EchoTestRun::Refused;
  }
  if (!run.Status()) app.exec();
  engine.FormClose();
  return run.Status().value_or(EchoTestRun::Refused);
}

}  // namespace telvane
