// A day of operation in virtual time: the real engine, operations and window model against
// the simulated network through 24 hours of scans, resets, dives, polls, echo tests, cancels,
// unplugging and replugging, and bursts of line noise, in seconds of real time. Once the trace
// has filled up, the lists, the trace and the memory the program holds must stay flat. A
// program of its own, since it counts every allocation through the global operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "common/Text.h"
#include "tests/sim/SimBench.h"
#include "tests/support/Replies.h"

namespace {

// Bytes the program holds from the heap now, as the allocator counts them.
std::int64_t heldBytes = 0;

std::int64_t UsableSize(void* p) {
#ifdef _WIN32
  return static_cast<std::int64_t>(_msize(p));
#else
  return static_cast<std::int64_t>(malloc_usable_size(p));
#endif
}

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  heldBytes += UsableSize(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  heldBytes -= UsableSize(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace telvane::testing {
namespace {

constexpr std::int64_t Second = 1000;
constexpr std::int64_t Minute = 60 * Second;
constexpr std::int64_t Hour = 60 * Minute;

// The bounds the program keeps whatever the line brings (see the line fuzz target).
constexpr std::size_t PendingBound = 22 * 22 + TfrmMTEs::MaxSerialCodes + MaxUnits;
constexpr std::size_t JudgeBound = 22;

struct Figures {
  std::int64_t held;
  std::size_t trace;
};

class Day {
 public:
  Day() : bench(Units(sim::DefaultUnits(3))) {
    // The bench keeps every line of the units' monitor; a day of them is the test's own
    // memory, not the program's.
    bench.network.SetMonitor({});
    bench.window.cbKeepAliveClick(true);
    bench.window.SetSpinValue("seReset", 1000);
  }

  // One round of an operator's work, a few minutes long; `round` chooses the extras.
  void Round(int round) {
    if (round % 17 == 5) Unplug(round);
    bench.window.SpTBXFindMTEsClick();
    RunFor(10 * Second);
    if (round % 7 == 3) {
      bench.window.SpTBXResetAllClick();
      RunFor(20 * Second);
    }
    if (round % 13 == 6) Noise();
    bench.window.SpTBXNextDiveClick();
    RunFor(5 * Second);
    bench.window.btnPollClick();
    if (round % 5 == 2) {
      RunFor(1 * Second);
      bench.window.btnStopClick();
    }
    RunFor(15 * Second);
    bench.window.SetSpinValue("seLoops", 10 + 10 * (round % 10));
    bench.window.SpTBXEchoClick();
    RunFor(45 * Second);
    if (round % 3 == 1) bench.window.btnStopClick();
    RunFor(Minute);
  }

  void RunFor(std::int64_t ms) {
    bench.clock.Advance(ms);
    CheckBounds();
    // The in-memory port keeps every frame written for the tests that read them; here that
    // record would be the only thing to grow.
    bench.port.writes.clear();
    bench.port.writes.shrink_to_fit();
  }

  void CheckBounds() const {
    const TfrmMTEs& engine = bench.engine;
    EXPECT_LE(engine.SendList.Count(), TfrmMTEs::SendListLimit);
    EXPECT_LE(engine.MACList.Count(), TfrmMTEs::MaxSerialCodes);
    EXPECT_LE(engine.PendingList.Count(), PendingBound);
    EXPECT_LE(engine.JudgeList.Count(), JudgeBound);
    EXPECT_LE(engine.FindList.Count(), TfrmMTEs::FindListLimit);
    EXPECT_LE(engine.MACQueryList.Count(), TfrmMTEs::MACQueryListLimit);
    EXPECT_LE(bench.window.mmo1.size(), TraceLineLimit);
  }

  Figures Now() const { return {heldBytes, bench.window.mmo1.size()}; }

  SimBench bench;

 private:
  // The adapter is pulled in the middle of the work and put back; the operator chooses the
  // same port again.
  void Unplug(int round) {
    bench.window.SpTBXFindMTEsClick();
    RunFor(100 * (round % 20));
    bench.port.Unplug("device unplugged");
    RunFor(5 * Second);
    bench.window.rgCOMPortsClick(0);
  }

  // What a broken line or a babbling unit can bring: bytes of no frame, a packet that never
  // ends, a flood of replies from every address and more serial codes than units can have.
  void Noise() {
    std::string junk(3000, '\0');
    for (char& c : junk) c = static_cast<char>(noise_() % 256);
    bench.port.Receive(junk);
    bench.port.Receive(std::string(1, SOH) + std::string(10000, 'x'));
    for (int i = 0; i < 600; ++i) {
      const std::string address = Hex(static_cast<unsigned>(noise_() % 256), 2);
      bench.port.Receive(AwardReply(address, "  9.9 "));
      bench.port.Receive(
          ConfigReply(address, "50", Hex(static_cast<unsigned>(noise_() % 65536), 4)));
    }
    for (int i = 0; i < 300; ++i)
      bench.port.Receive(SerialReply("Z" + Hex(static_cast<unsigned>(i), 3)));
    bench.window.SpTBXGetAwardsClick();
    RunFor(30 * Second);
    bench.window.btnStopClick();
    RunFor(10 * Second);
  }

  std::mt19937 noise_{14};
};

TEST(DayInVirtualTime, ListsTraceAndMemoryStayFlatThroughTwentyFourHours) {
  Day day;
  std::vector<Figures> hourly;
  for (int round = 0; day.bench.clock.Now() < 24 * Hour; ++round) {
    day.Round(round);
    while (static_cast<std::int64_t>(hourly.size()) * Hour <= day.bench.clock.Now())
      hourly.push_back(day.Now());
    if (::testing::Test::HasFailure()) return;
  }
  ASSERT_GE(hourly.size(), 24u);
  // The trace fills up within the first hours; from then on nothing may grow.
  std::size_t full = 0;
  while (full < hourly.size() && hourly[full].trace < TraceLineLimit) ++full;
  ASSERT_LT(full, 12u) << "the trace did not fill up in half a day: the day is too quiet";
  const std::size_t warm = full + 1;
  std::int64_t most = 0;
  for (std::size_t h = warm; h < hourly.size(); ++h) most = std::max(most, hourly[h].held);
  const std::int64_t atWarm = hourly[warm].held;
  EXPECT_LE(most, atWarm + atWarm / 10)
      << "held " << atWarm << " bytes at hour " << warm << " and up to " << most << " later";

  // And the program is still usable at the end of it.
  day.bench.window.SpTBXFindMTEsClick();
  day.RunFor(10 * Second);
  EXPECT_EQ(day.bench.engine.MACList.Count(), 3u);
  day.bench.window.btnPollClick();
  day.RunFor(15 * Second);
  const auto& trace = day.bench.window.mmo1;
  EXPECT_NE(std::find(trace.end() - 100, trace.end(), "End of Displaying Awards"), trace.end());
}

}  // namespace
}  // namespace telvane::testing
