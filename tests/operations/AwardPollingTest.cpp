/*
 * Drives the engine's award polling through the window's button handlers, using EngineFixture's
 * virtual clock and recording port. A poll queues one award request per registered unit, and the
 * scan timer sends a queued frame every 230 ms. When polling ends, the awards are written back to
 * the displays as a clear frame followed by seven row frames. The tests follow these steps through
 * PendingList, SendList, the written frames and the trace lines in mmo1.
 */
#include <gtest/gtest.h>

#include "link/Commands.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

using Lines = std::vector<std::string>;

class AwardPollingTest : public EngineFixture {
 protected:
  // Every test starts with the port open, so sent frames reach port.writes.
  AwardPollingTest() { OpenPort(); }
  std::size_t Count(const std::string& frame) const {
    std::size_t n = 0;
    // Counts writes exactly equal to frame, so each resend of a request adds one.
    for (const auto& w : port.writes) n += w.bytes == frame;
    return n;
  }
  std::size_t Find(const std::string& line) const {
    // Returns the index of the first trace line equal to line, or mmo1.size() when there is none,
    // which the ASSERT_LT checks rely on.
    return static_cast<std::size_t>(std::find(window.mmo1.begin(), window.mmo1.end(), line) - window.mmo1.begin());
  }
};

TEST_F(AwardPollingTest, PollStartQueuesOneRequestPerRegisteredNumber) {
  Register(3);
  std::size_t traced = window.mmo1.size();
  window.btnPollClick();
  // Each pending entry is the unit's two-digit number followed by its request, whose address
  // repeats that number.
  EXPECT_EQ(engine.PendingList.Entries(),
            (Lines{"01" + AwardRequest("0101"), "02" + AwardRequest("0202"), "03" + AwardRequest("0303")}));
  EXPECT_EQ(engine.SendList.Entries(), (Lines{AwardRequest("0101"), AwardRequest("0202"), AwardRequest("0303")}));
  EXPECT_EQ(TraceFrom(traced), (Lines{"", "Start of Award Polling", ""}));
  EXPECT_TRUE(engine.PollingAwards);
  EXPECT_EQ(engine.ScanTimer->Interval(), 230);
  // One timer period sends the first request, which then appears in the trace.
  clock.Advance(230);
  EXPECT_EQ(window.mmo1.back(), "==> J1 Award please");
}

// Line noise can register more serial codes than there are units; polling asks units 1 to 11,
// the only ones the system serves, and never builds an address past 0B.
TEST_F(AwardPollingTest, MoreThanElevenRegisteredCodesPollUnitsOneToEleven) {
  Register(40);
  window.SpTBXGetAwardsClick();
  ASSERT_EQ(engine.PendingList.Count(), 11u);
  EXPECT_EQ(engine.PendingList[10], "0B" + AwardRequest("0B0B"));
  EXPECT_TRUE(engine.PollingAwards);
  // Eleven periods of 230 ms send all eleven requests, the last being unit 0B's.
  clock.Advance(11 * 230);
  EXPECT_EQ(port.Frames().back(), AwardRequest("0B0B"));
}

TEST_F(AwardPollingTest, AGapInTheNumbersPollsForeverUntilCancelAll) {
  // Units 01 to 03 are registered, so the ack from 04 matches nothing and 03 is asked again and
  // again. In 20000 ms about 86 periods of 230 ms pass, well over 50 resends.
  Register(3);  // units 1, 2 and 4 answered the scan
  window.btnPollClick();
  Receive(Ack("01"));
  Receive(Ack("02"));
  Receive(Ack("04"));
  clock.Advance(20000);
  EXPECT_GT(Count(AwardRequest("0303")), 50u);
  EXPECT_EQ(Count(AwardRequest("0404")), 0u);
  EXPECT_TRUE(engine.PollingAwards);
  std::size_t traced = window.mmo1.size();
  window.btnStopClick();
  clock.RunUntilIdle(20);
  EXPECT_FALSE(engine.PollingAwards);
  EXPECT_FALSE(engine.DisplayingAwards);
  // Stopping ends polling without writing the end-of-polling trace line.
  for (const auto& line : TraceFrom(traced)) EXPECT_NE(line, "End of Award Polling..");
}

TEST_F(AwardPollingTest, PollWithNoUnitEndsAtOnceAndWritesBackEmptyRows) {
  window.btnPollClick();
  EXPECT_TRUE(engine.SendList.Empty());
  clock.RunUntilIdle(20);
  const std::size_t end = Find("End of Award Polling..");
  ASSERT_LT(end, window.mmo1.size());
  EXPECT_EQ(window.mmo1[end + 1], "..Display awards on MTEs");
  Lines written = port.Frames();
  // One clear frame followed by rows 0 to 6, each addressed "111", the row digit and "00", with
  // empty text.
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(written[0], ClearDisplay(AllJudges, '#'));
  for (int r = 0; r <= 6; ++r)
    EXPECT_EQ(written[static_cast<std::size_t>(r + 1)], ShowText(AllJudges, '#', "111" + std::to_string(r) + "00", ""));
  EXPECT_EQ(written[1].substr(8, 4), "0007");
  EXPECT_GT(Find("End of Displaying Awards"), end);
}

