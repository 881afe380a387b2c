// Where the session logs go, how each is named, and which are deleted at start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "record/LogFiles.h"

namespace telvane::testing {
namespace {

using Names = std::vector<std::string>;

// LogFolderFrom reads the environment through the lookup it is given. A non-empty TELVANE_LOG_DIR
// wins. Otherwise Windows uses LOCALAPPDATA\Telvane\Logs. Other systems use XDG_STATE_HOME only
// when it is absolute, without doubling a trailing slash, and otherwise HOME/.local/state. With
// none of them set, the folder is empty.
TEST(LogFilesTest, FolderComesFromTheOverrideOrTheUsersStateFolder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string folder;
  };
#ifdef _WIN32
  const Case cases[] = {
      {{{"TELVANE_LOG_DIR", "D:\\logs"}, {"LOCALAPPDATA", "C:\\Users\\op\\AppData\\Local"}},
       "D:\\logs"},
      {{{"LOCALAPPDATA", "C:\\Users\\op\\AppData\\Local"}},
       "C:\\Users\\op\\AppData\\Local\\Telvane\\Logs"},
      {{}, ""},
  };
#else
  const Case cases[] = {
      {{{"TELVANE_LOG_DIR", "/tmp/t"}, {"XDG_STATE_HOME", "/s"}, {"HOME", "/home/op"}}, "/tmp/t"},
      {{{"TELVANE_LOG_DIR", ""}, {"XDG_STATE_HOME", "/s/"}, {"HOME", "/home/op"}},
       "/s/telvane/logs"},
      {{{"XDG_STATE_HOME", "relative"}, {"HOME", "/home/op"}},
       "/home/op/.local/state/telvane/logs"},
      {{{"XDG_STATE_HOME", ""}, {"HOME", "/home/op"}}, "/home/op/.local/state/telvane/logs"},
      {{{"HOME", "/home/op"}}, "/home/op/.local/state/telvane/logs"},
      {{}, ""},
  };
#endif
  for (const Case& c : cases) {
    // Unset names yield nullptr, as getenv does.
    const std::string folder = LogFolderFrom([&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(folder, c.folder);
  }
}

TEST(LogFilesTest, NameIsTheStartSecondWithACountForLaterRunsInTheSameSecond) {
  const LocalTime start{2026, 3, 4, 5, 6, 7, 890};
  // The milliseconds do not appear in the name.
  EXPECT_EQ(LogFileName(start, 0), "telvane-20260304-050607.log");
  // A count of n adds the suffix n + 1, so 1 gives -2 and 9 gives -10; 0 adds none.
  EXPECT_EQ(LogFileName(start, 1), "telvane-20260304-050607-2.log");
  EXPECT_EQ(LogFileName(start, 9), "telvane-20260304-050607-10.log");
}

// The files of a folder, each a log of this program last written when its name says.
std::vector<LogFolderFile> Logs(const Names& names) {
  std::vector<LogFolderFile> files;
  // Every file is dated 2026-01-01 and marked as this program's log, so only the names tell them
  // apart.
  for (const std::string& name : names) files.push_back({name, {2026, 1, 1}, true});
  return files;
}

constexpr LocalTime Now{2026, 6, 1, 12, 0, 0, 0};

TEST(LogFilesTest, OnlyTheOldestLogsBeyondTheNewestKeptAreDeleted) {
  // None of these match the name pattern exactly, so none are counted or deleted.
  Names names = {"notes.txt", "telvane-2026.log", "telvane-20260101-000000.log.bak",
                 "telvane-20260101-00000x.log", "Telvane.ini"};
  for (int day = 10; day <= 28; ++day)
    names.push_back("telvane-202601" + std::to_string(day) + "-120000.log");
  // Three runs within one second: the plain name came first, then -2, then -10 after -9.
  names.push_back("telvane-20260109-120000-10.log");
  names.push_back("telvane-20260109-120000-2.log");
  names.push_back("telvane-20260109-120000.log");
  for (int n = 3; n <= 9; ++n)
    names.push_back("telvane-20260109-120000-" + std::to_string(n) + ".log");

  names.push_back("telvane-20260601-120000.log");  // the session's own
  const std::string own = names.back();
  // There are 29 logs besides the session's own. Keeping 17, own included, deletes the 13 oldest,
  // and runs in one second sort by their number, so -10 comes after -9.
  EXPECT_EQ(LogFilesBeyond(Logs(names), own, Now, 17),
            (Names{"telvane-20260109-120000.log", "telvane-20260109-120000-2.log",
                   "telvane-20260109-120000-3.log", "telvane-20260109-120000-4.log",
                   "telvane-20260109-120000-5.log", "telvane-20260109-120000-6.log",
                   "telvane-20260109-120000-7.log", "telvane-20260109-120000-8.log",
                   "telvane-20260109-120000-9.log", "telvane-20260109-120000-10.log",
                   "telvane-20260110-120000.log", "telvane-20260111-120000.log",
                   "telvane-20260112-120000.log"}));
  EXPECT_EQ(LogFilesBeyond(Logs(names), own, Now, 30), Names{});
  // Keeping 29 removes just the oldest, the plain-named first run of that second.
  EXPECT_EQ(LogFilesBeyond(Logs(names), own, Now, 29), Names{"telvane-20260109-120000.log"});
  EXPECT_EQ(LogFilesBeyond(Logs({"notes.txt"}), own, Now, 0), Names{});
}

TEST(LogFilesTest, TheOwnLogStaysAndLogsNamedInTheFutureCountFromTheirLastWrite) {
  const std::string own = "telvane-20260601-120000.log";
  std::vector<LogFolderFile> files = {
      {"telvane-20300101-000000.log", {2026, 5, 1}, true},  // written a month ago
      {"telvane-20260520-000000.log", {2026, 5, 20}, true},
      {"telvane-20300102-000000.log", {2026, 5, 30}, true},  // written two days ago
      {"telvane-20200101-000000.log", {2020, 1, 1}, false},  // not this program's
      {own, {2026, 6, 1}, true},
  };
  // Future-named files rank by their last write. Keeping 2, the session's own and the one written
  // two days ago stay, and the files of another program are never listed.
  EXPECT_EQ(LogFilesBeyond(files, own, Now, 2),
            (Names{"telvane-20300101-000000.log", "telvane-20260520-000000.log"}));
  // Even with nothing kept, the session's own log is not deleted.
  EXPECT_EQ(LogFilesBeyond(files, own, Now, 0),
            (Names{"telvane-20300101-000000.log", "telvane-20260520-000000.log",
                   "telvane-20300102-000000.log"}));
}

TEST(LogFilesTest, OnlyTheProgramsOwnFirstLineMarksALog) {
  // Only a first line written as a note ending in "started:" marks a log; the same text later on,
  // or as an ordinary entry, does not.
  EXPECT_TRUE(IsLogStart(LogNote({2026, 1, 2, 3, 4, 5, 6}, "Telvane 1.2.0.0 started: /opt/t") +
                         "\n2026-01-02 03:04:05.007  ==> Hello 1\n"));
  EXPECT_FALSE(IsLogStart(""));
  EXPECT_FALSE(IsLogStart("notes\nTelvane 1.2 started: x\n"));
  EXPECT_FALSE(IsLogStart(LogEntry({2026, 1, 2}, "Telvane 1.2.0.0 started: /opt/t")));
}

}  // namespace
}  // namespace telvane::testing
