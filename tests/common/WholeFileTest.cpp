/*
 * These tests run ReadWholeFile and ReplaceWholeFile against a real temporary folder per test.
 * Failures come back as text, and an empty string means success. The tests check creation and
 * replacement, refusal for read-only files, folders, oversize files and FIFOs, and that a missing
 * folder is not created. On POSIX they also check symbolic links and leftover temporaries, and
 * they fork children to show that a kill or a refused write never leaves a partial file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/IniDocument.h"
#include "common/WholeFile.h"
#include "tests/support/FileBytes.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace telvane {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  WholeFileTest() { fs::create_directories(folder_); }
  // Owner rights are added back before removal so that a read-only file left by a test cannot
  // block cleanup. The error_code overloads keep the destructor from throwing.
  ~WholeFileTest() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Bytes(const fs::path& path) { return testing::FileBytes(path); }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Each test gets a root named after itself, so tests never see one another's files.
  fs::path root_ = fs::path(::testing::TempDir()) /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::path folder_ = root_ / "OstrelUtils";
  fs::path file_ = folder_ / "Telvane.ini";
  std::string path_ = file_.string();
};

TEST_F(WholeFileTest, CreatesThenReplacesTheFileAndLeavesNothingBesideIt) {
  // A missing file is reported through Exists, not as an error.
  EXPECT_FALSE(ReadWholeFile(path_, MaxIniFileBytes).Exists);
  EXPECT_EQ(ReplaceWholeFile(path_, "first\n"), "");
  EXPECT_EQ(ReplaceWholeFile(path_, "second\n"), "");
  const FileRead read = ReadWholeFile(path_, MaxIniFileBytes);
  EXPECT_TRUE(read.Exists);
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Bytes, "second\n");
  // Only the target remains, so no temporary is left beside it.
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"Telvane.ini"});
}

TEST_F(WholeFileTest, ReadOnlyFileIsRefusedAndKept) {
  Write(file_, "[General]\nLanguage=4\n");
  // All write bits are removed so the replace must be refused.
  fs::permissions(file_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The refusal leaves both the old bytes and the folder listing unchanged.
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "The file is read-only");
  EXPECT_EQ(Bytes(file_), "[General]\nLanguage=4\n");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"Telvane.ini"});
}

TEST_F(WholeFileTest, FolderOrTooLargeFileInThePlaceOfTheFileIsNeitherReadNorReplaced) {
  // A directory at the file's path is refused by both calls and survives.
  fs::create_directory(file_);
  EXPECT_EQ(ReadWholeFile(path_, MaxIniFileBytes).Error, "Is a directory");
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "Is a directory");
  EXPECT_TRUE(fs::is_directory(file_));

  fs::remove(file_);
  Write(file_, "");
  // One byte over the limit is refused, and no bytes are handed back.
  fs::resize_file(file_, MaxIniFileBytes + 1);
  const FileRead read = ReadWholeFile(path_, MaxIniFileBytes);
  EXPECT_EQ(read.Error, "File too large");
  EXPECT_EQ(read.Bytes, "");
}

TEST_F(WholeFileTest, MissingFolderIsReportedAndNotCreated) {
  // Kelm does not exist: the read reports the file missing, the replace fails, and the folder is
  // not created as a side effect.
  const std::string path = (folder_ / "Kelm" / "Telvane.ini").string();
  EXPECT_FALSE(ReadWholeFile(path, MaxIniFileBytes).Exists);
  EXPECT_NE(ReplaceWholeFile(path, "new\n"), "");
  EXPECT_FALSE(fs::exists(folder_ / "Kelm"));
}

#ifndef _WIN32
// A link named like a temporary that points outside, a directory, a stale half file and a dangling
// link all sit beside the target. The save succeeds, the victim keeps its bytes, the listing is
// unchanged and the dangling link's target is never created.
TEST_F(WholeFileTest, LeftoverTemporariesOfEveryKindNeverBlockASaveNorAreFollowed) {
  const fs::path victim = root_ / "victim";
  Write(victim, "not yours\n");
  fs::create_symlink(victim, folder_ / "Telvane.ini.tmp");
  fs::create_directory(folder_ / "Telvane.ini.old.tmp");
  Write(folder_ / "Telvane.ini.a1b2c3.tmp", "half");
  fs::create_symlink(root_ / "nowhere", folder_ / "Telvane.ini.x.tmp");
  Write(file_, "old\n");
  const std::vector<std::string> before = Names(folder_);

  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "");
  EXPECT_EQ(Bytes(file_), "new\n");
  EXPECT_EQ(Bytes(victim), "not yours\n");
  EXPECT_EQ(Names(folder_), before);
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
}

// The write goes through a chain of two relative links to the real file. Both links stay links,
// the real file keeps its permission bits, and neither folder keeps a temporary.
TEST_F(WholeFileTest, SymbolicLinkIsSavedThroughToItsTargetAndStaysALink) {
  const fs::path real = root_ / "real";
  fs::create_directory(real);
  Write(real / "Telvane.ini", "old\n");
  fs::permissions(real / "Telvane.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link to a relative link.
  fs::create_symlink("real/Telvane.ini", root_ / "middle.ini");
  // This relative target is resolved from folder_, so it reaches root_/middle.ini.
  fs::create_symlink("../middle.ini", file_);

  EXPECT_EQ(ReadWholeFile(path_, MaxIniFileBytes).Bytes, "old\n");
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "");
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_TRUE(fs::is_symlink(root_ / "middle.ini"));
  EXPECT_EQ(Bytes(real / "Telvane.ini"), "new\n");
  EXPECT_EQ(fs::status(real / "Telvane.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(real), std::vector<std::string>{"Telvane.ini"});
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"Telvane.ini"});
}

TEST_F(WholeFileTest, LinkToAMissingFileOrInALoopIsNotFollowed) {
  // The folder exists but the file does not, so following the link would create a file there; the
  // list of elsewhere must stay empty.
  fs::create_symlink(root_ / "elsewhere" / "Telvane.ini", file_);
  fs::create_directory(root_ / "elsewhere");
  const std::string dangling = "A symbolic link to a missing file; not followed";
  EXPECT_EQ(ReadWholeFile(path_, MaxIniFileBytes).Error, dangling);
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), dangling);
  EXPECT_EQ(Names(root_ / "elsewhere"), std::vector<std::string>{});

  fs::remove(file_);
  // A link to its own name forms a loop, which is reported with the system's message.
  fs::create_symlink("Telvane.ini", file_);
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "Too many levels of symbolic links");
}

TEST_F(WholeFileTest, LinkOfAnotherUserIsNotFollowedUnlessTheFolderIsTheirs) {
  // Only root can give a link to another user, so the test is skipped otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  const uid_t stranger = 4242;
  const fs::path victim = root_ / "victim";
  Write(victim, "not yours\n");
  fs::create_symlink(victim, file_);
  // lchown changes the owner of the link itself, not of the victim.
  ASSERT_EQ(lchown(path_.c_str(), stranger, stranger), 0);
  const std::string foreign = "A symbolic link of another user; not followed";
  EXPECT_EQ(ReadWholeFile(path_, MaxIniFileBytes).Error, foreign);
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), foreign);
  EXPECT_EQ(Bytes(victim), "not yours\n");

  // Once the folder belongs to the link's owner too, the link is followed and the victim is
  // written.
  ASSERT_EQ(chown(folder_.c_str(), stranger, stranger), 0);
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "");
  EXPECT_EQ(Bytes(victim), "new\n");
}

TEST_F(WholeFileTest, FifoInThePlaceOfTheFileDoesNotHoldTheReadUp) {
  // A FIFO is refused before any open that could block waiting for a writer.
  ASSERT_EQ(mkfifo(path_.c_str(), 0666), 0);
  EXPECT_EQ(ReadWholeFile(path_, MaxIniFileBytes).Error, "Not a regular file");
  EXPECT_EQ(ReplaceWholeFile(path_, "new\n"), "Not a regular file");
}

// Runs `child` in a forked process and gives back what it wrote to the pipe.
template <typename Child>
pid_t Fork(Child child, int& readEnd) {
  // The child closes the read end and leaves through _exit, so the parent's test state is never
  // torn down twice. The parent closes the write end so that ReadAll sees end of file when the
  // child finishes.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    child(pipeEnds[1]);
    _exit(0);
  }
  close(pipeEnds[1]);
  readEnd = pipeEnds[0];
  return pid;
}

// This reads until end of file or an error, then closes the descriptor.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return text;
}

TEST_F(WholeFileTest, KillAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
  const std::string oldBytes(256 * 1024, 'o');
  const std::string newBytes(192 * 1024, 'n');
  // The fixed seed gives the same sequence of kill delays on every run.
  std::mt19937 random(7);
  int kills = 0;
  for (int round = 0; round < 30; ++round) {
    Write(file_, oldBytes);
    int readEnd = -1;
    const pid_t pid = Fork(
        [&](int writeEnd) {
          // Tells the parent it is about to save, then saves without end.
          if (write(writeEnd, "s", 1) != 1) _exit(1);
          for (;;) {
            ReplaceWholeFile(path_, newBytes);
            ReplaceWholeFile(path_, oldBytes);
          }
        },
        readEnd);
    ASSERT_GT(pid, 0);
    char started = 0;
    ASSERT_EQ(read(readEnd, &started, 1), 1);
    // Not a synchronisation: only a moment, different each round, for the kill to fall on.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(readEnd);
    // This counts only children that died by a signal, not ones that exited.
    kills += WIFSIGNALED(status) ? 1 : 0;
    const std::string after = Bytes(file_);
    // The old and new contents differ in size, so any torn or partial write fails this check.
    ASSERT_TRUE(after == oldBytes || after == newBytes)
        << "round " << round << ": " << after.size() << " bytes";
  }
  // Every round must really have killed the child; otherwise the check above proved less.
  EXPECT_EQ(kills, 30);
  // What a kill left behind does not stand in the way of the next save.
  EXPECT_EQ(ReplaceWholeFile(path_, "after\n"), "");
  EXPECT_EQ(Bytes(file_), "after\n");
}

TEST_F(WholeFileTest, WriteThatFailsLeavesTheOldFileAndNoTemporary) {
  Write(file_, "old\n");
  int readEnd = -1;
  const pid_t pid = Fork(
      [&](int writeEnd) {
        // The system refuses to let this process write a file beyond 1 KB.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        // The 1024-byte limit is well under the 4096 bytes written below.
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string reason = ReplaceWholeFile(path_, std::string(4096, 'n'));
        if (write(writeEnd, reason.data(), reason.size()) < 0) _exit(1);
      },
      readEnd);
  ASSERT_GT(pid, 0);
  // This returns once the child exits and its end of the pipe closes.
  const std::string reason = ReadAll(readEnd);
  waitpid(pid, nullptr, 0);
  // The reason is the system's text for the refused write, and the old file stays alone.
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(Bytes(file_), "old\n");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"Telvane.ini"});
}
#endif

}  // namespace
}  // namespace telvane
