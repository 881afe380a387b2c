#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/IniDocument.h"

namespace telvane {
namespace {

using namespace std::string_literals;

// What GetPrivateProfileString hands out for "Language" in "General", from its documentation
// and the comparison runs of the Windows build: case-blind names, blanks trimmed, one pair of
// matching quotes dropped, ";" inside a line part of the value, only the first section of a
// name read.
TEST(IniDocumentTest, ReadsAsTheProfileFunctionsDo) {
  struct Case {
    const char* what;
    std::string file;
    std::optional<std::string> language;
  };
  const Case cases[] = {
      {"double quotes dropped", "[General]\nLanguage=\"4\"\n", "4"},
      {"single quotes dropped", "[General]\nLanguage='/dev/ttyUSB0'\n", "/dev/ttyUSB0"},
      {"blanks inside quotes kept", "[General]\nLanguage= \" 4 \" \n", " 4 "},
      {"one pair only", "[General]\nLanguage=\"\"4\"\"\n", "\"4\""},
      {"quotes that do not match kept", "[General]\nLanguage=\"4'\n", "\"4'"},
      {"a lone quote kept", "[General]\nLanguage=\"\n", "\""},
      {"empty quotes", "[General]\nLanguage=''\n", ""},
      {"inner quotes kept", "[General]\nLanguage=a \"b\" c\n", "a \"b\" c"},
      {"; after a value is the value's", "[General]\nLanguage=260 ; note\n", "260 ; note"},
      {"only the first section of a name", "[General]\nA=1\n[Ports]\n[General]\nLanguage=6\n",
       std::nullopt},
      {"the first section wins over a later one",
       "[General]\nLanguage=2\n[general]\nLanguage=6\n", "2"},
      {"names without regard to case", "[general]\nLANGUAGE=4\n", "4"},
      {"blanks around names and value", "[ General ]\n \t Language \t= 4 x \t\n", "4 x"},
      {"first occurrence wins", "[General]\nLanguage=4\nLanguage=5\n", "4"},
      {"header not understood ends the section", "[General]\n[Ports\nLanguage=2\n", std::nullopt},
      {"key before any header", "Language=3\n[General]\n", std::nullopt},
      {"text after ] ignored, no final line end", "[General] old\nLanguage=4", "4"},
      {"byte order mark and CRLF", "\xEF\xBB\xBF[General]\r\nLanguage=4\r\n", "4"},
      {"CR alone ends a line", "[General]\rLanguage=4\r", "4"},
      {"empty value", "[General]\nLanguage=\n", ""},
      {"no =", "[General]\nLanguage\n", std::nullopt},
      {"comments", "[General]\n;Language=4\n  #Language=5\n", std::nullopt},
      // Where Windows differs on purpose: it reads a value up to a NUL and takes bytes that are
      // not UTF-8 as the code page's; here such a line is not used and the trace names it.
      {"control byte", "[General]\nLanguage=4\x01\n", std::nullopt},
      {"NUL inside the value", "[General]\nLanguage=4\0 5\n"s, std::nullopt},
      {"not UTF-8", "[General]\nLanguage=M\xFCller\n", std::nullopt},
      {"NUL byte", "[General]\nLan\0guage=4\nLanguage=5\n"s, "5"},
      {"= and ; in a value", "[General]\nLanguage=a=b; c\n", "a=b; c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IniDocument(c.file).Value("General", "Language"), c.language) << c.what;
}

TEST(IniDocumentTest, KeysComeInFileOrderFromTheSectionsFirstHeaderAsRead) {
  const IniDocument ini(
      "[Ports]\nCOM5=/a\ncom5='/b'\nCOM6=/\x01\n[General]\nCOM6=/c\n[ports\nCOM8=/e\n[ports]\nCOM7=/"
      "d\n");
  std::vector<std::pair<std::string, std::string>> keys;
  ini.ForEachKey("PORTS", [&](std::string_view key, std::string_view value) {
    keys.emplace_back(key, value);
  });
  EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::string>>{
                      {"COM5", "/a"}, {"com5", "/b"}}));
}

TEST(IniDocumentTest, SetRejectsWhatNoLineCanHoldAndQuotesWhatWouldNotReadBack) {
  const std::vector<std::string> bad[] = {
      {"General", "Lang\nuage", "1"}, {"General", "", "1"},
      {"General", "A=B", "1"},        {"Gen]eral", "A", "1"},
      {"General", "[A", "1"},         {"General", ";A", "1"},
      {"General", " A", "1"},         {"General", "A", "1\r\n[Ports]"},
      {"General", "A", "a\0b"s},      {"General", "A", "\xFF"},
  };
  IniDocument ini;
  for (const auto& b : bad)
    EXPECT_THROW(ini.Set(b[0], b[1], b[2]), std::invalid_argument) << b[0] << "/" << b[1];
  EXPECT_EQ(ini.Bytes(), "");
  for (const std::string value : {" 1 ", "'1'", "\"1\"", "\"", "1 ; x"}) {
    ini.Set("General", "A", value);
    EXPECT_EQ(IniDocument(ini.Bytes()).Value("general", "a"), value);
  }
}

// A key on the last line, without a line end, whose value is replaced while other keys are
// added after it: the value stays on its line and each added key gets a line of its own.
TEST(IniDocumentTest, ASaveNeverMovesOrSplitsALine) {
  struct Case {
    const char* what;
    std::string file;
    std::string saved;
  };
  const Case cases[] = {
      {"empty value on the last line", "[General]\nLanguage=",
       "[General]\nLanguage=1\nBaudRate=9600\nEchoInterval=150\n"},
      {"value on the last line", "[General]\r\nLanguage=3 ",
       "[General]\r\nLanguage=1 \r\nBaudRate=9600\r\nEchoInterval=150\r\n"},
      {"quoted value kept when it reads the same", "[General]\nBaudRate=\"9600\"\nLanguage=",
       "[General]\nBaudRate=\"9600\"\nLanguage=1\nEchoInterval=150\n"},
      {"only the first section written", "[General]\nX=1\n[General]\nLanguage=5\n",
       "[General]\nX=1\nLanguage=1\nBaudRate=9600\nEchoInterval=150\n[General]\nLanguage=5\n"},
  };
  for (const Case& c : cases) {
    IniDocument ini(c.file);
    ini.Set("General", "Language", "1");
    ini.Set("General", "BaudRate", "9600");
    ini.Set("General", "EchoInterval", "150");
    const std::string saved = ini.Bytes();
    EXPECT_EQ(saved, c.saved) << c.what;
    const IniDocument again(saved);
    EXPECT_EQ(again.Value("General", "Language"), "1") << c.what;
    EXPECT_EQ(again.Value("General", "BaudRate"), "9600") << c.what;
  }
}

TEST(IniDocumentTest, NewKeysGoAfterTheLastKeyOfTheFirstHeaderInTheFilesLineEnds) {
  IniDocument ini(
      "[General]\r\n; no key yet\r\n\r\n[Ports]\r\nCOM5=/a\r\n\r\n; more\r\n[General]\r\nB=2\r\n");
  ini.Set("Ports", "COM6", "/b");
  ini.Set("General", "Language", "4");
  ini.Set("Hall", "Name", "North");
  ini.Set("General", "Languages", "1");
  EXPECT_EQ(ini.Value("General", "Language"), "4");
  EXPECT_EQ(ini.Bytes(),
            "[General]\r\nLanguage=4\r\nLanguages=1\r\n; no key yet\r\n\r\n[Ports]\r\nCOM5=/a\r\n"
            "COM6=/b\r\n\r\n; more\r\n[General]\r\nB=2\r\n[Hall]\r\nName=North\r\n");
}

// With mixed line ends a new line ending in the file's first (a lone CR) would swallow the
// LF of an empty line after it.
TEST(IniDocumentTest, NewLinesEndAsTheLineTheyFollowSoNoLineOfTheFileMerges) {
  IniDocument ini("X\r[General]\r\nA=1\r\n\n; blank above\n");
  ini.Set("General", "Language", "4");
  ini.Set("Hall", "Name", "North");
  EXPECT_EQ(ini.Bytes(),
            "X\r[General]\r\nA=1\r\nLanguage=4\r\n\n; blank above\n[Hall]\nName=North\n");
  std::size_t total = 0;
  IniDocument(ini.Bytes()).NotUnderstood(10, total);
  EXPECT_EQ(total, 1u);
}

TEST(IniDocumentTest, LinesNotUnderstoodAreNumberedByEveryKindOfLineEnd) {
  const IniDocument ini("a\r\nb\rc\n[General]\n[d\n; e\n\n=f");
  std::size_t total = 0;
  const std::vector<IniDocument::Line> lines = ini.NotUnderstood(3, total);
  EXPECT_EQ(total, 5u);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Number, 1u);
  EXPECT_EQ(lines[1].Number, 2u);
  EXPECT_EQ(lines[2].Number, 3u);
  EXPECT_EQ(lines[2].Text, "c");
  EXPECT_EQ(ini.NotUnderstood(10, total).back().Number, 8u);
}

}  // namespace
}  // namespace telvane
