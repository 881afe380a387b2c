// The link figures the engine gathers, fed by hand on the virtual clock: every figure's rule,
// where it counts and where it does not, and that the replies are handled as before.
#include <gtest/gtest.h>

#include <stdexcept>

#include "link/Commands.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

using Phase = LinkStats::Phase;

class LinkStatsTest : public EngineFixture {
 protected:
  // Judges 1 and 2; the echo interval stays at the spin edit's design value, 110 ms.
  LinkStatsTest() {
    OpenPort();
    for (const char* judge : {"01", "02"}) {
      engine.JudgeList.Add(judge);
      engine.MACList.Add(std::string("S") + judge);
    }
  }
  // An echo test of `loops` loops started now; its frames go out every 110 ms.
  void EchoTest(int loops) {
    engine.Loops = loops;
    window.SpTBXEchoClick();
  }
  // Moves the clock on to the absolute virtual time `ms`.
  void At(std::int64_t ms) { clock.Advance(ms - clock.Now()); }
  const UnitFigures& Unit(int n) const { return engine.Stats.Unit(n); }

  static std::string WithBadCheck(std::string packet) {
    packet.back() = static_cast<char>(packet.back() ^ 0x5A);
    return packet;
  }
};

TEST_F(LinkStatsTest, ResponseTimeRunsFromTheWriteOfAFrameToItsAcknowledgement) {
  EchoTest(2);  // J1 at 110, J2 at 220, J1 at 330, J2 at 440, end at 550
  EXPECT_EQ(engine.Stats.State(), Phase::Running);
  At(117);
  Receive(Ack("01"));
  At(250);
  Receive(Ack("02"));
  At(342);
  Receive(Ack("01"));
  At(549);  // J2's second frame is never answered
  EXPECT_EQ(engine.Stats.State(), Phase::Running);
  At(550);
  EXPECT_EQ(engine.Stats.State(), Phase::Grace);

  EXPECT_EQ(Unit(1).Sent, 2);
  EXPECT_EQ(Unit(1).Replies, 2);
  EXPECT_EQ(Unit(1).LostPercent(), 0.0);
  EXPECT_EQ(Unit(1).Rtt.Min(), 7000);
  EXPECT_EQ(Unit(1).Rtt.Median(), 9500.0);
  EXPECT_EQ(Unit(1).Rtt.Max(), 12000);
  EXPECT_EQ(Unit(2).Sent, 2);
  EXPECT_EQ(Unit(2).Replies, 1);
  EXPECT_EQ(Unit(2).LostPercent(), 50.0);
  EXPECT_EQ(Unit(2).Rtt.Median(), 30000.0);
  EXPECT_EQ(Unit(3).Sent, 0);
  EXPECT_FALSE(Unit(3).LostPercent()) << "no frame, no loss figure";

  At(1549);
  EXPECT_EQ(engine.Stats.State(), Phase::Grace);
  At(1550);
  EXPECT_EQ(engine.Stats.State(), Phase::Done);
}

// The figures tell late from answered, and the window's Replies show the same count.
TEST_F(LinkStatsTest, LateAndDuplicatedAcknowledgementsAreLateNeverReplies) {
  EchoTest(1);  // J1 at 110, J2 at 220, end at 330, grace until 1330
  At(115);
  Receive(Ack("01"));
  At(120);
  Receive(Ack("01"));  // nothing outstanding any more: a duplicate
  At(400);
  Receive(Ack("02"));  // J2's frame is answered only after the end of the test
  At(1400);
  Receive(Ack("02"));  // after the grace: counts nowhere
  Receive(Ack("01"));

  EXPECT_EQ(Unit(1).Replies, 1);
  EXPECT_EQ(Unit(1).Late, 1);
  EXPECT_EQ(Unit(2).Replies, 0);
  EXPECT_EQ(Unit(2).Late, 1);
  EXPECT_EQ(Unit(2).LostPercent(), 100.0);
  EXPECT_FALSE(Unit(2).Rtt.Median());
  EXPECT_EQ(window.Label("lblRead1"), "1") << "the duplicate is no reply there either";
  EXPECT_EQ(window.Label("lblRead2"), "0");
}

