#pragma once
// The command line of the headless echo test: `telvane --echo-test LOOPS --port N
// [--interval MS] [--report FILE.csv] [--min-replies PERCENT] [--timeout SECONDS]`. Kept
// apart from the run so that every option and every refusal can be tested without a port.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/PortMap.h"

namespace telvane {

struct EchoTestOptions {
  int Loops = 0;
  int Port = 0;
  // Nothing: the "EchoInterval" setting, as the window starts with it.
  std::optional<int> IntervalMs;
  // Empty: no report file.
  std::string ReportPath;
  int MinRepliesPercent = 100;
  int TimeoutSeconds = 600;
  // Ascending judge numbers; empty: none stated. One missing fails the run.
  std::vector<int> Expected;
};

// A command line the echo test cannot run with; what() is the one-line reason.
class EchoTestOptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole number an option takes, with what the refusal calls it.
struct OptionRange {
  const char* what;
  int min;
  int max;
};
inline constexpr OptionRange PortRange{"the port number", 1, PortMap::HighestPort};
// The test takes its interval from the window's echo-interval spin edit, which holds these.
inline constexpr OptionRange IntervalRange{"the echo interval", 80, 300};
inline constexpr OptionRange TimeoutRange{"the timeout", 1, 86400};

// `text` as a number within `range`; throws EchoTestOptionError naming what it is for.
int OptionNumber(const std::string& text, const OptionRange& range);

// True when the command line asks for the headless echo test.
bool IsEchoTestCommand(int argc, const char* const* argv);

// The judges of an --expect value; throws EchoTestOptionError naming the wrong part.
std::vector<int> ParseExpectOption(const std::string& text);

// `args` without the program name. Throws EchoTestOptionError.
EchoTestOptions ParseEchoTestOptions(const std::vector<std::string>& args);

}  // namespace telvane
