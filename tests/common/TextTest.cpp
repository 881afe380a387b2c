/*
 * These tests cover the text helpers: hex formatting and parsing, integer parsing, trimming,
 * conversion between UTF-8 and the Latin-1 wire code page, and duration formatting. Every parser
 * returns an empty optional instead of throwing.
 */
#include "common/Text.h"

#include <gtest/gtest.h>

#include <tuple>

namespace telvane {
namespace {

// Hex pads with zeros up to the given width in upper case. A larger value is never cut: 256 needs
// three digits, so Hex(256, 2) gives "100".
TEST(TextTest, HexPadsToTheGivenDigitsAndGrowsBeyond) {
  EXPECT_EQ(Hex(0, 6), "000000");
  EXPECT_EQ(Hex(1000, 6), "0003E8");
  EXPECT_EQ(Hex(11, 2), "0B");
  EXPECT_EQ(Hex(256, 2), "100");
}

// Leading blanks and '#' are refused by ParseHex, and a '-' sign too. ParseInt takes a sign but
// refuses a sign alone and "99999999999" as too large.
TEST(TextTest, ParsingNeverThrowsAndRejectsWhatIsNotANumber) {
  EXPECT_EQ(ParseHex("0B"), 11);
  EXPECT_EQ(ParseHex("0b"), 11);
  EXPECT_EQ(ParseHex("00"), 0);
  for (const char* bad : {"", "1G", "#1", " 1", "-1"}) EXPECT_FALSE(ParseHex(bad).has_value()) << bad;
  EXPECT_EQ(ParseInt("75"), 75);
  EXPECT_EQ(ParseInt("-1"), -1);
  EXPECT_EQ(ParseInt("+5"), 5);
  for (const char* bad : {"", "7x", "x7", " 7", "99999999999", "+", "-"}) EXPECT_FALSE(ParseInt(bad).has_value()) << bad;
}

// The control bytes 0x01 and 0x04 are trimmed just like blanks and tabs.
TEST(TextTest, TrimDropsBlanksAndControlCharacters) {
  EXPECT_EQ(Trim("  103B 3m  "), "103B 3m");
  EXPECT_EQ(Trim("\x01\t x \x04"), "x");
  EXPECT_EQ(Trim("   "), "");
}

TEST(TextTest, WireCodePageIsLatin1WithQuestionMarkForTheRest) {
  EXPECT_EQ(Utf8ToLatin1("Judge: "), "Judge: ");
  EXPECT_EQ(Utf8ToLatin1("Sędzia"), "S?dzia");
  EXPECT_EQ(Utf8ToLatin1("Dommer: \xC3\xA6"), "Dommer: \xE6");
  EXPECT_EQ(Utf8ToLatin1("\xD0\xA1\xD1\x83"), "??");
  EXPECT_EQ(Utf8ToLatin1("\xE4\xB8\xAD"), "?");
  EXPECT_EQ(Utf8ToLatin1("\xC3"), "?");  // cut short
  EXPECT_EQ(Latin1ToUtf8("\x01\xE9\xFF"), "\x01\xC3\xA9\xC3\xBF");
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
}

// The echo test's duration on the window and on a terminal: minutes and seconds on two digits,
// hours never wrapping at a day, part seconds cut off.
TEST(TextTest, DurationIsHoursThenMinutesAndSecondsOnTwoDigits) {
  // 999 ms shows that part seconds are dropped, 3599999 ms uses "." as the separator, and 25 h 9
  // min 5.5 s shows that hours go past 24.
  const std::tuple<std::int64_t, const char*, std::string> cases[] = {
      {0, ":", "0:00:00"},
      {999, ":", "0:00:00"},
      {61000, ":", "0:01:01"},
      {3599999, ".", "0.59.59"},
      {3600000, ":", "1:00:00"},
      {(25 * 3600 + 9 * 60 + 5) * 1000LL + 500, ":", "25:09:05"},
  };
  for (const auto& [ms, separator, shown] : cases)
    EXPECT_EQ(HoursMinutesSeconds(ms, separator), shown) << ms;
}

}  // namespace
}  // namespace telvane
