// Which trace lines each filter shows: a table of the lines the program writes, and for each
// filter the lines it must leave on screen.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/TraceLineKind.h"
#include "link/Frame.h"

namespace telvane::testing {
namespace {

std::string WithBadCheck(std::string frame) {
  frame.back() = static_cast<char>(frame.back() ^ 0x55);
  return frame;
}

// Each line with a letter, so a filter's result reads as a word.
const std::deque<std::string>& LetteredLines() {
  static const std::deque<std::string> lines = {
      "==> J3  Loop 12",                                       // a
      "<==== J3 Echo 12",                                      // b
      "==> J11 Award please",                                  // c
      "<==== J11 ACK",                                         // d
      "==> " + BuildFrame("0303", '$', "ST", "121203Smith"),   // e
      "<==== " + WithBadCheck(BuildFrame("0303", '$', "AY")),  // f
      "==> Hello 3",                                           // g
      "==> Display 'J:3'",                                     // h
      "Start of MTE Scan",                                     // i
      "Port not open: 2 more frames not sent",                 // j
      "*** Serial port COM1 lost: device removed",             // k
      "MTE 3 battery low",                                     // l
      "Echo test: 13 replies",                                 // m
      "",                                                      // n
      "<==== " + BuildFrame("0B0B", '$', "AY"),                // o
  };
  return lines;
}

std::string Shown(const TraceFilter& filter) {
  std::string letters;
  for (std::size_t i : ShownLines(LetteredLines(), {}, filter)) letters += static_cast<char>('a' + i);
  return letters;
}

TEST(TraceFilterTest, EachFilterAndTheirCombinationsShowExactlyTheirLines) {
  struct Case {
    const char* what;
    TraceFilter filter;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"none", {}, "abcdefghijklmno"},
      {"sent", {.Sent = true}, "acegh"},
      {"received", {.Received = true}, "bdfo"},
      {"program", {.Program = true}, "ijklmn"},
      {"sent and received", {.Sent = true, .Received = true}, "abcdefgho"},
      {"judge 3 by its number and its frames' address", {.Unit = 3}, "abefghl"},
      {"judge 11 by J11 and address 0B", {.Unit = 11}, "cdo"},
      {"judge 3's received lines", {.Received = true, .Unit = 3}, "bf"},
      {"problems: wrong check character and the program's faults", {.ProblemsOnly = true}, "fjk"},
      {"judge 3's problems", {.Unit = 3, .ProblemsOnly = true}, "f"},
      {"a filter hiding every line", {.Sent = true, .ProblemsOnly = true}, ""},
      {"a judge no line names", {.Unit = 7}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.filter), c.shown) << c.what;
}

TEST(TraceFilterTest, WordsThatOnlyLookLikeAJudgeNameNone) {
  for (const char* line : {"LOOP 3", "Jx3", "MTEs 3", "J999", "J", "Hello", "==> J", "Judge:"})
    EXPECT_EQ(KindOfTraceLine(line).Unit, 0) << line;
}

// Most lines of frames name them in words ("<==== J3 ACK"); the bytes kept with such a line
// decide its judge when the words name none, and a wrong check character makes it a problem.
TEST(TraceFilterTest, TheFrameKeptWithALineCountsForItsJudgeAndItsCheck) {
  const std::string ack = BuildFrame("0303", '$', "AY");
  const std::string keepAlive = BuildFrame("0505", '$', "AL");
  const std::deque<std::string> lines = {"<==== J3 ACK", "<==== J3 ACK", "==> Keep Alive",
                                         "Start of MTE Scan"};
  const std::deque<std::string> frames = {ack, WithBadCheck(ack), keepAlive, ""};
  auto shown = [&](const TraceFilter& filter) { return ShownLines(lines, frames, filter); };
  EXPECT_EQ(shown({.ProblemsOnly = true}), (std::vector<std::size_t>{1}));
  EXPECT_EQ(shown({.Unit = 5}), (std::vector<std::size_t>{2}));
  EXPECT_EQ(shown({.Unit = 3}), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(ShownLines(lines, {}, {.ProblemsOnly = true}), std::vector<std::size_t>{})
      << "without the frames the words alone tell no problem";
}

TEST(TraceFilterTest, DamagedFramesInLinesAreProblemsAndNeverCrash) {
  for (const std::string& frame : {std::string("\x01"),
                                   std::string("\x01"
                                               "03"),
                                   std::string("\x01"
                                               "0303$AY"),
                                   std::string("\x01"
                                               "0303$AY\x04")}) {
    const TraceLineKind kind = KindOfTraceLine("<==== " + frame);
    EXPECT_EQ(kind.Source, TraceSource::Received);
    EXPECT_TRUE(kind.Problem) << frame.size();
  }
}

}  // namespace
}  // namespace telvane::testing
