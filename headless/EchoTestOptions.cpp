#include "headless/EchoTestOptions.h"

#include <set>
#include <string_view>

#include "check/ExpectedUnits.h"
#include "common/Text.h"
#include "console/ReadinessTexts.h"

namespace telvane {

namespace {

// The window's spin edit holds loops 10 to 1000 in steps of 10; a workshop may want fewer.
constexpr OptionRange LoopsRange{"LOOPS", 1, 1000};
constexpr OptionRange PercentRange{"PERCENT", 0, 100};

}  // namespace

int OptionNumber(const std::string& text, const OptionRange& range) {
  const auto value = ParseInt(text);
  if (!value || *value < range.min || *value > range.max)
    throw EchoTestOptionError(std::string(range.what) + " must be a whole number from " +
                              std::to_string(range.min) + " to " + std::to_string(range.max) +
                              ", not '" + text + "'");
  return *value;
}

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
      options.Loops = OptionNumber(value(), LoopsRange);
    } else if (option == "--port") {
      options.Port = OptionNumber(value(), PortRange);
    } else if (option == "--interval") {
      options.IntervalMs = OptionNumber(value(), IntervalRange);
    } else if (option == "--report") {
      options.ReportPath = value();
      if (options.ReportPath.empty()) throw EchoTestOptionError("--report needs a file name");
    } else if (option == "--min-replies") {
      options.MinRepliesPercent = OptionNumber(value(), PercentRange);
    } else if (option == "--timeout") {
      options.TimeoutSeconds = OptionNumber(value(), TimeoutRange);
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