TEST_F(AwardPollingTest, WriteBackRowsPairJudgesAndSkipMissingAwards) {
  // Row r pairs judge r + 1 with judge r + 8, joining their labels and skipping absent ones. Row 0
  // holds judges 1 and 8, row 1 only judge 9, row 3 judge 11 and row 4 judge 5, while rows 2, 5
  // and 6 stay empty.
  struct Row { int r; const char* text; };
  window.SetLabel("Awd1", "  7.5 ");
  window.SetLabel("Awd8", "  8.0 ");
  window.SetLabel("Awd9", "  6.5 ");  // judge 2 gave nothing: row 1 starts with judge 9
  window.SetLabel("Awd11", "  9.0 ");
  window.SetLabel("Awd5", "  5.0 ");
  engine.SendAllAwards(window.Awards());
  const Row rows[] = {{0, "  7.5   8.0 "}, {1, "  6.5 "}, {2, ""}, {3, "  9.0 "}, {4, "  5.0 "}, {5, ""}, {6, ""}};
  // Entry 0 is the clear frame, so row r is entry r + 1.
  ASSERT_EQ(engine.SendList.Count(), 8u);
  for (const auto& row : rows)
    EXPECT_EQ(engine.SendList[static_cast<std::size_t>(row.r + 1)],
              ShowText(AllJudges, '#', "111" + std::to_string(row.r) + "00", row.text));
  EXPECT_EQ(engine.SendList[1].substr(8, 4), "0013");
  EXPECT_TRUE(engine.ScanTimer->Running());
}

TEST_F(AwardPollingTest, CancelAllDuringWriteBackDropsTheRemainingRows) {
  window.btnPollClick();
  clock.Advance(230);  // end of the empty poll: eight write-back frames queued
  ASSERT_TRUE(engine.DisplayingAwards);
  clock.Advance(3 * 230);
  window.btnStopClick();
  std::size_t sent = port.writes.size();
  clock.Advance(230);
  // A full period passes after the stop, yet no further frame is written.
  EXPECT_EQ(port.writes.size(), sent);
  EXPECT_FALSE(engine.DisplayingAwards);
  EXPECT_EQ(window.mmo1[window.mmo1.size() - 2], "End of Displaying Awards");
}

TEST_F(AwardPollingTest, CancelAllChangesOnlyItsFourThings) {
  Register(2);
  window.btnPollClick();
  // Rows 0 and 5 are filled; only the rows of the two registered units are cleared.
  engine.AckTable[0].fill(4);
  engine.AckTable[5].fill(4);
  engine.FindList.Add("01x");
  engine.DisplayingAwards = true;
  bool running = engine.ScanTimer->Running();
  std::size_t traced = window.mmo1.size();
  window.btnStopClick();
  EXPECT_EQ(engine.AckTable[0], (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(engine.AckTable[5], (std::array<int, 4>{4, 4, 4, 4})) << "rows beyond the registered units stay";
  EXPECT_TRUE(engine.PendingList.Empty() && engine.SendList.Empty() && !engine.PollingAwards);
  EXPECT_EQ(engine.FindList.Count(), 1u);
  // A DisplayingAwards flag set by hand survives the stop, and no trace line is added.
  EXPECT_TRUE(engine.DisplayingAwards);
  EXPECT_EQ(engine.ScanTimer->Running(), running);
  EXPECT_EQ(window.mmo1.size(), traced);
}

TEST_F(AwardPollingTest, FindMTEsDuringAPollEndsItJustBeforeTheScan) {
  Register(2);
  window.btnPollClick();
  window.SetLabel("Awd1", "  7.0 ");
  // Finding MTEs clears the pending requests and the award labels at once, but polling stays
  // marked until it ends, just before the scan.
  window.SpTBXFindMTEsClick();
  EXPECT_TRUE(engine.PollingAwards);
  EXPECT_TRUE(engine.PendingList.Empty());
  EXPECT_EQ(window.Label("Awd1"), "");
  clock.RunUntilIdle(200);
  const std::size_t poll = Find("End of Award Polling..");
  const std::size_t scan = Find("End of MTE Scan");
  ASSERT_LT(scan, window.mmo1.size());
  // Trace order: the poll ends first, then the scan, then the display of awards.
  EXPECT_LT(poll, scan);
  EXPECT_LT(scan, Find("End of Displaying Awards"));
}

}  // namespace
}  // namespace telvane::testing
