#include "headless/CheckCommandOptions.h"

#include <set>
#include <string_view>


namespace telvane {

namespace {

constexpr OptionRange LoopsRange{"--loops", 1, 1000};
constexpr OptionRange AwardRange{"--awards", 1, 3600};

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
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EchoTestOptionError(option + " needs a value");
      return args[++i];
    };
    auto file = [&](std::string& path) {
      path = value();
      if (path.empty()) throw EchoTestOptionError(option + " needs a file name");
    };
    if (!given.insert(option).second) throw EchoTestOptionError(option + " is given twice");
    if (option == "--check") continue;
    if (option == "--port") options.Port = OptionNumber(value(), PortRange);
    else if (option == "--expect") options.Expected = ParseExpectOption(value());
    else if (option == "--loops") options.Loops = OptionNumber(value(), LoopsRange);
    else if (option == "--interval") options.IntervalMs = OptionNumber(value(), IntervalRange);
    else if (option == "--awards") options.AwardSeconds = OptionNumber(value(), AwardRange);
    else if (option == "--report") file(options.PdfPath);
    else if (option == "--csv") file(options.CsvPath);
    else if (option == "--json") file(options.JsonPath);
    else if (option == "--operator") options.Operator = value();
    else if (option == "--event") options.Event = value();
    else if (option == "--timeout") options.TimeoutSeconds = OptionNumber(value(), TimeoutRange);
    else throw EchoTestOptionError("unknown option '" + option + "' for --check (see --help)");
  }
  if (!given.count("--port")) throw EchoTestOptionError("--check needs --port N");
  return options;
}

}  // namespace telvane
