/*
 * Drives the engine's MTE discovery through the window's click handlers, on a fake clock and a
 * recording port. Find MTEs writes a clear frame and a broadcast inquiry at once and queues eleven
 * per-unit inquiries for the scan timer. Reset queues reset and serial-query frames, lets the MAC
 * timer re-query, and then assigns judge numbers in sorted serial order before scanning. The tests
 * also cover interval spin edits, more than eleven serial codes and a closed port.
 */
#include <gtest/gtest.h>

#include "link/Commands.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

using Lines = std::vector<std::string>;

class DiscoveryTest : public EngineFixture {
 protected:
  // Every test starts with the port open, so writes are recorded; tests that need it closed call
  // port.Close() themselves.
  DiscoveryTest() { OpenPort(); }
};

TEST_F(DiscoveryTest, FindMTEsWritesTwoFramesAtOnceAndTheInquiriesAfter1600) {
  // It is queued before the click, so it leaves on the first scan tick at 1600 ms, ahead of the
  // find list.
  engine.SendList.Add(StatusScreen());  // already queued: goes first, 1600 ms on
  // The trace length is noted so TraceFrom returns only the lines the click adds.
  std::size_t traced = window.mmo1.size();
  window.SpTBXFindMTEsClick();
  // Both frames carry time 0: they are written directly, not taken from the send queue.
  EXPECT_EQ(port.writes, (std::vector<Written>{{0, ClearDisplay(AllJudges, '#')}, {0, AddressInquiry(AllJudges)}}));
  EXPECT_EQ(TraceFrom(traced),
            (Lines{"", "Start of MTE Scan", "", "==> Clear all MTE displays", "==> Find all MTEs"}));
  EXPECT_EQ(engine.FindList.Count(), 11u);
  // Each find-list entry is the two-character unit code followed by that unit's inquiry; the
  // eleventh belongs to unit 0B.
  EXPECT_EQ(engine.FindList[10], "0B" + AddressInquiry("0B0B"));
  EXPECT_EQ(engine.ScanTimer->Interval(), 1600);
  EXPECT_EQ(engine.PendingInterval, 190);
  EXPECT_EQ(engine.FindRetries, 0);
  EXPECT_TRUE(engine.Scanning);
  EXPECT_EQ(window.ScreenCursor, Cursor::Wait);
  // Nothing more is written until the full 1600 ms has passed.
  clock.Advance(1599);
  EXPECT_EQ(port.writes.size(), 2u);
  clock.Advance(1);
  EXPECT_EQ(port.writes.back(), (Written{1600, StatusScreen()}));
  clock.Advance(1600);  // idle tick: the find list is queued at FindInterval
  clock.Advance(250);
  // The idle tick comes at 1600 + 1600 = 3200, and the first queued inquiry follows one
  // FindInterval later, at 3200 + 250 = 3450.
  EXPECT_EQ(port.writes.back(), (Written{3450, AddressInquiry("0101")}));
}

TEST_F(DiscoveryTest, FindMTEsTwiceKeepsTwentyTwoInquiriesUntilUnitsAnswer) {
  window.SpTBXFindMTEsClick();
  window.SpTBXFindMTEsClick();
  // A second click queues all eleven inquiries again rather than replacing them.
  EXPECT_EQ(engine.FindList.Count(), 22u);
  Receive(ConfigReply("05", "55", "E5E5"));
  // A configuration reply from unit 05 removes both of its entries, 22 - 2 = 20, and resets the
  // retry count.
  EXPECT_EQ(engine.FindList.Count(), 20u);
  EXPECT_EQ(engine.FindRetries, 0);
}

TEST_F(DiscoveryTest, ResetQueuesItsFramesAndAssignsNumbersInSerialOrder) {
  // Reset queues a clear, two reset frames and one serial query, and gives the MAC timer three
  // more queries.
  window.SpTBXResetAllClick();
  EXPECT_EQ(engine.SendList.Entries(),
            (Lines{ClearDisplay(ResetClearAddr, '#'), ResetFrame(), ResetFrame(), SerialQuery()}));
  EXPECT_EQ(engine.MACQueryList.Entries(), (Lines{SerialQuery(), SerialQuery(), SerialQuery()}));
  EXPECT_EQ(engine.ScanTimer->Interval(), 190);
  EXPECT_TRUE(engine.MACTimer->Running());
  EXPECT_EQ(window.ScreenCursor, Cursor::Wait);
  // Units answer A, B, C; B's code sorts first, then A's, then C's.
  Receive(SerialReply("KA20"));
  Receive(SerialReply("KA10"));
  Receive(SerialReply("KA30"));

  std::vector<std::int64_t> queries;
  std::size_t traced = window.mmo1.size();
  std::int64_t assignedAt = -1;
  // The loop steps from one timer event to the next and records the first time at which scanning
  // has begun.
  while (clock.Now() < 40000) {
    clock.AdvanceToNext();
    if (assignedAt < 0 && engine.Scanning) assignedAt = clock.Now();
  }
  for (const auto& w : port.writes)
    if (w.bytes == SerialQuery()) queries.push_back(w.time);
  // One query from the queue (fourth scan tick), three from the MAC timer.
  EXPECT_EQ(queries, (std::vector<std::int64_t>{4 * 190, 8000, 16000, 24000}));
  // Assignment follows the last MAC query by one more reset interval: 24000 + 8000 = 32000.
  EXPECT_EQ(assignedAt, 32000);
  Lines lines = TraceFrom(traced);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Start of MTE Scan"), lines.end());
  // The scan after assignment re-sends set-address frames with the numbers by sorted code.
  std::vector<std::string> assigned;
  for (const auto& w : port.writes)
    if (w.time >= 32000 && w.bytes.find("$SA") != std::string::npos) assigned.push_back(w.bytes);
  ASSERT_GE(assigned.size(), 3u);
  EXPECT_EQ(Lines(assigned.begin(), assigned.begin() + 3),
            (Lines{SetAddress("KA10", "01"), SetAddress("KA20", "02"), SetAddress("KA30", "03")}));
  EXPECT_EQ(engine.PendingList.Count(), 3u) << "they wait for acknowledgements with their unit prefix";
  // The acknowledgement from unit 02 clears only the pending frame with that prefix.
  Receive(Ack("02"));
  EXPECT_EQ(engine.PendingList.Count(), 2u);
}

