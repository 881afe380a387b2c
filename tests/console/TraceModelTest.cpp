// The window model's trace: bounded to the newest lines, each kept with its time, and every
// line handed to the session log in order before the window sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/MainModel.h"

namespace telvane::testing {
namespace {

class TraceModelTest : public ::testing::Test {
 protected:
  TraceModelTest() {
    // One millisecond per line from midnight on.
    window.SetClock([this] {
      const int ms = ticks++;
      return LocalTime{2026, 12, 12, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
    });
    window.SetOnTraced(
        [this](std::string_view line, const LocalTime&) { logged.emplace_back(line); });
    window.SetOnChange([this](Change change, std::string_view, int) {
      if (change == Change::TraceAppended) shown.push_back(window.mmo1.back());
    });
  }

  MainModel window;
  int ticks = 0;
  std::vector<std::string> logged;
  std::vector<std::string> shown;
};

TEST_F(TraceModelTest, TheLineAfterTheLimitDropsTheOldestAndTheLogStillGetsEveryLine) {
  for (std::size_t n = 1; n <= TraceLineLimit + 1; ++n) window.Trace("line " + std::to_string(n));
  ASSERT_EQ(window.mmo1.size(), TraceLineLimit);
  EXPECT_EQ(window.mmo1.front(), "line 2");
  EXPECT_EQ(window.mmo1.back(), "line " + std::to_string(TraceLineLimit + 1));
  EXPECT_EQ(logged.size(), TraceLineLimit + 1);
  EXPECT_EQ(logged.front(), "line 1");
  EXPECT_EQ(shown.size(), TraceLineLimit + 1);
  // The kept lines keep their own times: "line 2" was stamped at the second millisecond.
  EXPECT_EQ(window.TraceText().substr(0, 32), "2026-12-12 00:00:00.001  line 2\n");
}

TEST_F(TraceModelTest, TextHasEachLineAfterItsTimeWithControlCharactersReadable) {
  window.Trace(
      "==> \x01"
      "0303$AI\x04"
      "x");
  window.Trace("");
  EXPECT_EQ(window.TraceText(),
            "2026-12-12 00:00:00.000  ==> <SOH>0303$AI<EOT>x\n"
            "2026-12-12 00:00:00.001  \n");
  window.mmo1Click();
  EXPECT_EQ(window.TraceText(), "");
  window.Trace("after");
  EXPECT_EQ(window.TraceText(), "2026-12-12 00:00:00.002  after\n");
}

}  // namespace
}  // namespace telvane::testing
