#include "headless/EchoTestOptions.h"

#include <set>
#include <string_view>

#include "check/ExpectedUnits.h"
#include "common/Text.h"
#include "console/ReadinessTexts.h"

namespace telvane {

namespace {

struct Range {
  const char* what;
  int min;
  int max;
};

// The window's spin edit holds loops 10 to 1000 in steps of 10; a workshop may want fewer.
constexpr Range LoopsRange{"LOOPS", 1, 1000};
constexpr Range PortRange{"the port number", 1, 50};
// The test takes its interval from the window's echo-interval spin edit, which holds these.
constexpr Range IntervalRange{"the echo interval", 80, 300};
constexpr Range PercentRange{"PERCENT", 0, 100};
constexpr Range TimeoutRange{"the timeout", 1, 86400};

int Number(const std::string& text, const Range& range) {
  const auto value = ParseInt(text);
  if (!value || *value < range.min || *value > range.max)
    throw EchoTestOptionError(std::string(range.what) + " must be a whole number from " +
                              std::to_string(range.min) + " to " + std::to_string(range.max) +
                              ", not '" + text + "'");
  return *value;
}

}  // namespace

std::vector<int> ParseExpectOption(const std::string& text) {
  const auto parsed = ParseExpectedUnits(text);
  if (const auto* judges = std::get_if<std::vector<int>>(&parsed)) return *judges;
  Translator english;
  LoadReadinessTexts(english);
  throw EchoTestOptionError("--expect: " +
                            ExpectedUnitsMessage(std::get<ExpectedUnitsError>(parsed), english));
}

bool IsEchoTestCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--echo-test") return true;
  return false;
}

EchoTestOptions ParseEchoTestOptions(const std::vector<std::string>& args) {
  EchoTestOptions options;
  std::set<std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EchoTestOptionError(option + " needs a value");
      return args[++i];
    };
    if (!given.insert(option).second) throw EchoTestOptionError(option + " is given twice");
    if (option == "--echo-test") {
      options.Loops = Number(value(), LoopsRange);
    } else if (option == "--port") {
      options.Port = Number(value(), PortRange);
    } else if (option == "--interval") {
      options.IntervalMs = Number(value(), IntervalRange);
    } else if (option == "--report") {
      options.ReportPath = value();
      if (options.ReportPath.empty()) throw EchoTestOptionError("--report needs a file name");
    } else if (option == "--min-replies") {
      options.MinRepliesPercent = Number(value(), PercentRange);
    } else if (option == "--timeout") {
      options.TimeoutSeconds = Number(value(), TimeoutRange);
    } else if (option == "--expect") {
      options.Expected = ParseExpectOption(value());
    } else {
      throw EchoTestOptionError("unknown option '" + option + "' for --echo-test (see --help)");
    }
  }
  if (!given.count("--echo-test")) throw EchoTestOptionError("--echo-test LOOPS is missing");
  if (!given.count("--port")) throw EchoTestOptionError("--echo-test needs --port N");
  return options;
}

}  // namespace telvane
