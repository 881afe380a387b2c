#pragma once
// `telvane --check ...`: the headless readiness check on a QCoreApplication, or with --report
// on a GUI application of the offscreen platform: it needs no display. Returns the program's exit status.
namespace telvane {

int RunCheckCommand(int argc, char* argv[]);

}  // namespace telvane
