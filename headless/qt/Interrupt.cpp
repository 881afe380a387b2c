/*
 * Ctrl-C only sets a flag of the signal-safe type; runs read it at each step.
 */
#include "headless/qt/Interrupt.h"

#include <csignal>

namespace telvane {

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void RequestInterrupt(int) { interruptRequested = 1; }

}  // namespace

void WatchInterrupt() { std::signal(SIGINT, RequestInterrupt); }
bool InterruptRequested() { return interruptRequested != 0; }

}  // namespace telvane
