/*
 * Checks the engine's state just after the fixture creates it, and again at shutdown. It covers
 * the empty unit lists and queues, the cleared flags and counters, the timers' intervals, and the
 * closed port on COM3 at 19200 baud. It checks which of the six lists sort ignoring case and drop
 * duplicates, how probed ports fill the selector, and the ten sample dive lines. FormClose must
 * close the port and empty the lists without writing anything. A last test builds the engine by
 * hand, without the fixture, to check an empty selector.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace telvane::testing {
namespace {

class EngineStateTest : public EngineFixture {
 protected:
  // The selector test expects only 1, 3 and 12 among the entries, so 51, given here too, never
  // reaches the port list.
  EngineStateTest() : EngineFixture({1, 3, 12, 51}) {}
};

TEST_F(EngineStateTest, StartStateAfterCreation) {
  for (const StringList* list : {&engine.MACList, &engine.PendingList, &engine.JudgeList, &engine.FindList,
                                 &engine.SendList, &engine.MACQueryList})
    EXPECT_TRUE(list->Empty());
  EXPECT_FALSE(engine.Scanning || engine.PollingAwards || engine.DisplayingAwards || engine.EchoRunning);
  EXPECT_EQ(engine.DiveIndex, -1);
  EXPECT_EQ(engine.PendingInterval, 0);
  EXPECT_EQ(engine.FindRetries, 0);
  EXPECT_EQ(engine.Loops, 10);
  EXPECT_EQ(engine.ResendPhase, 0);
  EXPECT_EQ(engine.ResendFrame, 0);
  EXPECT_EQ(engine.DiveText, "");
  for (const auto& row : engine.AckTable)
    for (int cell : row) EXPECT_EQ(cell, 0);
  // Eleven rows, each of zeros.
  EXPECT_EQ(engine.AckTable.size(), 11u);

  struct TimerStart { const Timer* timer; int interval; };
  // Intervals are in milliseconds; every timer has its interval set at creation but none has
  // started.
  for (auto [timer, interval] : {TimerStart{engine.ScanTimer.get(), 400}, TimerStart{engine.MACTimer.get(), 8000},
                                 TimerStart{engine.EchoTimer.get(), 150}, TimerStart{engine.AliveTimer.get(), 50000}}) {
    EXPECT_EQ(timer->Interval(), interval);
    EXPECT_FALSE(timer->Running());
  }
  EXPECT_EQ(port.Port(), 3);
  EXPECT_EQ(port.Baud(), 19200);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(EngineStateTest, UnitListsSortIgnoringCaseWithoutDuplicatesAndQueuesKeepTheirOrder) {
  struct Case {
    const char* name;
    StringList& list;
    std::vector<std::string> kept;
  };
  // A sorted list keeps "A" and "b": "a" is dropped as a duplicate of "A" ignoring case, and "A"
  // sorts before "b". A queue keeps all three in the order added.
  const std::vector<std::string> sorted{"A", "b"}, queued{"b", "A", "a"};
  const Case cases[] = {
      {"MACList", engine.MACList, sorted},   {"PendingList", engine.PendingList, sorted},
      {"JudgeList", engine.JudgeList, sorted}, {"FindList", engine.FindList, queued},
      {"SendList", engine.SendList, queued}, {"MACQueryList", engine.MACQueryList, queued},
  };
  for (const Case& c : cases) {
    for (const char* entry : {"b", "A", "a"}) c.list.Add(entry);
    EXPECT_EQ(c.list.Entries(), c.kept) << c.name;
  }
}

TEST_F(EngineStateTest, ProbedPortsFillTheSelectorInOrderAndCommandsStartDisabled) {
  EXPECT_EQ(engine.PortList.Entries(), (std::vector<std::string>{"1", "3", "12"}));
  // Each item holds the port number and two copies of "mem" followed by that number.
  EXPECT_EQ(window.PortItems, (std::vector<PortItem>{{"1", "mem1", "mem1"}, {"3", "mem3", "mem3"}, {"12", "mem12", "mem12"}}));
  // No item is selected, and the commands below stay disabled until one is.
  EXPECT_EQ(window.PortItemIndex, -1);
  EXPECT_FALSE(window.FindMTEsEnabled);
  EXPECT_FALSE(window.NextDiveEnabled);
  EXPECT_FALSE(window.MiscEnabled);
  EXPECT_FALSE(window.EchoEnabled);
}

TEST_F(EngineStateTest, DiveTableHoldsTheTenSampleDives) {
  ASSERT_EQ(TfrmMTEs::DiveTable.size(), 10u);
  EXPECT_EQ(TfrmMTEs::DiveTable[0], "103B 3m    First Diver");
  EXPECT_EQ(TfrmMTEs::DiveTable[4], "5134D 3m   Fifth Diver");
  EXPECT_EQ(TfrmMTEs::DiveTable[9], "5152D 7.5m Diver Ten");
  // Index 10 is a space in every line; in "103B 3m    First Diver" it is the last of the padding
  // before the name.
  for (auto line : TfrmMTEs::DiveTable) EXPECT_EQ(line[10], ' ') << line;
}

TEST_F(EngineStateTest, ShutdownClosesThePortAndEmptiesTheLists) {
  OpenPort(1);
  ASSERT_TRUE(port.IsOpen());
  engine.MACList.Add("ABCD");
  engine.SendList.Add("x");
  engine.FormClose();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(engine.MACList.Empty());
  EXPECT_TRUE(engine.SendList.Empty());
  EXPECT_TRUE(engine.PortList.Empty());
  // FormClose must write no frame, even with entries still queued in SendList.
  EXPECT_TRUE(port.writes.empty()) << "nothing is sent at shutdown";
}

// AttachEngine comes before FormCreate; a fresh MemoryPort offers no port, so nothing is listed.
TEST(EngineNoPortTest, NoPortLeavesTheSelectorEmpty) {
  VirtualClock clock;
  MemoryPort port(&clock);
  MainModel window;
  TfrmMTEs engine(port, clock, window);
  window.AttachEngine(engine);
  engine.FormCreate();
  EXPECT_TRUE(engine.PortList.Empty());
  EXPECT_TRUE(window.PortItems.empty());
  EXPECT_FALSE(window.FindMTEsEnabled);
}

}  // namespace
}  // namespace telvane::testing
