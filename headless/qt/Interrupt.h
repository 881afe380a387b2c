#pragma once
// Ctrl-C for the headless runs: the signal only sets a flag, which a run looks at at each of
// its steps, so nothing but that flag is touched inside the signal handler.
namespace telvane {

void WatchInterrupt();
bool InterruptRequested();

}  // namespace telvane
