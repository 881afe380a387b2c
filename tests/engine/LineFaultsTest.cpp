// The line under faults: the device lost in every phase, and floods that fill the queue and
// the list of units.
#include <gtest/gtest.h>

#include <functional>

#include "common/Text.h"
#include "link/Commands.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

using Lines = std::vector<std::string>;

class LineFaultsTest : public EngineFixture {
 protected:
  LineFaultsTest() : EngineFixture({3, 5}) { OpenPort(); }

 public:
  // Units 1 to `units` answer a scan and acknowledge their judge numbers.
  void Scanned(int units) {
    window.SpTBXFindMTEsClick();
    for (int n = 1; n <= units; ++n)
      Receive(ConfigReply(UnitAddress(n), "80", "SN0" + std::to_string(n)));
    for (int n = 1; n <= units; ++n) Receive(Ack(UnitAddress(n)));
    clock.RunUntilIdle(200);
  }
  using EngineFixture::clock;
  using EngineFixture::engine;
  using EngineFixture::port;
  using EngineFixture::window;
};

struct LossCase {
  const char* name;
  std::function<void(LineFaultsTest&)> start;
  // The line after the loss report, if any.
  const char* ended;
};

void PrintTo(const LossCase& loss, std::ostream* out) { *out << loss.name; }

class DeviceLostTest : public LineFaultsTest, public ::testing::WithParamInterface<LossCase> {};

const LossCase LossCases[] = {
    {"Idle", [](LineFaultsTest&) {}, nullptr},
    {"ScanWaitingForAnAcknowledgement",
     [](LineFaultsTest& t) {
       t.window.SpTBXFindMTEsClick();
       t.port.Receive(ConfigReply("02", "80", "SN02"));
       t.clock.Advance(3000);
     },
     "Scan ended: serial port lost"},
    {"Reset",
     [](LineFaultsTest& t) {
       t.window.SpTBXResetAllClick();
       t.clock.Advance(1000);
     },
     "Reset ended: serial port lost"},
    {"AwardPolling", [](LineFaultsTest& t) { t.window.btnPollClick(); },
     "Award polling ended: serial port lost"},
    {"AwardDisplay",
     [](LineFaultsTest& t) {
       t.window.btnPollClick();
       for (const char* unit : {"01", "02"}) t.port.Receive(AwardReply(unit, "   7.5"));
       for (const char* unit : {"01", "02"}) t.port.Receive(Ack(unit));
       // The award confirmations and echoes go first, then polling ends and the display starts.
       for (int tick = 0; tick < 20 && !t.engine.DisplayingAwards; ++tick)
         t.clock.Advance(t.engine.AwardInterval);
       ASSERT_TRUE(t.engine.DisplayingAwards);
     },
     "Award display ended: serial port lost"},
    {"EchoTest", [](LineFaultsTest& t) { t.window.SpTBXEchoClick(); },
     "Echo test ended: serial port lost"},
    {"ScanStartedDuringAPoll",
     [](LineFaultsTest& t) {
       t.window.btnPollClick();
       t.window.SpTBXFindMTEsClick();
     },
     "Scan and award polling ended: serial port lost"},
    {"DiveBroadcastWhichIsNoPhase", [](LineFaultsTest& t) { t.window.SpTBXNextDiveClick(); },
     "Queued frames dropped: serial port lost"},
};

TEST_P(DeviceLostTest, EndsWhateverRunsInOneLineAndNothingOfItReachesAnotherPort) {
  Scanned(2);
  GetParam().start(*this);
  const std::size_t from = window.mmo1.size();
  const std::size_t written = port.writes.size();
  const std::vector<std::string> units = engine.MACList.Entries();
  port.Unplug("Input/output error");
  Lines told{"*** Serial port COM3 lost: Input/output error"};
  if (GetParam().ended) told.push_back(GetParam().ended);
  EXPECT_EQ(TraceFrom(from), told);
  ExpectLineAtRest(engine, window);
  EXPECT_FALSE(window.FindMTEsEnabled);
  EXPECT_EQ(engine.MACList.Entries(), units) << "the registered units stay";

  clock.Advance(3 * 60000);
  window.rgCOMPortsClick(1);
  clock.Advance(3 * 60000);
  EXPECT_EQ(port.writes.size(), written);
  EXPECT_EQ(TraceFrom(from + told.size()), Lines{"Using COM5"}) << "and nothing more is traced";
}

INSTANTIATE_TEST_SUITE_P(Phases, DeviceLostTest, ::testing::ValuesIn(LossCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The case: more serial codes than unit addresses can name, then Get Awards. The list
// stops at 255 with one report, polling asks units 1 to 11, and the next dive is paced as for
// eleven units.
TEST_F(LineFaultsTest, TwoHundredFiftySixSerialCodesThenGetAwardsPollsElevenUnits) {
  const std::size_t from = window.mmo1.size();
  // Digits only: a code like "Z0CF" would hold the reply code of a configuration reply.
  for (int i = 0; i < 256; ++i)
    Receive(SerialReply("S" + std::string(3 - std::to_string(i).size(), '0') + std::to_string(i)));
  EXPECT_EQ(engine.MACList.Count(), TfrmMTEs::MaxSerialCodes);
  Lines reports;
  for (const std::string& line : TraceFrom(from))
    if (line.starts_with("***")) reports.push_back(line);
  EXPECT_EQ(reports,
            Lines{"*** Serial code 'S255' refused: 255 serial codes are registered, as many as "
                  "unit addresses can name"});
  EXPECT_EQ(engine.SendList.Count(), 255u) << "the refused code gets no set-address frame";

  window.btnStopClick();
  window.SpTBXGetAwardsClick();
  EXPECT_TRUE(engine.PollingAwards);
  EXPECT_EQ(engine.PendingList.Count(), 11u);
  clock.Advance(20 * 230);
  for (const std::string& frame : port.Frames()) {
    const std::string field = frame.substr(1, 4);
    EXPECT_TRUE(field.substr(0, 2) == field.substr(2, 2) && field >= "0101" && field <= "0B0B")
        << field;
  }
  window.SpTBXNextDiveClick();
  EXPECT_FALSE(engine.PollingAwards);
  EXPECT_EQ(engine.ScanTimer->Interval(), 11 * 50 + 120);
}

// A flood of replies that each queue frames: the queue stops at its bound with one report,
// and reports again only after it has drained to half.
TEST_F(LineFaultsTest, FloodFillsTheSendQueueToItsBoundAndIsToldOncePerFill) {
  auto flood = [&](int packets) {
    for (int i = 0; i < packets; ++i)
      Receive(AwardReply(Hex(static_cast<unsigned>(i % 200), 2), "  9.9 "));
  };
  auto full = [&] {
    std::size_t n = 0;
    for (const std::string& line : window.mmo1)
      n += line.starts_with("*** Send queue full at 12000 frames");
    return n;
  };
  flood(10000);
  EXPECT_EQ(engine.SendList.Count(), TfrmMTEs::SendListLimit);
  EXPECT_EQ(full(), 1u);
  EXPECT_EQ(engine.SendList.Refused(), 8000u);
  clock.Advance(TfrmMTEs::SendListLimit / 4 * 400);
  flood(1000);
  EXPECT_EQ(full(), 1u) << "still above half";
  window.btnStopClick();
  flood(10000);
  EXPECT_EQ(full(), 2u);
}

}  // namespace
}  // namespace telvane::testing
