/*
 * Tests Settings, the store for Telvane.ini. Reads return the caller's default for a missing file,
 * section, key or unparsable value. Writes stay in memory until Save merges them into the file as
 * it stands on disk at that moment, keeping every byte the program does not own. Save writes
 * nothing when the file already holds the values, and it fails with SettingsSaveError, naming the
 * path and the system's reason, without leaving files behind. Problems() reports unreadable and
 * UTF-16 files, lines it cannot understand, and a file past the read limit. Each test works in its
 * own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "common/IniDocument.h"
#include "settings/Settings.h"
#include "tests/support/FileBytes.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The line end of a file the program starts.
#ifdef _WIN32
constexpr const char* Eol = "\r\n";
#else
// The line end used for new lines when the file has none of its own to copy: for an empty or
// missing file, or a lone header.
constexpr const char* Eol = "\n";
#endif

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override {
    // One test removes write permission from the file, so TearDown adds owner write back before
    // removing the folder. The error_code overload keeps a missing file from throwing.
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(folder_);
  }

  void WriteFile(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }

  std::string Bytes() const { return testing::FileBytes(path_); }
  // Whatever a save left in the folder beside the file.
  std::vector<std::string> Leftovers() const {
    // Any name other than Telvane.ini means a save left something behind in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename() != "Telvane.ini")
        names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path folder_ = fs::path(::testing::TempDir()) /
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string path_ = (folder_ / "Telvane.ini").string();
};

TEST_F(SettingsTest, IntegersReadDecimalOrHexadecimalAndOtherTextGivesTheDefault) {
  struct Case {
    const char* value;
    int expected;
  };
  // Blanks around the number are trimmed, and "0x", "0X" and "$" mark hexadecimal; a bare prefix,
  // a trailing unit, empty text and a fraction each give the default -1.
  const Case cases[] = {
      {"250", 250}, {" 120 ", 120}, {"-5", -5},  {"0x1F", 31}, {"0XfF", 255}, {"$A0", 160},
      {"$", -1},    {"0x", -1},     {"abc", -1}, {"12ms", -1}, {"", -1},      {"1.5", -1},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("[General]\nFindInterval=") + c.value + "\n");
    // A new Settings for each case, so each one reads the file just rewritten.
    EXPECT_EQ(Settings(path_).ReadInteger("General", "FindInterval", -1), c.expected) << c.value;
  }
}

TEST_F(SettingsTest, MissingFileSectionOrKeyGivesTheDefault) {
  Settings settings(path_);
  EXPECT_EQ(settings.ReadString("General", "BaudRate", "19200"), "19200");
  // The object was created before the file existed, yet it reads Language=4 from it, so reads see
  // the file as it is when they are made. BaudRate under [Ports] does not answer for [General].
  WriteFile("[Ports]\nBaudRate=9600\n[General]\nLanguage=4\n");
  EXPECT_EQ(settings.ReadString("General", "BaudRate", "19200"), "19200");
  EXPECT_EQ(settings.ReadInteger("General", "Language", 0), 4);
}

TEST_F(SettingsTest, WritesStayInMemoryUntilOneSaveWritesThemAll) {
  Settings settings(path_);
  settings.WriteString("General", "Languages", "1");
  settings.WriteInteger("General", "Language", 12);
  // Writes alone create no file, but reads already return the written value.
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(settings.ReadInteger("General", "Language", 0), 12);
  settings.Save();
  // With no file to copy from, the keys appear in the order they were written, each ending in Eol.
  EXPECT_EQ(Bytes(), std::string("[General]") + Eol + "Languages=1" + Eol + "Language=12" + Eol);
  EXPECT_EQ(Settings(path_).ReadInteger("General", "Language", 0), 12);
}

TEST_F(SettingsTest, SaveKeepsCommentsKeyOrderAndWhatTheProgramDoesNotKnow) {
  const std::string hand =
      "; written by hand\n[Ports]\nCOM3=/dev/ttyUSB0\n\n[General]\n; slower units\n"
      "FindInterval=300\nOperator=Anna; Bob\nLanguage=4\n\n; the end\n";
  WriteFile(hand);
  Settings settings(path_);
  settings.WriteInteger("General", "FindInterval", 200);
  settings.WriteInteger("General", "EchoInterval", 150);
  settings.Save();
  // FindInterval is changed in place, and EchoInterval goes after General's last key, before the
  // blank line and the trailing comment. The ";" inside Operator's value is part of the value, not
  // a comment.
  EXPECT_EQ(Bytes(),
            "; written by hand\n[Ports]\nCOM3=/dev/ttyUSB0\n\n[General]\n; slower units\n"
            "FindInterval=200\nOperator=Anna; Bob\nLanguage=4\nEchoInterval=150\n\n; the end\n");
  EXPECT_EQ(settings.ReadString("General", "Operator", ""), "Anna; Bob");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Files as operators leave them. Each is saved as a close saves it, then again after a new
// start: the program's own keys change, every other byte stays, and the second save writes
// exactly what the first did.
TEST_F(SettingsTest, AwkwardFilesKeepEveryByteTheProgramDoesNotOwnAndSaveTheSameTwice) {
  struct Case {
    const char* what;
    std::string file;
    std::string saved;
  };
  // The two keys each case writes, as they appear when the file gives no line end to copy.
  const std::string added = std::string("FindInterval=200") + Eol + "Language=4" + Eol;
  const std::string general = std::string("[General]") + Eol + added;
  // Starts with a line end of its own, which new lines then take, and ends without one.
  const std::string noise = [] {
    // The generator has a fixed seed, so the 10 MB are the same on every run. The loop stops 8
    // bytes short of the end, so the file always ends in 'x' with no line end, and its first six
    // bytes become "noise\n".
    std::mt19937_64 random(13);
    std::string bytes(10 * 1024 * 1024, 'x');
    for (std::size_t i = 8; i + 8 < bytes.size(); i += 8) {
      const std::uint64_t eight = random();
      std::memcpy(&bytes[i], &eight, 8);
    }
    return bytes.replace(0, 6, "noise\n");
  }();
  // Among the expected results, a file without a final line end gets a line end before the new
  // key, taken from the file. In the duplicate case, only the first FindInterval and the first
  // General section are touched, and "[general]" counts as a duplicate of it.
  const Case cases[] = {
      {"empty file", "", general},
      {"section without ]", "[Ports\n;c\nCOM7=/dev/x\n",
       "[Ports\n;c\nCOM7=/dev/x\n[General]\nFindInterval=200\nLanguage=4\n"},
      {"General without ]", "[General\nFindInterval=300\n",
       "[General\nFindInterval=300\n[General]\nFindInterval=200\nLanguage=4\n"},
      {"NUL bytes", "[General]\nFindInterval=300\nab\0cd\n[Ports]\nCOM5=/dev/x\n"s,
       "[General]\nFindInterval=200\nLanguage=4\nab\0cd\n[Ports]\nCOM5=/dev/x\n"s},
      {"line without =", "[General]\njust a note\nFindInterval=300\n",
       "[General]\njust a note\nFindInterval=200\nLanguage=4\n"},
      {"comment at the end", "[General]\nFindInterval=300\n; the end",
       "[General]\nFindInterval=200\nLanguage=4\n; the end"},
      {"CRLF and blanks around =",
       "[General]\r\nFindInterval = 300 \r\n\r\n[Ports]\r\nCOM5=/dev/x\r\n",
       "[General]\r\nFindInterval = 200 \r\nLanguage=4\r\n\r\n[Ports]\r\nCOM5=/dev/x\r\n"},
      {"CR alone", "[General]\rFindInterval=300\r", "[General]\rFindInterval=200\rLanguage=4\r"},
      {"no final line end", "[General]\nFindInterval=300",
       "[General]\nFindInterval=200\nLanguage=4\n"},
      {"no final line end, no General", "[Ports]\nCOM5=/dev/x",
       "[Ports]\nCOM5=/dev/x\n[General]\nFindInterval=200\nLanguage=4\n"},
      {"header alone", "[General]", "[General]" + std::string(Eol) + added},
      {"invalid UTF-8", "[General]\nOperator=M\xFCller\nFindInterval=300\n\xC3\n",
       "[General]\nOperator=M\xFCller\nFindInterval=200\nLanguage=4\n\xC3\n"},
      {"unknown sections and keys",
       "; hand\n[Hall]\nName=North\n[General]\nHall=North\nFindInterval=300\n[Extra]\nX=1\n",
       "; hand\n[Hall]\nName=North\n[General]\nHall=North\nFindInterval=200\nLanguage=4\n"
       "[Extra]\nX=1\n"},
      {"duplicate sections and keys: the first section is written, as the profile functions do",
       "[General]\nFindInterval=300\nFindInterval=310\n[Ports]\n"
       "[general]\nLANGUAGE=2\nLanguage=3\n",
       "[General]\nFindInterval=200\nFindInterval=310\nLanguage=4\n[Ports]\n"
       "[general]\nLANGUAGE=2\nLanguage=3\n"},
      {"byte order mark", "\xEF\xBB\xBF[General]\nFindInterval=300\n",
       "\xEF\xBB\xBF[General]\nFindInterval=200\nLanguage=4\n"},
      {"10 MB of noise", noise, noise + "\n[General]\nFindInterval=200\nLanguage=4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.file);
    // The second pass reads what the first save wrote and must reproduce it exactly, so a save
    // applied to its own output changes nothing.
    for (int close = 1; close <= 2; ++close) {
      Settings settings(path_);
      settings.WriteInteger("General", "FindInterval", 200);
      settings.WriteInteger("General", "Language", 4);
      settings.Save();
      const std::string saved = Bytes();
      // EXPECT_TRUE rather than EXPECT_EQ, so a failure prints 200 bytes instead of up to 10 MB.
      EXPECT_TRUE(saved == c.saved) << "close " << close << ": " << saved.substr(0, 200);
      EXPECT_EQ(Settings(path_).ReadInteger("General", "FindInterval", 0), 200);
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

TEST_F(SettingsTest, SaveWritesNothingWhenTheFileHoldsTheValuesAlready) {
  WriteFile("[General]\nLanguage=4\n");
  // With every write bit removed, any attempt to write the file fails, so the first Save passes
  // only because the file already holds Language=4.
  fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Settings settings(path_);
  settings.WriteInteger("General", "Language", 4);
  EXPECT_NO_THROW(settings.Save());
  settings.WriteInteger("General", "Language", 5);
  // A real change has to write; it throws, and the file keeps its old bytes.
  EXPECT_THROW(settings.Save(), SettingsSaveError);
  EXPECT_EQ(Bytes(), "[General]\nLanguage=4\n");
}

TEST_F(SettingsTest, SaveKeepsWhatAnOperatorChangedInTheFileWhileTheProgramRan) {
  WriteFile("[General]\nLanguage=4\n");
  Settings settings(path_);
  // The value just read is written back unchanged. The file is then rewritten behind the object's
  // back, and Save must add FindInterval to that new file, keeping the [Ports] section the object
  // never saw.
  settings.WriteInteger("General", "Language", settings.ReadInteger("General", "Language", 0));
  WriteFile("[Ports]\nCOM5=/dev/ttyUSB3\n[General]\nLanguage=4\n");
  settings.WriteInteger("General", "FindInterval", 200);
  settings.Save();
  EXPECT_EQ(Bytes(), "[Ports]\nCOM5=/dev/ttyUSB3\n[General]\nLanguage=4\nFindInterval=200\n");
}

TEST_F(SettingsTest, SaveIntoAMissingFolderFailsWithThePathAndTheReasonAndCreatesNothing) {
  // Two folder levels are missing. Save must not create them; it fails, and what() carries the
  // full path.
  const fs::path missing = folder_ / "Kelm" / "OstrelUtils";
  const std::string path = (missing / "Telvane.ini").string();
  Settings settings(path);
  settings.WriteString("General", "Languages", "1001000000110100");
  try {
    settings.Save();
    FAIL() << "the save succeeded";
  } catch (const SettingsSaveError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
#ifndef _WIN32
    // The reason is the system's message, so its exact text is checked only outside Windows.
    EXPECT_EQ(error.Reason, "No such file or directory");
#endif
    EXPECT_FALSE(error.Reason.empty());
  }
  EXPECT_FALSE(fs::exists(folder_ / "Kelm"));
}

TEST_F(SettingsTest, FileThatCannotBeReadIsNeitherUsedNorReplaced) {
  // A directory at the file's path cannot be read: defaults are used, one problem says why, and
  // Save then refuses with the same reason instead of replacing the directory.
  fs::create_directory(path_);
  Settings settings(path_);
  EXPECT_EQ(settings.ReadInteger("General", "Language", 7), 7);
  EXPECT_EQ(settings.Problems(),
            (std::vector<std::string>{"Telvane.ini cannot be read (Is a directory); the defaults "
                                      "are used"}));
  settings.WriteInteger("General", "Language", 4);
  try {
    settings.Save();
    FAIL() << "the save succeeded";
  } catch (const SettingsSaveError& error) {
    EXPECT_EQ(error.Reason, "Is a directory");
  }
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(SettingsTest, ProblemsNameEachLineNotUnderstoodReadably) {
  // The lines are: 3, a header without "]"; 5, no "="; 6, an empty key; 7, a control byte; 8,
  // invalid UTF-8; 9, a NUL byte; 10, a comment, which is never checked; 11, 200 bytes. Bytes that
  // cannot be shown print as <0xHH>, and a long line is cut to 80 bytes plus its length.
  WriteFile(
      "[General]\nLanguage=4\n[Ports\nCOM7=/dev/x\nno equals here\n=value\n\x01"
      "ctl\nM\xFC\na\0b\n; \x01 a comment is never looked into\n"s +
      std::string(200, 'x') + "\n");
  EXPECT_EQ(Settings(path_).Problems(),
            (std::vector<std::string>{
                "Telvane.ini line 3: '[Ports' is not understood; kept as it stands",
                "Telvane.ini line 5: 'no equals here' is not understood; kept as it stands",
                "Telvane.ini line 6: '=value' is not understood; kept as it stands",
                "Telvane.ini line 7: '<0x01>ctl' is not understood; kept as it stands",
                "Telvane.ini line 8: 'M<0xFC>' is not understood; kept as it stands",
                "Telvane.ini line 9: 'a<0x00>b' is not understood; kept as it stands",
                "Telvane.ini line 11: '" + std::string(80, 'x') +
                    "... (200 bytes)' is not understood; kept as it stands"}));
}

// Read as bytes a UTF-16 file is all broken lines, and a save would add UTF-8 lines to it.
TEST_F(SettingsTest, UnicodeFileIsLeftAloneWithOneLineSayingSo) {
  // Either byte order mark makes the file UTF-16: reads give the defaults, and Save quietly writes
  // nothing, so the bytes stay as they were.
  for (const std::string& bom : {"\xFF\xFE"s, "\xFE\xFF"s}) {
    const std::string file = bom + "[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0L\0a\0n\0g\0u\0a\0g\0e\0=\0004\0"s;
    WriteFile(file);
    Settings settings(path_);
    EXPECT_EQ(settings.Problems(),
              (std::vector<std::string>{
                  "Telvane.ini is UTF-16 text, which is neither read nor written: the defaults "
                  "are used and nothing is saved; save it as UTF-8 to use it"}));
    EXPECT_EQ(settings.ReadInteger("General", "Language", 0), 0);
    settings.WriteInteger("General", "Language", 5);
    settings.Save();
    EXPECT_EQ(Bytes(), file);
  }
}

// The next start reads no file past the limit: a save that would make one is refused, and the
// file stays as it was.
TEST_F(SettingsTest, SaveThatWouldGrowPastTheReadLimitIsRefused) {
  // The file is "[General]\n;" (11 bytes), MaxIniFileBytes - 12 'x' bytes and "\n", so exactly the
  // limit. Adding "Language=4\n", 11 bytes, would make 16777227.
  const std::string file = "[General]\n;" + std::string(MaxIniFileBytes - 12, 'x') + "\n";
  ASSERT_EQ(file.size(), MaxIniFileBytes);
  WriteFile(file);
  Settings settings(path_);
  EXPECT_EQ(settings.ReadInteger("General", "Language", 7), 7) << "a file of the limit reads";
  settings.WriteInteger("General", "Language", 4);
  try {
    settings.Save();
    FAIL() << "the save succeeded";
  } catch (const SettingsSaveError& error) {
    EXPECT_EQ(error.Reason, "the file would grow to 16777227 bytes; 16777216 bytes is the most "
                            "that is read");
  }
  EXPECT_EQ(Bytes(), file);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SettingsTest, ProblemsNameTheFirstTwentyLinesAndCountTheRest) {
  std::string file;
  // Twenty-five broken headers: the first 20 are named, one by one, and the other 5 are counted in
  // one closing line, 21 entries in all.
  for (int i = 0; i < 25; ++i) file += "[broken\n";
  WriteFile(file);
  const std::vector<std::string> problems = Settings(path_).Problems();
  ASSERT_EQ(problems.size(), 21u);
  EXPECT_EQ(problems[19], "Telvane.ini line 20: '[broken' is not understood; kept as it stands");
  EXPECT_EQ(problems[20], "Telvane.ini: ... and 5 more lines not understood; kept as they stand");
}

}  // namespace
}  // namespace telvane
