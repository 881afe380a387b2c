// The table of link figures as rows, CSV and text, from figures put in by hand.
#include <gtest/gtest.h>

#include "reports/LinkStatsTable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

// A row with only the judge, the loss and the median set; every other field keeps its default.
LinkStatsRow Row(int judge, std::optional<double> lost, std::optional<double> median) {
  LinkStatsRow row;
  row.Judge = judge;
  row.LostPercent = lost;
  row.RttMedianMs = median;
  return row;
}

// Three rows show the shapes a row can take: full figures, a judge never found (found is 0), and a
// found unit with no figures. Figures get one decimal: 6.25 becomes 6.2, and 39.96 and 40.04 both
// become 40.0. Absent counts are written as 0, while absent figures leave the field empty.
TEST(LinkStatsTableTest, CsvHasTheFixedColumnsAndEmptyFieldsWhereThereIsNoValue) {
  LinkStatsRow full;
  full.Judge = 4;
  full.Serial = "E8N4";
  full.Battery = 64;
  full.Sent = 40;
  full.Replies = 35;
  full.LostPercent = 12.5;
  full.RttMinMs = 3.0;
  full.RttMedianMs = 6.25;
  full.RttP95Ms = 39.96;
  full.RttMaxMs = 40.04;
  full.Late = 2;
  full.BadCheck = 1;
  LinkStatsRow empty;
  empty.Judge = 11;
  empty.Serial = "N,7\"R";
  LinkStatsRow missing;
  missing.Judge = 9;
  missing.NotFound = true;
  // Rows come out in the order given, not sorted: 4, 9, 11.
  EXPECT_EQ(LinkStatsCsv({full, missing, empty}),
            "judge,serial,battery,sent,replies,lost_percent,rtt_min_ms,rtt_median_ms,rtt_p95_ms,"
            "rtt_max_ms,late,bad_check,found\n"
            "4,E8N4,64,40,35,12.5,3.0,6.2,40.0,40.0,2,1,1\n"
            "9,,,0,0,,,,,,0,0,0\n"
            "11,\"N,7\"\"R\",,0,0,,,,,,0,0,1\n");
  // No rows still gives the header line.
  EXPECT_EQ(LinkStatsCsv({}), std::string(LinkStatsCsvHeader) + "\n");
}

// An expected judge that did not answer stands in judge order as a row of its own; one that
// answered, or a number no unit can have, adds nothing.
TEST(LinkStatsTableTest, ExpectedJudgesWithoutARowGetANotFoundRow) {
  // Rows exist for judges 2 and 5. From the expected list, 1 and 9 get not-found rows, 2 already
  // has a row, and 0 and 12 are dropped. The result is sorted by judge, so 5 lands between 2 and
  // 9.
  std::vector<LinkStatsRow> rows(2);
  rows[0].Judge = 2;
  rows[1].Judge = 5;
  AddExpectedRows(rows, {1, 2, 9, 0, 12});
  std::vector<std::pair<int, bool>> shown;
  for (const auto& row : rows) shown.emplace_back(row.Judge, row.NotFound);
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {5, false}, {9, true}}));
  const std::string text = LinkStatsText(rows, {});
  // Judge 1 is right-aligned in five characters, with a dash where the serial code would be.
  EXPECT_NE(text.find("\n    1  -"), std::string::npos) << text;
  // The not-found words follow the last count column, at the end of the row.
  EXPECT_NE(text.find("0  not found\n"), std::string::npos) << text;
}

