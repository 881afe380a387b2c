#include "headless/CheckCommandOptions.h"

#include <set>
#include <string_view>

#include "common/Text.h"

namespace telvane {

namespace {

int Number(const std::string& option, const std::string& text, int min, int max) {
  const auto value = ParseInt(text);
  if (!value || *value < min || *value > max)
    throw EchoTestOptionError(option + " must be a whole number from " + std::to_string(min) +
                              " to " + std::to_string(max) + ", not '" + text + "'");
  return *value;
}

}  // namespace

bool IsCheckCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--check") return true;
  return false;
}

CheckCommandOptions ParseCheckCommandOptions(const std::vector<std::string>& args) {
  CheckCommandOptions options;
  std::set<std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (!given.insert(option).second) throw EchoTestOptionError(option + " is given twice");
    if (option == "--check") continue;
    if (i + 1 >= args.size()) {
      const bool known = option == "--port" || option == "--expect" || option == "--loops" ||
                         option == "--interval" || option == "--awards" || option == "--report" ||
                         option == "--csv" || option == "--json" || option == "--operator" ||
                         option == "--event" || option == "--timeout";
      throw EchoTestOptionError(known ? option + " needs a value"
                                      : "unknown option '" + option + "' for --check (see --help)");
    }
    const std::string& value = args[++i];
    auto file = [&](std::string& path) {
      if (value.empty()) throw EchoTestOptionError(option + " needs a file name");
      path = value;
    };
    if (option == "--port") options.Port = Number("the port number", value, 1, 50);
    else if (option == "--expect") options.Expected = ParseExpectOption(value);
    else if (option == "--loops") options.Loops = Number("--loops", value, 1, 1000);
    else if (option == "--interval") options.IntervalMs = Number("the echo interval", value, 80, 300);
    else if (option == "--awards") options.AwardSeconds = Number("--awards", value, 1, 3600);
    else if (option == "--report") file(options.PdfPath);
    else if (option == "--csv") file(options.CsvPath);
    else if (option == "--json") file(options.JsonPath);
    else if (option == "--operator") options.Operator = value;
    else if (option == "--event") options.Event = value;
    else if (option == "--timeout") options.TimeoutSeconds = Number("the timeout", value, 1, 86400);
    else throw EchoTestOptionError("unknown option '" + option + "' for --check (see --help)");
  }
  if (!given.count("--port")) throw EchoTestOptionError("--check needs --port N");
  return options;
}

}  // namespace telvane
