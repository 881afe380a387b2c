#include "headless/CommandLine.h"

#include <stdexcept>
#include <string_view>

#include "common/FileVerInf.h"

namespace telvane {
namespace {

constexpr std::string_view Usage =
    "Usage: telvane [--help | --version | --ports] [Qt options]\n"
    "       telvane --echo-test LOOPS --port N [--interval MS] [--report FILE.csv]\n"
    "               [--min-replies PERCENT] [--timeout SECONDS] [--expect N | --expect 1,2,4]\n"
    "       telvane --check --port N [--expect N | --expect 1,2,4] [--loops N] [--interval MS]\n"
    "               [--awards SECONDS] [--report FILE.pdf] [--csv FILE] [--json FILE]\n"
    "               [--operator TEXT] [--event TEXT] [--timeout SECONDS]\n";

constexpr std::string_view HelpText =
    "\n"
    "Tests the judges' scoring terminals (MTE units) of a diving competition through one\n"
    "serial port. Without an option it opens its window.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the program's file version and exit\n"
    "  --ports    list the serial ports: number, device, stable name, maker and product,\n"
    "             USB vendor:product and serial number, and whether each is free, held\n"
    "             by another program (which) or not permitted (and what to do); exit\n"
    "\n"
    "Headless echo test, without a window or a display: opens port N, finds the units, sends\n"
    "each LOOPS numbered frames and prints each unit's link figures.\n"
    "  --echo-test LOOPS      loops of the echo test, 1 to 1000\n"
    "  --port N               the port number, 1 to 50, as in the window's port selector\n"
    "  --interval MS          echo interval, 80 to 300 ms (default: setting EchoInterval)\n"
    "  --report FILE.csv      also write the figures to this CSV file\n"
    "  --min-replies PERCENT  replies each unit must give, in % of its frames (default 100)\n"
    "  --timeout SECONDS      longest the whole run may take, 1 to 86400 s (default 600)\n"
    "  --expect N | LIST      the units expected: a count 1 to 11 or judge numbers (1,2,4);\n"
    "                         one missing, or any wrong check character, fails the run\n"
    "Exit status: 0 every unit gave enough replies, 3 some did not, 4 no unit was found,\n"
    "2 an option is wrong or the port cannot be opened, 5 the run timed out, 130 Ctrl-C.\n"
    "\n"
    "Headless readiness check: finds the units, sends a test dive to every display, runs an\n"
    "echo test and prints each unit's verdict (ready, warning, not ready) with its reasons.\n"
    "  --check                the readiness check (needs --port N)\n"
    "  --expect N | LIST      the units expected (default: the units found)\n"
    "  --loops N              echo loops, 1 to 1000 (default 40)\n"
    "  --interval MS          echo interval, 80 to 300 ms (default: setting EchoInterval)\n"
    "  --awards SECONDS       also the award round trip: each judge keys an award within\n"
    "                         SECONDS, 1 to 3600\n"
    "  --report FILE.pdf      write the signed report as PDF\n"
    "  --csv FILE             write the results as CSV\n"
    "  --json FILE            write the results as JSON\n"
    "  --operator TEXT        the operator's name for the report\n"
    "  --event TEXT           the event's name for the report\n"
    "  --timeout SECONDS      longest the check may take, 1 to 86400 s (default 900)\n"
    "The limits of the verdicts are those of the [Readiness] section of Telvane.ini.\n"
    "Exit status: 0 ready (warnings allowed), 3 not ready, 4 no unit was found, 2 an option\n"
    "is wrong or the port cannot be opened, 5 the check timed out, 130 Ctrl-C (the figures\n"
    "so far are printed and written).\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, -display NAME, ...) are passed on to the\n"
    "window; any other argument is refused with exit status 2. Without a display the program\n"
    "ends with status 1.\n"
    "keyboard shortcuts: see Help\n"
    "\n"
    "Settings are kept in Telvane.ini and translations read from Telvane.sib, both in the\n"
    "data folder Kelm/OstrelUtils below /var/lib (Linux) or the common application-data\n"
    "folder (Windows); the environment variable TELVANE_COMMON_APPDATA names another\n"
    "folder to use instead of /var/lib or the common application-data folder.\n";

struct QtOption {
  std::string_view Name;
  bool TakesValue;
};

// The options QGuiApplication, QApplication and the X11 platform take from the command line.
constexpr QtOption QtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},  {"display", true},
    {"geometry", true},      {"name", true},
    {"title", true},         {"visual", true},
    {"dialogs", true},       {"nograb", false},
    {"dograb", false},       {"sync", false},
};

