#include "console/CommandLine.h"

#include <stdexcept>
#include <string_view>

#include "common/FileVerInf.h"

namespace telvane {
namespace {

constexpr std::string_view HelpText =
    "Usage: telvane [--help | --version]\n"
    "       telvane --echo-test LOOPS --port N [--interval MS] [--report FILE.csv]\n"
    "               [--min-replies PERCENT] [--timeout SECONDS]\n"
    "\n"
    "Tests the judges' scoring terminals (MTE units) of a diving competition through one\n"
    "serial port. Without an option it opens its window.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the program's file version and exit\n"
    "\n"
    "Headless echo test, without a window or a display: opens port N, finds the units, sends\n"
    "each LOOPS numbered frames and prints each unit's link figures.\n"
    "  --echo-test LOOPS      loops of the echo test, 1 to 1000\n"
    "  --port N               the port number, 1 to 50, as in the window's port selector\n"
    "  --interval MS          echo interval, 80 to 300 ms (default: setting EchoInterval)\n"
    "  --report FILE.csv      also write the figures to this CSV file\n"
    "  --min-replies PERCENT  replies each unit must give, in % of its frames (default 100)\n"
    "  --timeout SECONDS      longest the whole run may take, 1 to 86400 s (default 600)\n"
    "Exit status: 0 every unit gave enough replies, 3 some did not, 4 no unit was found,\n"
    "2 an option is wrong or the port cannot be opened, 5 the run timed out, 130 Ctrl-C.\n"
    "\n"
    "Settings are kept in Telvane.ini and translations read from Telvane.sib, both in the\n"
    "data folder Kelm/OstrelUtils below /var/lib (Linux) or the common application-data\n"
    "folder (Windows); the environment variable TELVANE_COMMON_APPDATA names another\n"
    "folder to use instead of /var/lib or the common application-data folder.\n";

CommandLineOutcome VersionOutcome() {
  try {
    TFileVersionInfo info;
    return {0, "Telvane " + info.StrVerFileVersion() + "\n"};
  } catch (const std::runtime_error& error) {
    return {1, "Telvane: " + std::string(error.what()) + "\n"};
  }
}

}  // namespace

std::optional<CommandLineOutcome> HandleCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return CommandLineOutcome{0, std::string(HelpText)};
    if (argument == "--version") return VersionOutcome();
  }
  return std::nullopt;
}

}  // namespace telvane