TEST_F(LinkStatsTest, WrongCheckCharacterIsCountedAndTheReplyHandledAsUsual) {
  Receive(WithBadCheck(Ack("01")));  // before any test: not counted
  EchoTest(1);
  At(113);
  const std::size_t traced = window.mmo1.size();
  Receive(WithBadCheck(Ack("01")));
  EXPECT_EQ(TraceFrom(traced), std::vector<std::string>{"<==== J1 ACK"});
  EXPECT_EQ(window.Label("lblRead1"), "1");
  EXPECT_EQ(Unit(1).Replies, 1);
  EXPECT_EQ(Unit(1).BadCheck, 1);
  At(230);
  Receive(Ack("02"));
  EXPECT_EQ(Unit(2).BadCheck, 0);
}

TEST_F(LinkStatsTest, OnlyFramesAUnitIsToAcknowledgeCountAsSent) {
  engine.Stats.Begin({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  engine.WriteToPort(ShowText("0101", '#', LayoutJudgeLabel, "Judge: 1"));  // kind "#"
  engine.WriteToPort(ClearDisplay(AllJudges, '$'));                         // all judges
  engine.WriteToPort(ShowText("0C0C", '$', LayoutEchoLoop, "1"));           // no unit 12
  engine.WriteToPort(SetAddress("AB12", "01"));                             // named by serial
  engine.WriteToPort(AwardRequest("0101"));
  EXPECT_EQ(Unit(1).Sent, 1);
  for (int n = 2; n <= MaxUnits; ++n) EXPECT_EQ(Unit(n).Sent, 0) << n;
  port.Close();
  engine.WriteToPort(AwardRequest("0202"));
  EXPECT_EQ(Unit(2).Sent, 0) << "a frame the closed port dropped was not sent";
}

TEST_F(LinkStatsTest, LineFiguresCountFromTheStartOfTheTestAndFreezeAfterItsGrace) {
  Receive("noise");
  EchoTest(1);
  Receive("ab");
  Receive(Packet("0G0G$AY"));  // no hexadecimal address: dropped
  Receive(std::string(1, SOH) + "0101$A");
  At(PacketFramer::TimeoutMs);
  LineFigures line = engine.Stats.Line();
  EXPECT_EQ(line.NoiseBytes, 2u);
  EXPECT_EQ(line.AddressDropped, 1u);
  EXPECT_EQ(line.TimedOut, 1u);
  At(2000);
  ASSERT_EQ(engine.Stats.State(), Phase::Done);
  Receive("more noise");
  Receive(Packet("zz$AY"));
  line = engine.Stats.Line();
  EXPECT_EQ(line.NoiseBytes, 2u);
  EXPECT_EQ(line.AddressDropped, 1u);
}

TEST_F(LinkStatsTest, FiguresStayUntilTheNextTestStartsFromNothing) {
  EchoTest(1);
  At(112);
  Receive(Ack("01"));
  At(2000);
  ASSERT_EQ(engine.Stats.State(), Phase::Done);
  engine.WriteToPort(AwardRequest("0101"));
  At(2005);
  Receive(Ack("01"));
  EXPECT_EQ(Unit(1).Sent, 1);
  EXPECT_EQ(Unit(1).Replies, 1);
  EXPECT_EQ(Unit(1).Rtt.Max(), 2000);
  EXPECT_EQ(engine.Stats.Report(1).LastRttUs, 5000) << "the last response time is always kept";

  engine.WriteToPort(AwardRequest("0202"));  // outstanding when the next test starts
  EchoTest(1);
  EXPECT_EQ(Unit(1).Sent, 0);
  EXPECT_FALSE(Unit(1).Rtt.Max());
  Receive(Ack("02"));
  EXPECT_EQ(Unit(2).Late, 1) << "a frame written before the start is not waited for";
  EXPECT_EQ(Unit(2).Replies, 0);
}

TEST_F(LinkStatsTest, UnitReportsSerialCodeAndBatteryUntilTheUnitsAreForgotten) {
  int changes = 0;
  window.SetOnChange([&](Change change, std::string_view, int) {
    if (change == Change::LinkStats) ++changes;
  });
  Receive(ConfigReply("03", "45", "AB12"));
  EXPECT_EQ(engine.Stats.Report(3).Serial, "AB12");
  EXPECT_EQ(engine.Stats.Report(3).Battery, 45);
  EXPECT_GE(changes, 1);
  Receive(ConfigReply("04", "x5", "CD34"));  // unreadable battery: the reply is not handled
  EXPECT_EQ(engine.Stats.Report(4).Serial, "");

  window.SpTBXFindMTEsClick();
  EXPECT_EQ(engine.Stats.Report(3).Serial, "");
  EXPECT_FALSE(engine.Stats.Report(3).Battery);
  EXPECT_THROW(engine.Stats.Report(12), std::out_of_range);
}

}  // namespace
}  // namespace telvane::testing
