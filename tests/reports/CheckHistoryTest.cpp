// Each check kept in the history folder and compared with the last one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "reports/CheckHistory.h"
#include "reports/CheckJson.h"
#include "tests/support/SampleCheck.h"

namespace telvane::testing {
namespace {

namespace fs = std::filesystem;

// True when any of the unit's reasons is of the worse-than-last-check kind, so the tests ignore
// reasons of other kinds, such as a weak battery.
bool HasWorse(const CheckedUnit& unit) {
  for (const VerdictReason& reason : unit.Reasons) {
    if (reason.What == VerdictReason::Kind::WorseThanLastCheck) return true;
  }
  return false;
}

// Each case sets the median, loss and battery of the fourth unit in both checks, and says whether
// the comparison must flag it. From a 5.0 median, 9.9 is not flagged and 10.0 is, so a median at
// least twice the last one counts. A loss rise of 2.5 is flagged at limit 0.0 but not at 3.0. A
// battery fall of 20 points (80 to 60) counts, but 19 does not. With no median before, nothing is
// compared.
TEST(CheckHistoryTest, AUnitMuchWorseThanAtTheLastCheckIsMarkedByItsSerialCode) {
  struct Case {
    const char* name;
    std::optional<double> medianBefore, medianNow;
    std::optional<double> lostBefore, lostNow;
    std::optional<int> batteryBefore, batteryNow;
    double lostWarning;
    bool worse;
  };
  const Case cases[] = {
      {"same figures", 5.0, 5.0, 0.0, 0.0, 80, 80, 0.0, false},
      {"median just under double", 5.0, 9.9, 0.0, 0.0, 80, 80, 0.0, false},
      {"median doubled", 5.0, 10.0, 0.0, 0.0, 80, 80, 0.0, true},
      {"no median before", std::nullopt, 50.0, 0.0, 0.0, 80, 80, 0.0, false},
      {"loss rose past the warning limit", 5.0, 5.0, 0.0, 2.5, 80, 80, 0.0, true},
      {"loss rose within the warning limit", 5.0, 5.0, 0.0, 2.5, 80, 80, 3.0, false},
      {"loss fell", 5.0, 5.0, 10.0, 0.0, 80, 80, 0.0, false},
      {"battery fell 19 points", 5.0, 5.0, 0.0, 0.0, 80, 61, 0.0, false},
      {"battery fell 20 points", 5.0, 5.0, 0.0, 0.0, 80, 60, 0.0, true},
      {"battery rose", 5.0, 5.0, 0.0, 0.0, 40, 90, 0.0, false},
  };
  for (const Case& c : cases) {
    // Both checks start as the same good sample, so only the figures set below can differ.
    CheckResults last = SampleGoodCheck();
    CheckResults now = SampleGoodCheck();
    // The loss limit is read from the current check's limits, not from the last check's.
    now.Limits.LostWarningPercent = c.lostWarning;
    CheckedUnit& before = last.Units[3];
    CheckedUnit& unit = now.Units[3];
    before.Link.RttMedianMs = c.medianBefore;
    unit.Link.RttMedianMs = c.medianNow;
    before.Link.LostPercent = c.lostBefore;
    unit.Link.LostPercent = c.lostNow;
    before.Link.Battery = c.batteryBefore;
    unit.Link.Battery = c.batteryNow;
    MarkWorseThanLast(now, last);
    EXPECT_EQ(HasWorse(unit), c.worse) << c.name;
    // A flag turns a ready unit into a warning, and the verdict of the whole line follows it.
    EXPECT_EQ(unit.Result, c.worse ? Verdict::Warning : Verdict::Ready) << c.name;
    EXPECT_EQ(now.LineVerdict, c.worse ? Verdict::Warning : Verdict::Ready) << c.name;
    if (c.worse) {
      EXPECT_EQ(unit.Reasons.back().Severity, Verdict::Warning);
      EXPECT_EQ(unit.Reasons.back().Since, "2026-12-13 09:15") << c.name;
    }
    // Only the changed unit may carry the flag; every other unit is compared with identical
    // figures and stays unflagged.
    for (std::size_t i = 0; i < now.Units.size(); ++i) {
      EXPECT_EQ(HasWorse(now.Units[i]), i == 3 && c.worse) << c.name << " judge " << i + 1;
    }
  }
}

TEST(CheckHistoryTest, UnitsAreMatchedBySerialNotJudgeAndANotReadyUnitStaysNotReady) {
  CheckResults last = SampleGoodCheck();
  CheckResults now = SampleCheck();
  // The unit that was judge 4 last time is judge 10 now, and slower.
  std::swap(last.Units[3].Link.Serial, last.Units[9].Link.Serial);
  // Exactly twice the median that this serial code had last time, the lowest value the doubling
  // rule flags.
  now.Units[9].Link.RttMedianMs = 2 * *last.Units[3].Link.RttMedianMs;
  // This unit is also flagged (checked below), which shows how a flag meets a verdict that is
  // already not ready.
  now.Units[1].Link.Battery = 10;  // not ready already
  MarkWorseThanLast(now, last);
  MarkWorseThanLast(now, last);  // a second comparison adds nothing twice
  EXPECT_TRUE(HasWorse(now.Units[9]));
  // Exactly one such reason remains after two comparisons.
  EXPECT_EQ(std::count_if(now.Units[9].Reasons.begin(), now.Units[9].Reasons.end(),
                          [](const VerdictReason& r) { return r.What == VerdictReason::Kind::WorseThanLastCheck; }),
            1);
  // The fourth unit is compared with the entry that now holds its serial code, which has the old
  // tenth unit's figures, so it is not flagged.
  EXPECT_FALSE(HasWorse(now.Units[3]));
  EXPECT_TRUE(HasWorse(now.Units[1]));
  // A flag lowers a ready unit only to a warning; it never lifts a not-ready verdict back up.
  EXPECT_EQ(now.Units[1].Result, Verdict::NotReady);
  EXPECT_EQ(now.LineVerdict, Verdict::NotReady);
  EXPECT_FALSE(HasWorse(now.Units[8]));  // never found, nothing to compare

  // The last check's date comes from a file on disk: whatever it holds is shown safely.
  CheckResults again = SampleGoodCheck();
  // A control byte is put in front of the stored start time.
  last.StartedLocal = "\x1B[2J2026-12-13 09:15:02";
  again.Units[9].Link.RttMedianMs = 100.0;
  MarkWorseThanLast(again, last);
  ASSERT_TRUE(HasWorse(again.Units[9]));
  // The control byte comes out written as "<0x1B>", and the rest of the text is kept as it was.
  EXPECT_EQ(again.Units[9].Reasons.back().Since, "<0x1B>[2J2026-12-13 09:15:02");
}

// Gives each test its own folder under the system temp directory, named by the run's random seed
// and the test's name; it is emptied before the test and removed after.
class HistoryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("telvane-history-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same seed and test may have left.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // A good sample check whose start time has the given minute and second, so each call gets its
  // own file name.
  static CheckResults At(int minute, int second) {
    CheckResults results = SampleGoodCheck();
    char started[40];
    std::snprintf(started, sizeof started, "2026-12-13 09:%02d:%02d +0100", minute, second);
    results.StartedLocal = started;
    return results;
  }

  fs::path root;
};

TEST_F(HistoryFolderTest, TheNewestReadableCheckIsTheLastOneAndOnlyTheNewestAreKept) {
  const std::string folder = (root / "history").string();
  // A folder that does not exist yet holds no last check.
  EXPECT_FALSE(LastCheck(folder).has_value());
  // KeepCheck returns an empty string on success. i runs from 0 to 204, so the start times run one
  // second apart from minute 0, second 0 to minute 3, second 24.
  for (int i = 0; i < 205; ++i) ASSERT_EQ(KeepCheck(folder, At(i / 60, i % 60)), "") << i;
  // Two checks in the same second: both kept, the later one is the last.
  CheckResults again = At(3, 24);
  again.Operator = "second in the same second";
  ASSERT_EQ(KeepCheck(folder, again), "");
  // A file that is not a check must survive the pruning.
  std::ofstream(root / "history" / "notes.txt") << "the operator's own file";
  std::size_t kept = 0;
  // Adds one for each .json file, since the bool counts as 0 or 1.
  for (const auto& entry : fs::directory_iterator(root / "history")) kept += entry.path().extension() == ".json";
  EXPECT_EQ(kept, ChecksKept);
  // 206 checks were written, and the oldest by start time were removed: second 0 and second 5 are
  // gone, while second 6 stays.
  EXPECT_FALSE(fs::exists(root / "history" / "check-20261213-090000.json"));
  EXPECT_FALSE(fs::exists(root / "history" / "check-20261213-090005.json"));
  EXPECT_TRUE(fs::exists(root / "history" / "check-20261213-090006.json"));
  EXPECT_TRUE(fs::exists(root / "history" / "check-20261213-090324-2.json"));
  EXPECT_TRUE(fs::exists(root / "history" / "notes.txt"));

  std::optional<CheckResults> last = LastCheck(folder);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->Operator, "second in the same second");

  // A damaged newest file is passed over for the one before.
  std::ofstream(root / "history" / "check-20261213-095959.json") << "{\"format\": \"telvane-check\", \"units\": [";
  last = LastCheck(folder);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->Operator, "second in the same second");
}

TEST_F(HistoryFolderTest, AFolderThatCannotBeMadeGivesTheSystemsReason) {
  // A plain file stands where the folder's parent should be, so the history folder cannot be
  // created.
  std::ofstream(root / "plain-file") << "x";
  const std::string folder = (root / "plain-file" / "history").string();
  // The system's reason comes back as text; an empty string would mean success.
  EXPECT_NE(KeepCheck(folder, At(1, 2)), "");
  EXPECT_FALSE(LastCheck(folder).has_value());
}

}  // namespace
}  // namespace telvane::testing