// What a unit sent or an operator typed never reaches a spreadsheet as a formula.
TEST(LinkStatsTableTest, CsvFieldsAreQuotedWhereTheyMustBeAndNeverReadAsAFormula) {
  // Pairs of a raw field and its written form. A field starting with =, +, -, @, tab or carriage
  // return gets an apostrophe in front. A comma, quote, line feed or carriage return makes the
  // field quoted, with inner quotes doubled. An "=" later in the field, as in "a=b", changes
  // nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"E8N4", "E8N4"},
      {"", ""},
      {"N,7\"R", "\"N,7\"\"R\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"=1+2", "'=1+2"},
      {"+41 79", "'+41 79"},
      {"-3", "'-3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"a=b", "a=b"},
  };
  for (const auto& [field, written] : cases) EXPECT_EQ(CsvField(field), written) << field;
}

TEST(LinkStatsTableTest, OneDecimalWithAPointWhateverTheLocale) {
  EXPECT_EQ(OneDecimal(0.0), "0.0");
  EXPECT_EQ(OneDecimal(100.0), "100.0");
  EXPECT_EQ(OneDecimal(33.333), "33.3");
  // 0.96 rounds up across the whole number.
  EXPECT_EQ(OneDecimal(0.96), "1.0");
  // An absent value gives empty text, matching the empty CSV fields.
  EXPECT_EQ(OneDecimal(std::nullopt), "");
}

// MostLost goes to every unit with the highest loss, ties included, but only when that loss is
// above zero. Slowest goes to units whose median is at least twice the lowest median: 20.0 against
// 10.0 is flagged, 19.9 is not, and a lone unit is never twice itself. A unit with no median takes
// no part in the speed comparison.
TEST(LinkStatsTableTest, WorstUnitsAreTheMostLossAndAMedianTwiceTheFastest) {
  struct Case {
    const char* what;
    std::vector<LinkStatsRow> rows;
    std::vector<bool> mostLost, slowest;
  };
  const std::vector<Case> cases = {
      {"nothing lost, all alike",
       {Row(1, 0.0, 6.0), Row(2, 0.0, 7.0)},
       {false, false},
       {false, false}},
      {"one loses most, one is slow",
       {Row(1, 5.0, 6.0), Row(2, 12.0, 6.0), Row(3, 0.0, 40.0)},
       {false, true, false},
       {false, false, true}},
      {"a tie for the most loss",
       {Row(1, 10.0, 6.0), Row(2, 10.0, 6.0)},
       {true, true},
       {false, false}},
      {"slowest just under twice",
       {Row(1, 0.0, 10.0), Row(2, 0.0, 19.9)},
       {false, false},
       {false, false}},
      {"slowest exactly twice",
       {Row(1, 0.0, 10.0), Row(2, 0.0, 20.0)},
       {false, false},
       {false, true}},
      {"one unit alone", {Row(1, 0.0, 80.0)}, {false}, {false}},
      {"no reply at all",
       {Row(1, 100.0, std::nullopt), Row(2, 0.0, 3.0)},
       {true, false},
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LinkStatsRow> rows = c.rows;
    MarkWorstUnits(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].MostLost, c.mostLost[i]) << "judge " << rows[i].Judge;
      EXPECT_EQ(rows[i].Slowest, c.slowest[i]) << "judge " << rows[i].Judge;
    }
  }
}

// These rows are built from the engine that the fixture's port feeds, not by hand.
class LinkStatsRowsTest : public EngineFixture {};

// One row per judge of the last scan in judge order, the serial code and battery level each
// unit reported, control characters of a garbled serial code shown as "?".
TEST_F(LinkStatsRowsTest, RowsFollowTheJudgesOfTheScanInJudgeOrder) {
  OpenPort();
  // The judge number is sent in hexadecimal: "0B" is 11 and "02" is 2.
  Receive(ConfigReply("0B", "56", "N7R1"));
  Receive(ConfigReply("02", "85", std::string("B\x01X\xE9")));
  Receive(ConfigReply("0C", "50", "ZZZZ"));  // no unit 12: no row
  // Judge 2 comes first, though its reply arrived second.
  const auto rows = LinkStatsRows(engine);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Judge, 2);
  // The control byte becomes "?", and the byte 0xE9 comes out as two UTF-8 bytes.
  EXPECT_EQ(rows[0].Serial, "B?X\xC3\xA9");
  EXPECT_EQ(rows[0].Battery, 85);
  EXPECT_EQ(rows[1].Judge, 11);
  EXPECT_EQ(rows[1].Serial, "N7R1");
}

// Columns are padded to their heading widths, absent figures show as "-", a unit's flags are named
// after its row, and the last line gives the three line counts passed in, in order.
TEST(LinkStatsTableTest, TextTableAlignsTheColumnsAndNamesTheWorstUnits) {
  LinkStatsRow a = Row(1, 0.0, 3.0);
  a.Serial = "K7P2";
  a.Sent = a.Replies = 20;
  LinkStatsRow b = Row(10, 25.0, 40.0);
  b.Serial = "M3W2";
  b.Sent = 20;
  b.Replies = 15;
  b.MostLost = b.Slowest = true;
  const std::string text = LinkStatsText({a, b}, {1, 2, 3});
  EXPECT_EQ(
      text,
      "judge  serial  battery  sent  replies  lost %  min ms  median ms  p95 ms  max ms  late  bad "
      "check\n"
      "    1  K7P2          -    20       20     0.0       -        3.0       -       -     0      "
      "    0\n"
      "   10  M3W2          -    20       15    25.0       -       40.0       -       -     0      "
      "    0"
      "  most replies lost, slowest\n"
      "line: 1 packets dropped for a non-hexadecimal address, 2 incomplete packets timed out, "
      "3 bytes of noise\n");
}

}  // namespace
}  // namespace telvane::testing