// Qt reads its options with one dash or two, and a few with "=value" attached.
const QtOption* FindQtOption(std::string_view argument, bool& valueAttached) {
  if (argument.size() < 2 || argument[0] != '-') return nullptr;
  argument.remove_prefix(argument.substr(0, 2) == "--" ? 2 : 1);
  const std::size_t equals = argument.find('=');
  valueAttached = equals != std::string_view::npos;
  const std::string_view name = argument.substr(0, equals);
  for (const QtOption& option : QtOptions)
    if (option.Name == name) return &option;
  return nullptr;
}

CommandLineOutcome Refused(const std::string& what) {
  return {2, "telvane: " + what + "\n" + std::string(Usage) +
                 "Try 'telvane --help' for more information.\n"};
}

CommandLineOutcome VersionOutcome() {
  try {
    TFileVersionInfo info;
    return {0, "Telvane " + info.StrVerFileVersion() + "\n"};
  } catch (const std::runtime_error& error) {
    return {1, "Telvane: " + std::string(error.what()) + "\n"};
  }
}

// The value of Qt option `name` on the command line, when given.
std::optional<std::string> QtOptionValue(int argc, const char* const* argv, std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    bool attached = false;
    const QtOption* option = FindQtOption(argv[i], attached);
    if (!option || option->Name != name) continue;
    const std::string_view argument = argv[i];
    if (attached) return std::string(argument.substr(argument.find('=') + 1));
    if (i + 1 < argc) return std::string(argv[i + 1]);
  }
  return std::nullopt;
}

bool IsSet(const char* variable) { return variable && *variable; }

}  // namespace

// --help and --version are answered once the whole line is known to be right: beside an
// argument that is not, they are refused like any other wrong line. The first of them counts.
std::optional<CommandLineOutcome> HandleCommandLine(int argc, const char* const* argv) {
  std::string_view asked;
  auto answer = [&]() -> std::optional<CommandLineOutcome> {
    if (asked == "--help") return CommandLineOutcome{0, std::string(Usage) + std::string(HelpText)};
    if (asked == "--version") return VersionOutcome();
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "--version") {
      if (asked.empty()) asked = argument;
      continue;
    }
    // The headless echo test and check read the rest of the command line themselves.
    if (argument == "--echo-test" || argument == "--check") return answer();
    if (argument == "--ports") {
      if (argc == 2) return std::nullopt;
      return Refused("--ports takes no other argument");
    }
    bool attached = false;
    if (const QtOption* option = FindQtOption(argument, attached)) {
      if (!option->TakesValue || attached) continue;
      if (i + 1 == argc) return Refused("option " + std::string(argument) + " needs a value");
      ++i;
      continue;
    }
    if (!argument.empty() && argument[0] == '-')
      return Refused("unknown option " + std::string(argument));
    return Refused("unexpected argument '" + std::string(argument) + "'");
  }
  return answer();
}

std::optional<std::string> NoDisplayReason(int argc, const char* const* argv,
                                           const DisplayEnvironment& environment) {
  const std::string platform = QtOptionValue(argc, argv, "platform")
                                   .value_or(environment.Platform ? environment.Platform : "");
  const bool x11 = IsSet(environment.Display) || QtOptionValue(argc, argv, "display");
  const bool wayland = IsSet(environment.WaylandDisplay);
  // Qt tries the platforms of a list such as "wayland;xcb" in turn.
  const bool any = platform.empty();
  const bool wantsX11 = any || platform.find("xcb") != std::string::npos;
  const bool wantsWayland = any || platform.find("wayland") != std::string::npos;
  if (!wantsX11 && !wantsWayland) return std::nullopt;
  if ((wantsX11 && x11) || (wantsWayland && wayland)) return std::nullopt;
  if (wantsX11 && wantsWayland) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  return wantsX11 ? "no display: DISPLAY is not set" : "no display: WAYLAND_DISPLAY is not set";
}

}  // namespace telvane
