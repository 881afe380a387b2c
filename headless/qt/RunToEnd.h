#pragma once
// The last steps every headless run takes alike: Ctrl-C asks it to end with the figures so
// far, its end leaves the event loop with its exit status, and a run that cannot start (its
// port cannot be opened, say) ends as a refused command line with the reason on one line.
#include <QCoreApplication>
#include <exception>
#include <iostream>

#include "headless/qt/Interrupt.h"

namespace telvane {

template <class Run>
int RunToEnd(Run& run, int refused) {
  run.SetInterruptCheck(InterruptRequested);
  run.SetOnFinished([](int status) { QCoreApplication::exit(status); });
  WatchInterrupt();
  try {
    run.Start();
  } catch (const std::exception& error) {
    std::cerr << "telvane: " << error.what() << std::endl;
    return refused;
  }
  if (!run.Status()) QCoreApplication::exec();
  return run.Status().value_or(refused);
}

}  // namespace telvane
