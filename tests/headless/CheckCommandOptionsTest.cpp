/*
 * Tests ParseCheckCommandOptions, which turns a list of argument strings into a
 * CheckCommandOptions. The first test gives every option and reads each field back, then gives
 * only the required ones and checks the defaults. The second feeds command lines that must be
 * refused and checks that each EchoTestOptionError message names the wrong part and stays on one
 * line.
 */
#include <gtest/gtest.h>

#include "headless/CheckCommandOptions.h"

namespace telvane::testing {
namespace {

TEST(CheckCommandOptionsTest, AFullCommandLineGivesEveryValueAndTheRestTheirDefaults) {
  const CheckCommandOptions full = ParseCheckCommandOptions(
      {"--check", "--port", "3", "--expect", "1,2,4", "--loops", "100", "--interval", "120",
       "--awards", "45", "--report", "r.pdf", "--csv", "r.csv", "--json", "r.json", "--operator",
       "J. Smith", "--event", "Nationals", "--timeout", "60"});
  EXPECT_EQ(full.Port, 3);
  EXPECT_EQ(full.Expected, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(full.Loops, 100);
  EXPECT_EQ(full.IntervalMs, 120);
  EXPECT_EQ(full.AwardSeconds, 45);
  EXPECT_EQ(full.PdfPath, "r.pdf");
  EXPECT_EQ(full.CsvPath, "r.csv");
  EXPECT_EQ(full.JsonPath, "r.json");
  EXPECT_EQ(full.Operator, "J. Smith");
  EXPECT_EQ(full.Event, "Nationals");
  EXPECT_EQ(full.TimeoutSeconds, 60);

  // Only --port and --check are given, with --check last, so every other value falls to its
  // default.
  const CheckCommandOptions plain = ParseCheckCommandOptions({"--port", "1", "--check"});
  EXPECT_TRUE(plain.Expected.empty());
  EXPECT_EQ(plain.Loops, 40);
  // An unset interval and an unset award time both test false here.
  EXPECT_FALSE(plain.IntervalMs);
  EXPECT_FALSE(plain.AwardSeconds) << "no award round trip unless asked for";
  EXPECT_EQ(plain.PdfPath + plain.CsvPath + plain.JsonPath, "");
}

TEST(CheckCommandOptionsTest, WrongCommandLinesAreRefusedNamingTheWrongPart) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // Each case pairs a command line with a part its message must contain. Several reasons are cut
  // short, such as "the echo interval must", so only the start of the wording is pinned.
  const std::vector<Case> cases = {
      {{"--check"}, "--check needs --port N"},
      {{"--check", "--port", "0"}, "the port number must be a whole number from 1 to 50"},
      {{"--check", "--port", "1", "--expect", "0"}, "'0' is not from 1 to 11"},
      {{"--check", "--port", "1", "--expect", "12"}, "'12' is not from 1 to 11"},
      {{"--check", "--port", "1", "--expect", "1,b,3"}, "'b' is not a number"},
      {{"--check", "--port", "1", "--expect", "2,5,2"}, "judge 2 is given twice"},
      {{"--check", "--port", "1", "--loops", "0"}, "--loops must be a whole number from 1 to 1000"},
      {{"--check", "--port", "1", "--interval", "50"}, "the echo interval must"},
      {{"--check", "--port", "1", "--awards", "x"}, "--awards must"},
      {{"--check", "--port", "1", "--csv", ""}, "--csv needs a file name"},
      {{"--check", "--port", "1", "--report"}, "--report needs a value"},
      {{"--check", "--port", "1", "--loops", "5", "--loops", "6"}, "--loops is given twice"},
      {{"--check", "--port", "1", "--min-replies", "50"}, "unknown option '--min-replies'"},
      {{"--check", "--port", "1", "--verbose"}, "unknown option '--verbose'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    // The joined arguments name the failing case in gtest's output.
    SCOPED_TRACE(line);
    try {
      ParseCheckCommandOptions(c.args);
      // This is reached only when parsing did not throw, which is a failure for every case here.
      ADD_FAILURE() << "accepted";
    } catch (const EchoTestOptionError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      // A refusal message must be a single line.
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace telvane::testing
