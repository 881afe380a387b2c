// Finding in the trace: the matches and their count, next and previous with wrap, the case and
// whole-word options, the search in the shown form (control characters as "<SOH>"), and the
// bounded answer to a text that matches everywhere.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/TraceFind.h"

namespace telvane::testing {
namespace {

// Trace keeps raw lines and hands the finder each one through ShownTraceLine, so every search and
// every column refers to the shown form, not the stored bytes.
struct Trace {
  std::deque<std::string> lines;
  LineSource Source() const {
    // The lambda captures this, so a LineSource must not outlive the Trace that made it.
    return [this](std::size_t i) { return ShownTraceLine(lines[i]); };
  }
  FindResult All(std::string_view text, FindOptions options = {}) const {
    return FindAll(TraceFinder(text, options), lines.size(), Source());
  }
  // Next always searches with default FindOptions; from is the match to step away from, and
  // nullopt means nothing has been found yet.
  std::optional<TraceMatch> Next(std::string_view text, std::optional<TraceMatch> from,
                                 bool forward) const {
    return FindNext(TraceFinder(text, {}), lines.size(), Source(), from, forward);
  }
};

const Trace Sample{{
    "==> J7  Loop 1",        // 0
    "<==== J7 Echo 1",       // 1
    "==> J17 Award please",  // 2
    "judge j7 and J7",       // 3
    "==> \x01"
    "0707$AY\x04"
    "K",  // 4
}};

// Reduces each match to its line and start column, so the cases compare positions and ignore the
// rest of each TraceMatch.
std::vector<std::pair<std::size_t, std::size_t>> Where(const FindResult& result) {
  std::vector<std::pair<std::size_t, std::size_t>> where;
  for (const TraceMatch& m : result.Matches) where.emplace_back(m.Line, m.Start);
  return where;
}

TEST(TraceFindTest, OptionsDecideWhichPlacesMatch) {
  using W = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    const char* text;
    FindOptions options;
    W where;
  };
  const std::vector<Case> cases = {
      {"J7", {}, W{{0, 4}, {1, 6}, {3, 6}, {3, 13}}},
      {"J7", {.MatchCase = true}, W{{0, 4}, {1, 6}, {3, 13}}},
      {"J1", {.WholeWord = true}, W{}},
      {"J17", {.WholeWord = true}, W{{2, 4}}},
      {"j7", {.MatchCase = true, .WholeWord = true}, W{{3, 6}}},
      // The shown form: control characters as the log writes them.
      {"<SOH>0707", {}, W{{4, 4}}},
      {"<eot>k", {}, W{{4, 16}}},
      {"", {}, W{}},
  };
  for (const Case& c : cases) EXPECT_EQ(Where(Sample.All(c.text, c.options)), c.where) << c.text;
}

TEST(TraceFindTest, CaseIsIgnoredForAccentedLettersToo) {
  const Trace trace{{"Durée ÉCHO", "ÉCHO"}};
  EXPECT_EQ(trace.All("écho").Matches.size(), 2u);
  EXPECT_EQ(trace.All("DURÉE").Matches.size(), 1u);
  EXPECT_EQ(trace.All("écho", {.MatchCase = true}).Matches.size(), 0u);
}

// Each loop asks for one step more than there are matches so the wrap shows; backward starts at
// the last, so with four matches backward[3] is the first and backward[4] is the last again.
TEST(TraceFindTest, NextAndPreviousVisitEveryMatchAndWrap) {
  const auto all = Sample.All("J7").Matches;
  std::optional<TraceMatch> at;
  std::vector<TraceMatch> forward, backward;
  for (std::size_t i = 0; i < all.size() + 1; ++i)
    forward.push_back(*(at = Sample.Next("J7", at, true)));
  EXPECT_EQ(std::vector<TraceMatch>(forward.begin(), forward.end() - 1), all);
  EXPECT_EQ(forward.back(), all.front()) << "after the last, the first";
  at.reset();
  for (std::size_t i = 0; i < all.size() + 1; ++i)
    backward.push_back(*(at = Sample.Next("J7", at, false)));
  EXPECT_EQ(backward.front(), all.back()) << "with nothing found yet, previous is the last";
  EXPECT_EQ(backward.back(), all.back()) << "before the first, the last";
  EXPECT_EQ(backward[3], all.front());
}

TEST(TraceFindTest, TheOnlyMatchIsItsOwnNextAndNothingFindsNothing) {
  const auto only = Sample.Next("Award", std::nullopt, true);
  ASSERT_TRUE(only);
  EXPECT_EQ(Sample.Next("Award", only, true), only);
  EXPECT_EQ(Sample.Next("Award", only, false), only);
  EXPECT_FALSE(Sample.Next("absent", std::nullopt, true));
  EXPECT_FALSE(Trace{}.Next("J7", std::nullopt, false));
}

// The caller supplies the patterns, so other wording fits: %1 takes the 1-based ordinal of the
// current match, or 0 with none, and %2 the total.
TEST(TraceFindTest, CountReadsAsOrdinalOfTotal) {
  const FindResult result = Sample.All("J7");
  EXPECT_EQ(MatchCountText(result, result.Matches[2], "%1 of %2", "over %1"), "3 of 4");
  EXPECT_EQ(MatchCountText(result, std::nullopt, "%1 of %2", "over %1"), "0 of 4");
  EXPECT_EQ(MatchCountText(Sample.All("none"), std::nullopt, "%1 de %2", "más de %1"), "0 de 0");
}

// 50,000 lines of 60 'a' hold 3,000,000 matches; FindAll keeps only FindLimit of them and sets
// Over, and the total is then written through the "over %1" pattern.
TEST(TraceFindTest, ATextMatchingEverywhereStopsCountingAtTheLimit) {
  Trace full;
  full.lines.assign(50000, std::string(60, 'a'));
  const FindResult result = full.All("a");
  EXPECT_TRUE(result.Over);
  EXPECT_EQ(result.Matches.size(), FindLimit);
  EXPECT_EQ(MatchCountText(result, result.Matches[11], "%1 of %2", "over %1"), "12 of over 10,000");
  // This match lies far past the kept ones, so it has no ordinal and the count text is the bare
  // "over 10,000"; Next still steps from it, from column 3 to 4 on the same line.
  const TraceMatch far{40000, 3, 1};
  EXPECT_EQ(MatchCountText(result, far, "%1 of %2", "over %1"), "over 10,000");
  EXPECT_EQ(full.Next("a", far, true), (TraceMatch{40000, 4, 1}));
}

TEST(TraceFindTest, HostileSearchTextsFindWhatIsThereAndNothingElse) {
  // The third line is built with an explicit length of 3 so it keeps its NUL byte, which the shown
  // form writes as "<0x00>" at column 1.
  Trace trace{
      {std::string(200, 'x'), "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D J3", std::string("a\0b", 3)}};
  // A search text longer than every line matches nothing.
  EXPECT_TRUE(trace.All(std::string(10000, 'x')).Matches.empty());
  EXPECT_EQ(trace.All("\xD7\xA9\xD7\x9C").Matches.size(), 1u) << "right-to-left text";
  EXPECT_EQ(Where(trace.All("<0x00>")), (std::vector<std::pair<std::size_t, std::size_t>>{{2, 1}}));
  EXPECT_TRUE(trace.All(std::string("\x01\x02", 2)).Matches.empty())
      << "raw control bytes are shown as words";
  // A match never starts inside a UTF-8 character: the second byte of "ש" is no match.
  EXPECT_TRUE(trace.All("\xA9").Matches.empty());
}

}  // namespace
}  // namespace telvane::testing