TEST_F(DiscoveryTest, ShorterResetIntervalShortensTheQueryPhase) {
  window.SetSpinValue("seReset", 1000);
  window.SpTBXResetAllClick();
  while (!engine.Scanning && clock.Now() < 20000) clock.AdvanceToNext();
  // With a 1000 ms reset interval, queries go out at 1000, 2000 and 3000, and assignment starts
  // the scan at 4000.
  EXPECT_EQ(clock.Now(), 4000);
}

TEST_F(DiscoveryTest, NewResetIntervalRestartsARunningQueryCountdown) {
  window.SpTBXResetAllClick();
  clock.Advance(5000);
  window.SetSpinValue("seReset", 2000);  // countdown restarts at 5000
  std::size_t queries = 0;
  // The countdown restarted at 5000 with a 2000 ms interval, so no MAC query goes out before 7000.
  clock.Advance(6999 - 5000);
  for (const auto& w : port.writes) queries += w.bytes == SerialQuery();
  EXPECT_EQ(queries, 1u) << "only the queued one so far";
  clock.Advance(1);
  EXPECT_EQ(port.writes.back(), (Written{7000, SerialQuery()}));
}

TEST_F(DiscoveryTest, AssignmentWithNoUnitsGoesStraightToAScan) {
  engine.MACQueryList.Clear();
  engine.MACTimer->Start();
  // With no queries left, the first tick at 8000 stops the MAC timer and starts a scan; no serial
  // codes means no set-address frames.
  clock.Advance(8000);
  EXPECT_FALSE(engine.MACTimer->Running());
  EXPECT_TRUE(engine.Scanning);
  EXPECT_TRUE(engine.PendingList.Empty());
}

TEST_F(DiscoveryTest, MoreThanElevenSerialCodesGetNumbersBeyondB) {
  for (int i = 0; i < 13; ++i) engine.MACList.Add("S" + std::to_string(100 + i));
  engine.SetAddresses();
  EXPECT_EQ(engine.PendingList.Count(), 13u);
  // Numbers continue in two-digit hex past 0B, so the thirteenth code, S112, gets 0D, prefixed
  // with that same code.
  EXPECT_EQ(engine.PendingList[12], "0D" + SetAddress("S112", "0D"));
}

TEST_F(DiscoveryTest, StatusScreenAndBuzzQueueAndKeepTheLastInterval) {
  engine.ScanTimer->SetInterval(230);
  window.SpTBXStatusScrClick();
  window.SpTBXBuzzClick();
  // At a 230 ms interval the status screen goes out at 230 and the buzz frame at 460.
  clock.Advance(460);
  EXPECT_EQ(port.Frames(), (Lines{StatusScreen(), BuzzFrame()}));
  EXPECT_EQ(port.writes[0].time, 230);
  EXPECT_EQ(window.mmo1.back(), "==> " + BuzzFrame());
}

TEST_F(DiscoveryTest, IntervalSpinEditsCopyIntoTheEngine) {
  window.SpinTyped("seMTEInterval", "27");  // partial typing copies at once
  EXPECT_EQ(engine.FindInterval, 27);
  window.SpinTyped("seMTEInterval", "");
  // Typing clears the edit to no number, which reads as the minimum of 200.
  EXPECT_EQ(engine.FindInterval, 200) << "no number reads as the minimum";
  window.SpinTyped("seMTEInterval", "900");
  window.SpinFocusLost("seMTEInterval");
  // Losing focus limits the typed 900 to the maximum of 300.
  EXPECT_EQ(engine.FindInterval, 300);
  window.SetSpinValue("seJudgeNoInterval", 160);
  EXPECT_EQ(engine.JudgeNoInterval, 160);
  EXPECT_EQ(engine.PendingInterval, 0) << "reaches PendingInterval only at the next scan";
  window.SpTBXFindMTEsClick();
  EXPECT_EQ(engine.PendingInterval, 160);
}

TEST_F(DiscoveryTest, ScanWritesWithThePortClosedAreDroppedAndTheScanGoesOn) {
  port.Close();
  std::size_t traced = window.mmo1.size();
  window.SpTBXFindMTEsClick();
  EXPECT_TRUE(port.writes.empty());
  Lines lines = TraceFrom(traced);
  // Only the clear frame is reported as not sent, yet the scan timer runs and the find list is
  // filled.
  EXPECT_EQ(lines, (Lines{"", "Start of MTE Scan", "", "*** Port not open: frame not sent: " + ClearDisplay(AllJudges, '#')}));
  EXPECT_TRUE(engine.ScanTimer->Running());
  EXPECT_EQ(engine.FindList.Count(), 11u);
}

}  // namespace
}  // namespace telvane::testing
