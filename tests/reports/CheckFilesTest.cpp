// A readiness check's results written as JSON and CSV and read back: every field survives,
// outside text of any kind stays intact, and anything that is not such a file is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/CheckCsv.h"
#include "reports/CheckJson.h"
#include "reports/PrintableText.h"
#include "tests/support/SampleCheck.h"

namespace telvane::testing {
namespace {

// Operator text of every awkward kind: quotes, separators, line breaks, control bytes,
// right-to-left and CJK letters.
const std::string Awkward = "Ana \"Ny\", Pool\\2\r\nline\x01\x1F\x7F \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE8\xA3\x81\xE5\x88\xA4";

// Starts from the sample check and sets values that stress each encoder: awkward operator text, a
// 10000-character event, an integer beyond double precision, a lost-line ending, a fractional
// limit, an absent award, a false display acknowledgement and a dated extra reason.
CheckResults AwkwardCheck() {
  CheckResults results = SampleCheck();
  results.Operator = Awkward;
  results.Event = std::string(10000, 'x');
  // 2^53 + 1 = 9007199254740993 is the first integer a double cannot hold, so it must travel as an
  // exact integer.
  results.Line.NoiseBytes = 9007199254740993ull;  // 2^53 + 1: no double holds it
  results.Ending = CheckResults::End::LineLost;
  results.Limits.LostNotReadyPercent = 2.5;
  results.Units[1].Award = std::nullopt;
  results.Units[2].DisplayAcked = false;
  results.Units[5].Reasons.push_back(Reason(VerdictReason::Kind::WorseThanLastCheck, Verdict::Warning));
  results.Units[5].Reasons.back().Since = "2026-12-01 18:00";
  return results;
}

TEST(CheckJsonTest, EveryFieldComesBackAsWritten) {
  const CheckResults written = AwkwardCheck();
  const std::string json = CheckResultsJson(written);
  const std::optional<CheckResults> read = CheckResultsFromJson(json);
  ASSERT_TRUE(read.has_value()) << json.substr(0, 400);
  EXPECT_EQ(read->Operator, Awkward);
  EXPECT_EQ(read->Event, written.Event);
  // Fields that AwkwardCheck leaves alone come back as SampleCheck set them.
  EXPECT_EQ(read->StartedLocal, "2026-12-13 09:15:02 +0100");
  EXPECT_EQ(read->FileStamp, "2026-12-13-0915");
  EXPECT_EQ(read->AdapterIdentity, written.AdapterIdentity);
  EXPECT_EQ(read->PortNumber, 3);
  EXPECT_EQ(read->Limits.LostNotReadyPercent, 2.5);
  EXPECT_EQ(read->Limits.AwardSeconds, 60);
  EXPECT_EQ(read->EchoIntervalMs, 50);
  EXPECT_EQ(read->Ending, CheckResults::End::LineLost);
  EXPECT_EQ(read->LineVerdict, Verdict::NotReady);
  EXPECT_EQ(read->ReadyCount, 9);
  EXPECT_EQ(read->Line.AddressDropped, 2u);
  EXPECT_EQ(read->Line.NoiseBytes, 9007199254740993ull);
  ASSERT_EQ(read->Units.size(), 11u);

  const CheckedUnit& garbling = read->Units[1];
  EXPECT_EQ(garbling.Link.Serial, "E8N114");
  EXPECT_EQ(garbling.Link.BadCheck, 40);
  // An absent optional stays absent; it is not read back as zero.
  EXPECT_FALSE(garbling.Link.RttMedianMs.has_value());
  EXPECT_FALSE(garbling.Award.has_value());
  EXPECT_TRUE(garbling.AwardStepRan);
  ASSERT_EQ(garbling.Reasons.size(), 2u);
  EXPECT_EQ(garbling.Reasons[1].What, VerdictReason::Kind::LostAboveLimit);
  EXPECT_EQ(garbling.Reasons[1].Limit, 2);
  EXPECT_EQ(read->Units[2].DisplayAcked, std::optional<bool>(false));
  EXPECT_EQ(read->Units[0].DisplayAcked, std::optional<bool>(true));
  EXPECT_EQ(read->Units[0].Award, std::optional<std::string>("7.5"));
  EXPECT_EQ(read->Units[5].Link.RttP95Ms, std::optional<double>(71.5));
  EXPECT_EQ(read->Units[5].Link.Battery, std::optional<int>(35));
  EXPECT_EQ(read->Units[5].Reasons.back().Since, "2026-12-01 18:00");
  EXPECT_EQ(read->Units[5].Result, Verdict::Warning);
  EXPECT_FALSE(read->Units[8].Found);
  EXPECT_TRUE(read->Units[8].Expected);
  EXPECT_FALSE(read->Units[8].Link.Battery.has_value());
  // Nothing the reader left out: written again, the text is the same.
  EXPECT_EQ(CheckResultsJson(*read), json);
}

TEST(CheckJsonTest, BytesThatAreNotUtf8BecomeReplacementCharactersAndTheFileStaysReadable) {
  CheckResults results = SampleCheck();
  results.Units[0].Link.Serial = "AB\xFF\xC3";
  const std::optional<CheckResults> read = CheckResultsFromJson(CheckResultsJson(results));
  ASSERT_TRUE(read.has_value());
  // The stray \xFF and the cut-off \xC3 each become one U+FFFD (EF BF BD).
  EXPECT_EQ(read->Units[0].Link.Serial, "AB\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CheckJsonTest, AnythingButSuchAFileIsRefused) {
  const std::string good = CheckResultsJson(SampleCheck());
  // The replaced helper swaps the first occurrence in the good file and flags a pattern the sample
  // no longer contains.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The refused cases are empty or wrong top-level text, cut or extended text, a wrong format tag
  // or version, wrong value types, fractional or out-of-range numbers, unknown enum names, a
  // negative count, a lone surrogate escape, overlong UTF-8, a raw control byte, 300 extra units
  // and 100000 nested brackets.
  const std::string cases[] = {
      "",
      "{}",
      "[]",
      good.substr(0, good.size() / 2),
      good + "x",
      replaced("\"telvane-check\"", "\"something-else\""),
      replaced("\"format_version\": 1", "\"format_version\": 2"),
      replaced("\"port\": 3", "\"port\": \"3\""),
      replaced("\"port\": 3", "\"port\": 3.5"),
      replaced("\"port\": 3", "\"port\": 99999999999"),
      replaced("\"verdict\": \"not_ready\"", "\"verdict\": \"fine\""),
      replaced("\"noise_bytes\": 17", "\"noise_bytes\": -1"),
      replaced("\"battery\": 89", "\"battery\": true"),
      replaced("\"kind\": \"bad_check\"", "\"kind\": \"bad_luck\""),
      replaced("\"Regional", "\"\\ud800Regional"),
      replaced("\"Regional", "\"\xC0\xAFRegional"),
      replaced("\"Regional", "\"Re\x01gional"),
      [&] {  // more units than any check has
        std::string many;
        for (int i = 0; i < 300; ++i) many += "{},";
        return replaced("\"units\": [", "\"units\": [" + many);
      }(),
      replaced("\"units\": [", "\"units\": [" + std::string(100000, '[')),
  };
  for (const std::string& text : cases) EXPECT_FALSE(CheckResultsFromJson(text).has_value()) << text.substr(0, 300);
}

// A file cut short anywhere (a full disk, a copy broken off) is refused, never half read.
TEST(CheckJsonTest, AFileCutAtAnyByteIsRefused) {
  CheckResults results = SampleCheck();
  results.Operator = Awkward;
  const std::string json = CheckResultsJson(results);
  ASSERT_EQ(json.back(), '\n');
  // Every prefix up to the one missing its last two bytes is refused.
  for (std::size_t length = 0; length + 1 < json.size(); ++length)
    ASSERT_FALSE(CheckResultsFromJson(std::string_view(json).substr(0, length)).has_value()) << length;
  // Only the trailing newline may be missing.
  EXPECT_TRUE(CheckResultsFromJson(std::string_view(json).substr(0, json.size() - 1)).has_value());
}

// The fields of CSV text, quoted fields unquoted, as a spreadsheet reads them.
std::vector<std::vector<std::string>> ReadCsv(const std::string& csv) {
  // The reader starts with one line holding one empty field. Inside quotes, a doubled quote gives
  // one quote and commas and newlines are kept as text. A final empty line left by the closing
  // newline is dropped.
  std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') lines.back().back() += csv[++i];
      else if (c == '"') quoted = false;
      else lines.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      lines.back().emplace_back();
    } else if (c == '\n') {
      lines.emplace_back(1);
    } else {
      lines.back().back() += c;
    }
  }
  if (lines.back() == std::vector<std::string>(1)) lines.pop_back();
  return lines;
}

TEST(CheckCsvTest, EachUnitIsOneLineCarryingTheCheckAndItsOwnFiguresAndReasons) {
  CheckResults results = AwkwardCheck();
  results.Event = "Finals, 3 m";
  const auto lines = ReadCsv(CheckResultsCsv(results));
  // A header plus one line for each of the eleven units.
  ASSERT_EQ(lines.size(), 12u);
  const std::vector<std::string>& header = lines[0];
  for (const auto& line : lines) ASSERT_EQ(line.size(), header.size());
  // Columns are found by header name, so a missing column fails the check and reads as empty.
  const auto field = [&](std::size_t line, const std::string& name) {
    const auto column = std::find(header.begin(), header.end(), name);
    EXPECT_NE(column, header.end()) << name;
    return column == header.end() ? std::string() : lines[line][static_cast<std::size_t>(column - header.begin())];
  };
  const std::pair<std::string, std::string> firstUnit[] = {
      {"date", "2026-12-13 09:15:02 +0100"}, {"port", "3"},        {"version", "1.0.0.0"},
      {"verdict", "not_ready"},            {"event", "Finals, 3 m"}, {"operator", Awkward},
      {"judge", "1"},                      {"serial", "E8N107"},    {"expected", "yes"},
      {"found", "yes"},                    {"battery", "89"},       {"display_acked", "yes"},
      {"award", "7.5"},                    {"sent", "40"},          {"replies", "40"},
      {"lost_percent", "0.0"},             {"rtt_min_ms", "3.8"},   {"rtt_median_ms", "5.2"},
      {"rtt_p95_ms", "7.5"},               {"rtt_max_ms", "9.2"},   {"late", "0"},
      {"bad_check", "0"},                  {"unit_verdict", "ready"}, {"reasons", ""},
      {"dropped_packets", "2"},            {"timed_out_packets", "1"}, {"noise_bytes", "9007199254740993"},
  };
  for (const auto& [name, value] : firstUnit) EXPECT_EQ(field(1, name), value) << name;
  // A unit's reasons are joined with "; ".
  EXPECT_EQ(field(2, "reasons"), "wrong check characters: 40; 100% of replies lost (limit 2%)");
  EXPECT_EQ(field(2, "rtt_median_ms"), "");
  EXPECT_EQ(field(3, "display_acked"), "no");
  EXPECT_EQ(field(9, "judge"), "9");
  EXPECT_EQ(field(9, "found"), "no");
  EXPECT_EQ(field(9, "display_acked"), "");
  EXPECT_EQ(field(9, "unit_verdict"), "not_ready");
  EXPECT_EQ(field(9, "reasons"), "not found");
  EXPECT_EQ(field(6, "reasons"),
            "battery weak (35); median response 42 ms (limit 30 ms); 95th percentile response 71.5 ms (limit 60 ms); "
            "worse than on 2026-12-01 18:00");
}

// PrintableText writes control bytes, U+0085 included, as <0xNN> codes and replaces each bad byte
// with U+FFFD. Room counts characters, not bytes, with each code taking one place. Text too long
// for it is cut to room - 1 characters plus an ellipsis, so seven letters in room 6 give five and
// the ellipsis, and room 0 gives nothing.
TEST(PrintableTextTest, ControlsShowAsCodesBadBytesAsReplacementsAndLongTextIsCut) {
  const struct {
    std::string in;
    std::size_t room;
    std::string out;
  } cases[] = {
      {"Dana Fields", 40, "Dana Fields"},
      {"a\tb\r\nc\x7F", 40, "a<0x09>b<0x0D><0x0A>c<0x7F>"},
      {"x\xC2\x85y", 40, "x<0x85>y"},
      {"\xD7\xA9\xD7\x9C \xE8\xA3\x81\xE5\x88\xA4", 40, "\xD7\xA9\xD7\x9C \xE8\xA3\x81\xE5\x88\xA4"},
      {"ab\xFF\xE8\xA3", 40, "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcde\xE2\x80\xA6"},
      {"\xE8\xA3\x81\xE8\xA3\x81\xE8\xA3\x81", 2, "\xE8\xA3\x81\xE2\x80\xA6"},
      {std::string(10000, '\x01'), 3, "<0x01><0x01>\xE2\x80\xA6"},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in, c.room), c.out) << c.in.substr(0, 40);
}

}  // namespace
}  // namespace telvane::testing
