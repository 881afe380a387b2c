// Where the session logs go, how each is named, and which are deleted at start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "record/LogFiles.h"

namespace telvane::testing {
namespace {

using Names = std::vector<std::string>;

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
    const std::string folder = LogFolderFrom([&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(folder, c.folder);
  }
}

TEST(LogFilesTest, NameIsTheStartSecondWithACountForLaterRunsInTheSameSecond) {
  const LocalTime start{2026, 3, 4, 5, 6, 7, 890};
  EXPECT_EQ(LogFileName(start, 0), "telvane-20260304-050607.log");
  EXPECT_EQ(LogFileName(start, 1), "telvane-20260304-050607-2.log");
  EXPECT_EQ(LogFileName(start, 9), "telvane-20260304-050607-10.log");
}

TEST(LogFilesTest, OnlyTheOldestLogsBeyondTheNewestKeptAreDeleted) {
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

  EXPECT_EQ(LogFilesBeyond(names, 16),
            (Names{"telvane-20260109-120000.log", "telvane-20260109-120000-2.log",
                   "telvane-20260109-120000-3.log", "telvane-20260109-120000-4.log",
                   "telvane-20260109-120000-5.log", "telvane-20260109-120000-6.log",
                   "telvane-20260109-120000-7.log", "telvane-20260109-120000-8.log",
                   "telvane-20260109-120000-9.log", "telvane-20260109-120000-10.log",
                   "telvane-20260110-120000.log", "telvane-20260111-120000.log",
                   "telvane-20260112-120000.log"}));
  EXPECT_EQ(LogFilesBeyond(names, 29), Names{});
  EXPECT_EQ(LogFilesBeyond(names, 28), Names{"telvane-20260109-120000.log"});
  EXPECT_EQ(LogFilesBeyond({"notes.txt"}, 0), Names{});
}

}  // namespace
}  // namespace telvane::testing
