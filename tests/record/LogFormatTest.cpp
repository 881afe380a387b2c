// The session log's line form: times to the millisecond, control characters readable, and
// every trace line read back from its entry exactly.
#include <gtest/gtest.h>

#include <string>

#include "common/Text.h"
#include "record/LogFormat.h"
#include "tests/support/LogEntries.h"

namespace telvane::testing {
namespace {

constexpr LocalTime Noon{2026, 12, 12, 13, 45, 1, 123};

// One line of printable UTF-8 (two-byte sequences at most, as ISO 8859-1 text gives): what
// every entry must be.
void ExpectOneCleanLine(const std::string& entry) {
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const auto c = static_cast<unsigned char>(entry[i]);
    ASSERT_FALSE(c < 32 || c == 127) << "control character at " << i << " of " << entry;
    if (c < 0x80) continue;
    ASSERT_TRUE(c >= 0xC2 && c <= 0xC3 && i + 1 < entry.size()) << "not UTF-8 at " << i;
    const auto next = static_cast<unsigned char>(entry[++i]);
    ASSERT_EQ(next & 0xC0, 0x80) << "not UTF-8 at " << i;
    ASSERT_FALSE(c == 0xC2 && next < 0xA0) << "C1 control character at " << i;
  }
}

TEST(LogFormatTest, EntryIsTheLocalTimeToTheMillisecondThenTheTraceLine) {
  EXPECT_EQ(LogEntry(Noon, "==> Hello 4"), "2026-12-12 13:45:01.123  ==> Hello 4");
  EXPECT_EQ(LogEntry({2027, 1, 2, 3, 4, 5, 6}, ""), "2027-01-02 03:04:05.006  ");
  EXPECT_EQ(LogNote(Noon, "Port COM3 (/dev/ttyS2) opened"),
            "2026-12-12 13:45:01.123 # Port COM3 (/dev/ttyS2) opened");
}

TEST(LogFormatTest, ControlCharactersAreWrittenReadably) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x01", "<SOH>"},
      {"\x02", "<STX>"},
      {"\x04", "<EOT>"},
      {std::string(1, '\0'), "<0x00>"},
      {"\x1F", "<0x1F>"},
      {"\n\r\t", "<0x0A><0x0D><0x09>"},
      {"\x7F", "<0x7F>"},
      {"\xC2\x85", "<0x85>"},                    // U+0085, a line break to some readers
      {"\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"},  // printable ISO 8859-1 stays as it is
      {"<==== J1 Here", "<==== J1 Here"},
      {"<SOH", "<SOH"},
      {"<SOH>", "<0x3C>SOH>"},  // text that reads as a token keeps its "<" apart
      {"<0x1f>", "<0x3C>0x1f>"},
      {"<0xZZ>", "<0xZZ>"},
      {"\xFF", "\xC3\xBF"},  // not UTF-8: the byte as ISO 8859-1
  };
  for (const auto& [line, readable] : cases) EXPECT_EQ(Readable(line), readable) << line;
}

// Frame bytes -> trace line -> log entry -> trace line -> the same bytes, for every byte value,
// and for each next to the characters that could make it read as a token.
TEST(LogFormatTest, EveryFrameByteReadsBackFromItsLogEntryExactly) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::vector<std::string> frames = {all, "<SOH>", "<<EOT>>", "<0x41>", "<0x4"};
  for (int b = 0; b < 256; ++b)
    for (const char* around : {"<", "<0x", "<SO", ">"})
      frames.push_back(std::string(around) + static_cast<char>(b) + around + "H>");
  for (const std::string& frame : frames) {
    const std::string line = "==> " + Latin1ToUtf8(frame);
    const std::string entry = LogEntry(Noon, line);
    ExpectOneCleanLine(entry);
    const auto back = TraceLineOfEntry(entry);
    ASSERT_TRUE(back) << entry;
    EXPECT_EQ(*back, line);
    EXPECT_EQ(Utf8ToLatin1(back->substr(4)), frame);
  }
}

TEST(LogFormatTest, NotesAndOtherLinesAreNoTraceEntries) {
  EXPECT_EQ(TraceLineOfEntry(LogNote(Noon, "Telvane closed")), std::nullopt);
  EXPECT_EQ(TraceLineOfEntry("2026-12-12 13:45:01.123"), std::nullopt);
  EXPECT_EQ(TraceLineOfEntry("hello"), std::nullopt);
  EXPECT_EQ(TraceLineOfEntry(LogEntry(Noon, "")), "");
}

}  // namespace
}  // namespace telvane::testing
