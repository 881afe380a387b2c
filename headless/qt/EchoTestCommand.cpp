/*
 * Runs the headless echo test from the command line. Options are parsed before the Qt application
 * exists, so a wrong command line is refused with one line and no event loop.
 */
#include "headless/qt/EchoTestCommand.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "headless/EchoTestRun.h"
#include "headless/qt/HeadlessProgram.h"
#include "headless/qt/RunToEnd.h"

#ifdef _WIN32
#include <io.h>
// Windows spells these with a leading underscore; the aliases let one call work on both.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace telvane {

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
  HeadlessProgram program;

  EchoTestRun run(program.model, program.engine, program.timers, options, std::cout, std::cerr);
  // Only a terminal gets its progress line rewritten in place; a pipe or file gets a line per
  // update.
  run.SetProgressOnOneLine(isatty(fileno(stderr)) != 0);
  return RunToEnd(run, EchoTestRun::Refused);
}

}  // namespace telvane
