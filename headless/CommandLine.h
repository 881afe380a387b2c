#pragma once
// The command line, answered before any window exists: --help and --version, Qt's own options
// (left to the window), and anything else refused. Then whether a display can be reached.
#include <optional>
#include <string>

namespace telvane {

struct CommandLineOutcome {
  int ExitCode = 0;
  // For standard output when ExitCode is 0, for standard error otherwise.
  std::string Output;
};

// Nothing when the program should go on and open its window. An option it does not know, a
// Qt option without its value and a stray argument end it with status 2.
std::optional<CommandLineOutcome> HandleCommandLine(int argc, const char* const* argv);

// The environment as the window system's choice sees it; null for a variable that is not set.
struct DisplayEnvironment {
  const char* Platform = nullptr;  // QT_QPA_PLATFORM
  const char* Display = nullptr;   // DISPLAY
  const char* WaylandDisplay = nullptr;
};

// Why no window can be shown ("no display: ..."), or nothing when a display is there or the
// platform needs none (offscreen, a frame buffer). A -platform or -display option counts
// before the environment.
std::optional<std::string> NoDisplayReason(int argc, const char* const* argv,
                                           const DisplayEnvironment& environment);

}  // namespace telvane
