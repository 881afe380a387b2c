/*
 * HandleCommandLine decides from the full argument vector whether the program answers at once or
 * opens its window. An empty result means the window; a value holds the exit code and the text to
 * print. Help and version exit with 0. Any unknown option, stray argument or option missing its
 * value exits with 2, and it wins over help or version wherever it stands. NoDisplayReason reads
 * the same arguments together with a DisplayEnvironment and names the missing display variable
 * when the chosen platform needs one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "headless/CommandLine.h"

namespace telvane {
namespace {

// Adds the program name as argv[0], since HandleCommandLine takes the whole command line.
std::optional<CommandLineOutcome> Handle(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "telvane");
  return HandleCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, HelpAndVersionAnswerAndExitWhereverTheyStand) {
  const auto help = Handle({"-platform", "offscreen", "--help"});
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->ExitCode, 0);
  // rfind from position 0 can only match at the start, so this checks that the help begins with
  // the usage.
  EXPECT_EQ(help->Output.rfind("Usage: telvane", 0), 0u);
  EXPECT_NE(help->Output.find("--version"), std::string::npos);
  EXPECT_NE(help->Output.find("\nkeyboard shortcuts: see Help\n"), std::string::npos);

  // The tests' own file carries the program's version block.
  const auto version = Handle({"--version"});
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->ExitCode, 0);
  EXPECT_EQ(version->Output, std::string("Telvane ") + TELVANE_PROJECT_VERSION + "\n");
}

// Options that take a value, such as -platform, -style, -qwindowgeometry and -display, must have
// that value skipped rather than refused as a stray argument. Single-dash, double-dash and =value
// spellings all pass through.
TEST(CommandLineTest, QtOptionsWithTheirValuesOpenTheWindow) {
  const std::vector<std::vector<const char*>> lines = {
      {},
      {"-platform", "offscreen"},
      {"--platform", "offscreen", "-reverse"},
      {"-style", "fusion", "-qwindowgeometry", "800x600+0+0", "--widgetcount"},
      {"-qmljsdebugger=port:3768", "-display", ":1"},
  };
  // The line's length is streamed to tell the failing case apart.
  for (const auto& line : lines) EXPECT_FALSE(Handle(line).has_value()) << line.size();
}

// The headless echo test reads its own options; what stands before it is still checked.
TEST(CommandLineTest, EchoTestLeavesItsOptionsToItselfButNotWhatComesFirst) {
  // Whatever follows --echo-test, even a loop count that is not a number, is not judged here.
  EXPECT_FALSE(Handle({"--echo-test", "5", "--port", "1", "--report", "out.csv"}).has_value());
  EXPECT_FALSE(Handle({"--echo-test", "nonsense"}).has_value());
  const auto help = Handle({"--help", "--echo-test", "5"});
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->ExitCode, 0);
  EXPECT_NE(help->Output.find("--echo-test LOOPS"), std::string::npos);
  const auto refused = Handle({"--bogus", "--echo-test", "5"});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->ExitCode, 2);
}

TEST(CommandLineTest, AnythingElseIsRefusedByNameWithTheUsageAndStatus2) {
  struct Case {
    std::vector<const char*> arguments;
    const char* firstLine;
  };
  // A fault is reported whether it comes before or after --help or --version, and -version with
  // one dash is not the version option.
  const Case cases[] = {
      {{"--no-such-flag"}, "telvane: unknown option --no-such-flag"},
      {{"--helpful"}, "telvane: unknown option --helpful"},
      {{"-version"}, "telvane: unknown option -version"},
      {{"-platform", "offscreen", "help"}, "telvane: unexpected argument 'help'"},
      {{"settings.ini"}, "telvane: unexpected argument 'settings.ini'"},
      {{"-style"}, "telvane: option -style needs a value"},
      {{"--bogus", "--help"}, "telvane: unknown option --bogus"},
      {{"--ports", "5"}, "telvane: --ports takes no other argument"},
      {{"--help", "--bogus"}, "telvane: unknown option --bogus"},
      {{"--version", "extra"}, "telvane: unexpected argument 'extra'"},
      {{"--help", "--version", "-style"}, "telvane: option -style needs a value"},
  };
  for (const Case& c : cases) {
    const auto refused = Handle(c.arguments);
    ASSERT_TRUE(refused.has_value()) << c.firstLine;
    EXPECT_EQ(refused->ExitCode, 2) << c.firstLine;
    // Only the text up to the first newline is compared; the usage must follow on a later line.
    EXPECT_EQ(refused->Output.substr(0, refused->Output.find('\n')), c.firstLine);
    EXPECT_NE(refused->Output.find("\nUsage: telvane [--help | --version | --ports] [Qt options]\n"),
              std::string::npos)
        << c.firstLine;
  }
}

TEST(CommandLineTest, NoDisplayIsToldWhenThePlatformNeedsOneThatIsNotThere) {
  struct Case {
    std::vector<const char*> arguments;
    DisplayEnvironment environment;
    const char* reason;  // null: a window can be tried
  };
  // The environment's first field names the platform and the other two give DISPLAY and
  // WAYLAND_DISPLAY, as the reasons show; empty strings count as unset. Without a platform, either
  // variable will do. A list such as "wayland;xcb" passes when one of its platforms has its
  // display, and offscreen and linuxfb need none. -platform or --platform overrides the
  // environment in both directions, and -display supplies the X display without the variable.
  const Case cases[] = {
      {{}, {}, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{}, {nullptr, "", ""}, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{}, {nullptr, ":0", nullptr}, nullptr},
      {{}, {nullptr, nullptr, "wayland-0"}, nullptr},
      {{}, {"xcb", nullptr, "wayland-0"}, "no display: DISPLAY is not set"},
      {{}, {"wayland", ":0", nullptr}, "no display: WAYLAND_DISPLAY is not set"},
      {{}, {"wayland;xcb", ":0", nullptr}, nullptr},
      {{}, {"offscreen", nullptr, nullptr}, nullptr},
      {{}, {"linuxfb", nullptr, nullptr}, nullptr},
      {{"-platform", "offscreen"}, {"xcb", nullptr, nullptr}, nullptr},
      {{"--platform", "xcb"}, {"offscreen", nullptr, nullptr}, "no display: DISPLAY is not set"},
      {{"-display", ":3"}, {"xcb", nullptr, nullptr}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<const char*> line = c.arguments;
    line.insert(line.begin(), "telvane");
    const auto reason = NoDisplayReason(static_cast<int>(line.size()), line.data(), c.environment);
    if (c.reason)
      EXPECT_EQ(reason.value_or("(none)"), c.reason);
    else
      EXPECT_FALSE(reason.has_value()) << *reason;
  }
}

}  // namespace
}  // namespace telvane
