/*
 * ParseEchoTestOptions turns the arguments after the program name into EchoTestOptions, or throws
 * EchoTestOptionError with a one-line reason. IsEchoTestCommand tells from the full argument
 * vector whether the headless echo test runs at all. The tests cover every value given on a full
 * line, the defaults, and each range bound one step outside what is accepted.
 */
#include <gtest/gtest.h>

#include "headless/EchoTestOptions.h"

namespace telvane::testing {
namespace {

// Options may come in any order. The bounds of 1 loop, port 50, interval 300, 0 percent and a
// timeout of 86400 s are all accepted.
TEST(EchoTestOptionsTest, AFullCommandLineGivesEveryValue) {
  const EchoTestOptions options =
      ParseEchoTestOptions({"--port", "50", "--echo-test", "1", "--interval", "300", "--report",
                            "out.csv", "--min-replies", "0", "--timeout", "86400"});
  EXPECT_EQ(options.Loops, 1);
  EXPECT_EQ(options.Port, 50);
  EXPECT_EQ(options.IntervalMs, 300);
  EXPECT_EQ(options.ReportPath, "out.csv");
  EXPECT_EQ(options.MinRepliesPercent, 0);
  EXPECT_EQ(options.TimeoutSeconds, 86400);
  // The --expect list comes back sorted, so "4,1" gives {1, 4}.
  EXPECT_EQ(ParseEchoTestOptions({"--echo-test", "1", "--port", "1", "--expect", "4,1"}).Expected,
            (std::vector<int>{1, 4}));
}

TEST(EchoTestOptionsTest, DefaultsHoldForWhatIsNotGiven) {
  const EchoTestOptions options = ParseEchoTestOptions({"--echo-test", "1000", "--port", "1"});
  EXPECT_EQ(options.Loops, 1000);
  // IntervalMs stays empty without --interval; the other defaults are no report, 100 percent
  // replies and a 600 s timeout.
  EXPECT_FALSE(options.IntervalMs) << "the EchoInterval setting decides";
  EXPECT_EQ(options.ReportPath, "");
  EXPECT_EQ(options.MinRepliesPercent, 100);
  EXPECT_EQ(options.TimeoutSeconds, 600);
}

// Each refusal is one line that names the culprit.
TEST(EchoTestOptionsTest, WrongCommandLinesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // Each bound is probed one step outside: loops 0 and 1001, port 0 and 51, interval 79 and 301,
  // percent 101 and -1, and timeout 0 and a fraction. Judges in --expect run from 1 to 11 and may
  // not repeat. Each reason is a fragment that must appear somewhere in the message.
  const std::vector<Case> cases = {
      {{"--echo-test", "0", "--port", "1"}, "LOOPS must be a whole number from 1 to 1000, not '0'"},
      {{"--echo-test", "1001", "--port", "1"}, "not '1001'"},
      {{"--echo-test", "ten", "--port", "1"}, "not 'ten'"},
      {{"--echo-test", "10", "--port", "0"}, "the port number must be a whole number from 1 to 50"},
      {{"--echo-test", "10", "--port", "51"}, "not '51'"},
      {{"--echo-test", "10", "--port", "1", "--interval", "79"}, "the echo interval must"},
      {{"--echo-test", "10", "--port", "1", "--interval", "301"}, "from 80 to 300"},
      {{"--echo-test", "10", "--port", "1", "--min-replies", "101"}, "PERCENT must"},
      {{"--echo-test", "10", "--port", "1", "--min-replies", "-1"}, "not '-1'"},
      {{"--echo-test", "10", "--port", "1", "--timeout", "0"}, "the timeout must"},
      {{"--echo-test", "10", "--port", "1", "--timeout", "1.5"}, "not '1.5'"},
      {{"--echo-test", "10", "--port", "1", "--report", ""}, "--report needs a file name"},
      {{"--echo-test", "10", "--port"}, "--port needs a value"},
      {{"--echo-test", "10"}, "--echo-test needs --port N"},
      {{"--port", "3"}, "--echo-test LOOPS is missing"},
      {{"--echo-test", "10", "--port", "1", "--port", "2"}, "--port is given twice"},
      {{"--echo-test", "10", "--port", "1", "--verbose"}, "unknown option '--verbose'"},
      {{"--echo-test", "10", "--port", "1", "--expect", "1,12"},
       "--expect: Expected units: '12' is not from 1 to 11"},
      {{"--echo-test", "10", "--port", "1", "--expect", "3,3"}, "judge 3 is given twice"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    // Reaching ADD_FAILURE means the line was accepted. Only EchoTestOptionError is caught, so any
    // other exception fails the test as well.
    try {
      ParseEchoTestOptions(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const EchoTestOptionError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

TEST(EchoTestOptionsTest, OnlyACommandLineNamingTheEchoTestRunsIt) {
  // --echo-test need not come first; --port may stand before it.
  const char* headless[] = {"telvane", "--port", "3", "--echo-test", "10"};
  const char* window[] = {"telvane", "-platform", "offscreen"};
  EXPECT_TRUE(IsEchoTestCommand(5, headless));
  EXPECT_FALSE(IsEchoTestCommand(3, window));
}

}  // namespace
}  // namespace telvane::testing
