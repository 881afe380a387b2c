#pragma once
// `telvane --echo-test ...`: the echo test without a window and without a display. The same
// window model, engine and operations as the window, on the Qt event loop of a
// QCoreApplication; no widget is ever created on this path.

namespace telvane {

// Parses the command line, runs the test and returns the exit status (headless/EchoTestRun.h).
int RunEchoTestCommand(int argc, char* argv[]);

}  // namespace telvane
