#pragma once
// The command line of the headless readiness check: `telvane --check --port N
// [--expect N | --expect 1,2,4] [--loops N] [--interval MS] [--awards SECONDS]
// [--report FILE.pdf] [--csv FILE] [--json FILE] [--operator TEXT] [--event TEXT]
// [--timeout SECONDS]`. Kept apart from the run so every refusal is tested without a port.
#include <optional>
#include <string>
#include <vector>

#include "headless/EchoTestOptions.h"

namespace telvane {

struct CheckCommandOptions {
  int Port = 0;
  std::vector<int> Expected;
  int Loops = 40;
  std::optional<int> IntervalMs;
  // Nothing: no award round trip.
  std::optional<int> AwardSeconds;
  std::string PdfPath, CsvPath, JsonPath;
  std::string Operator, Event;
  int TimeoutSeconds = 900;
};

// True when the command line asks for the headless readiness check.
bool IsCheckCommand(int argc, const char* const* argv);

// `args` without the program name. Throws EchoTestOptionError with the one-line reason.
CheckCommandOptions ParseCheckCommandOptions(const std::vector<std::string>& args);

}  // namespace telvane
