/*
 * Checks that PacketFramer cuts a received byte stream into packets that run from an SOH through
 * the next EOT plus one check byte, and hands each whole packet to the handler set with
 * SetOnPacket. The cases in FramingCases are fed chunk by chunk, with virtual time advanced
 * between chunks. They are then replayed with one chunk cut again at every offset, so the result
 * must not depend on how reads split the bytes. The standalone tests cover byte-by-byte feeding, a
 * throwing handler, Reset, the size bound and the two counters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/PacketFramer.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {
namespace {

// A chunk of received bytes and the virtual time that passes after it.
struct Chunk {
  std::string bytes;
  // Milliseconds the VirtualClock is advanced after this chunk is fed; this is how a case runs a
  // packet into the timeout.
  int waitMs = 0;
};

struct FramingCase {
  const char* name;
  std::vector<Chunk> stream;
  // The packets the handler must receive, whole and in order. The counters below default to zero,
  // so most cases also assert that nothing was dropped.
  std::vector<std::string> packets;
  // What the framer counts: bytes dropped while hunting for an SOH, packets timed out.
  std::uint64_t noiseBytes = 0;
  std::uint64_t timedOut = 0;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

const std::string Soh(1, SOH);
const std::string Eot(1, EOT);
// Ten bytes: SOH, seven payload bytes, EOT and the check byte "k". Many cases put it after a fault
// to show the framer finds the next packet.
const std::string Good = Soh + "0101$AY" + Eot + "k";
const std::string EightBit("\x01\xff\xe9\x00\x04\x80", 6);
// Cases take the timeout from the framer itself. PacketFinishedJustBeforeTheTimeout waits Timeout
// - 1 and must still complete.
constexpr int Timeout = PacketFramer::TimeoutMs;

// Worked counts: "xy", EOT and "z" are 4 noise bytes before the SOH. A packet timed out
// mid-payload leaves its late EOT and "x" as 2 noise bytes. TimeoutCountsFromTheSohOfEachPacket
// spends 2 * Timeout - 2 across two packets without a timeout, because each SOH restarts the wait.
const std::vector<FramingCase> FramingCases = {
    {"NoiseBeforeSohIsDropped", {{"xy" + Eot + "z" + Good}}, {Good}, 4},
    {"SohInsideAPacketIsAnOrdinaryByte",
     {{Soh + "01" + Soh + "AY" + Eot + "c"}},
     {Soh + "01" + Soh + "AY" + Eot + "c"}},
    {"CheckByteEqualToSohEndsThePacket",
     {{Soh + "AY" + Eot + Soh + Good}},
     {Soh + "AY" + Eot + Soh, Good}},
    {"CheckByteEqualToEotEndsThePacket",
     {{Soh + "AY" + Eot + Eot + "z" + Good}},
     {Soh + "AY" + Eot + Eot, Good},
     1},
    {"TwoPacketsInOneChunk", {{Good + Good}}, {Good, Good}},
    {"TimeoutDiscardsThenAGoodPacketFollows",
     {{Soh + "0101$AY", Timeout}, {Eot + "x" + Good}},
     {Good},
     2,
     1},
    {"TimeoutWhileAwaitingTheCheckByte",
     {{Soh + "0101$AY" + Eot, Timeout}, {"x" + Good}},
     {Good},
     1,
     1},
    {"PacketFinishedJustBeforeTheTimeout",
     {{Soh + "AY", Timeout - 1}, {Eot + "c"}},
     {Soh + "AY" + Eot + "c"}},
    {"TimeoutCountsFromTheSohOfEachPacket",
     {{Good, Timeout - 1}, {Soh + "AY", Timeout - 1}, {Eot + "c"}},
     {Good, Soh + "AY" + Eot + "c"}},
    {"AllEightBitBytesPassUnchanged", {{EightBit}}, {EightBit}},
};

class FramingTest : public ::testing::TestWithParam<FramingCase> {
 protected:
  FramingTest() {
    // The handler is installed before any test body runs, so every delivered packet lands in
    // packets.
    framer.SetOnPacket([this](const std::string& p) { packets.push_back(p); });
  }

  VirtualClock clock;
  PacketFramer framer{clock};
  std::vector<std::string> packets;
};

TEST_P(FramingTest, DeliversTheSamePacketsWhole) {
  for (const Chunk& c : GetParam().stream) {
    framer.Feed(c.bytes);
    // Time moves only after the whole chunk, so all of its bytes arrive at the same virtual
    // instant.
    clock.Advance(c.waitMs);
  }
  EXPECT_EQ(packets, GetParam().packets);
  EXPECT_EQ(framer.NoiseBytes(), GetParam().noiseBytes);
  EXPECT_EQ(framer.TimedOutPackets(), GetParam().timedOut);
}

// Serial reads merge and split arbitrarily: each chunk of the stream is cut once more at
// every offset, and the packets must not change.
TEST_P(FramingTest, DeliversTheSamePacketsSplitAtEveryOffset) {
  const auto& stream = GetParam().stream;
  for (std::size_t c = 0; c < stream.size(); ++c) {
    // Cuts run from 1 to size - 1, so neither half is empty and a one-byte chunk is never split.
    // Each cut gets a fresh clock and framer, so no state carries over between cuts.
    for (std::size_t cut = 1; cut < stream[c].bytes.size(); ++cut) {
      VirtualClock splitClock;
      PacketFramer split(splitClock);
      std::vector<std::string> got;
      split.SetOnPacket([&](const std::string& p) { got.push_back(p); });
      for (std::size_t i = 0; i < stream.size(); ++i) {
        std::string_view bytes = stream[i].bytes;
        if (i == c) {
          split.Feed(bytes.substr(0, cut));
          // Both halves are fed before the clock advances, so a split adds no delay and the
          // timeout count must match the unsplit run.
          split.Feed(bytes.substr(cut));
        } else {
          split.Feed(bytes);
        }
        splitClock.Advance(stream[i].waitMs);
      }
      EXPECT_EQ(got, GetParam().packets) << "chunk " << c << " cut at " << cut;
      EXPECT_EQ(split.NoiseBytes(), GetParam().noiseBytes) << "chunk " << c << " cut at " << cut;
      EXPECT_EQ(split.TimedOutPackets(), GetParam().timedOut) << "chunk " << c << " cut at " << cut;
    }
  }
}

// Each instance is named after its case's name field rather than by index.
INSTANTIATE_TEST_SUITE_P(Streams, FramingTest, ::testing::ValuesIn(FramingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PacketFramerTest, FeedingByteByByteDeliversEachPacketOnItsLastByte) {
  VirtualClock clock;
  PacketFramer framer(clock);
  std::vector<std::string> packets;
  framer.SetOnPacket([&](const std::string& p) { packets.push_back(p); });
  // Feeds the first nine of Good's ten bytes one at a time; nothing may be delivered until the
  // check byte arrives.
  for (std::size_t i = 0; i + 1 < Good.size(); ++i) framer.Feed(Good.substr(i, 1));
  EXPECT_TRUE(packets.empty());
  framer.Feed(Good.substr(Good.size() - 1));
  EXPECT_EQ(packets, std::vector<std::string>{Good});
}

TEST(PacketFramerTest, HandlerFailureDropsOnlyThatPacketAndIsReported) {
  VirtualClock clock;
  PacketFramer framer(clock);
  std::vector<std::string> handled, errors;
  framer.SetOnPacket([&](const std::string& p) {
    // The middle packet's handler throws. The framer must pass the exception's what() text to the
    // error handler and still deliver the Good after it.
    if (p.find("BAD") != std::string::npos) throw std::runtime_error("unreadable field");
    handled.push_back(p);
  });
  framer.SetOnHandlerError([&](const std::string& what) { errors.push_back(what); });
  const std::string bad = Soh + "BAD" + Eot + "c";
  framer.Feed(Good + bad + Good);
  EXPECT_EQ(handled, (std::vector<std::string>{Good, Good}));
  EXPECT_EQ(errors, std::vector<std::string>{"unreadable field"});
}

TEST(PacketFramerTest, ResetForgetsAPacketBeingCollected) {
  VirtualClock clock;
  PacketFramer framer(clock);
  std::vector<std::string> packets;
  framer.SetOnPacket([&](const std::string& p) { packets.push_back(p); });
  framer.Feed(Soh + "0101$A");
  // After Reset the half-collected packet is gone, so the "Y", EOT and "c" that follow are passed
  // over as noise before Good.
  framer.Reset();
  framer.Feed("Y" + Eot + "c" + Good);
  EXPECT_EQ(packets, std::vector<std::string>{Good});
  // A NextDue of -1 shows that no timer is pending on the clock.
  EXPECT_EQ(clock.NextDue(), -1) << "no timeout left armed after a delivery";
}

// A line that sends an SOH and never an EOT must not grow one packet without end: a packet
// that passes the bound is dropped, and the byte that passed it may start the next one.
TEST(PacketFramerTest, PacketPassingTheBoundIsDroppedAndCountedAndTheFramerHuntsOn) {
  constexpr std::size_t Bound = PacketFramer::MaxPacketBytes;
  // Exactly Bound bytes: SOH, Bound - 3 fillers, EOT and the check byte.
  const std::string whole = Soh + std::string(Bound - 3, 'x') + Eot + "c";
  struct Case {
    const char* name;
    std::string stream;
    std::vector<std::string> packets;
    std::uint64_t oversize;
    std::uint64_t noise;
  };
  // In "check byte past the bound" the EOT is byte Bound, so "c" is byte Bound + 1 and counts as 1
  // noise byte. In "SOH past the bound" the extra byte is Good's SOH, which starts Good, so noise
  // is 0. With 2^20 fillers, the first Bound - 1 belong to the dropped packet and the other 2^20 -
  // Bound + 1 are noise.
  const Case cases[] = {
      {"exactly the bound", whole + Good, {whole, Good}, 0, 0},
      {"check byte past the bound", Soh + std::string(Bound - 2, 'x') + Eot + "c" + Good, {Good}, 1, 1},
      {"SOH past the bound", Soh + std::string(Bound - 1, 'x') + Good, {Good}, 1, 0},
      {"megabytes without EOT", Soh + std::string(1 << 20, 'x') + Good, {Good}, 1, (1 << 20) - Bound + 1},
  };
  for (const Case& c : cases) {
    VirtualClock clock;
    PacketFramer framer(clock);
    std::vector<std::string> packets;
    framer.SetOnPacket([&](const std::string& p) { packets.push_back(p); });
    framer.Feed(c.stream);
    EXPECT_EQ(packets, c.packets) << c.name;
    EXPECT_EQ(framer.OversizePackets(), c.oversize) << c.name;
    EXPECT_EQ(framer.NoiseBytes(), c.noise) << c.name;
  }
}

TEST(PacketFramerTest, CountsNoiseAndPacketsTimedOut) {
  VirtualClock clock;
  PacketFramer framer(clock);
  // The four bytes before Good and the one byte after it make 5 noise bytes.
  framer.Feed("xy" + Eot + "z" + Good + "\xff");
  EXPECT_EQ(framer.NoiseBytes(), 5u);
  framer.Feed(Soh + "0101$AY");
  // The first packet times out mid-payload. The second times out after its EOT while awaiting its
  // check byte, making 2.
  clock.Advance(PacketFramer::TimeoutMs);
  framer.Feed(Soh + "01" + Eot);
  clock.Advance(PacketFramer::TimeoutMs);
  EXPECT_EQ(framer.TimedOutPackets(), 2u);
  EXPECT_EQ(framer.OversizePackets(), 0u);
  // Bytes of a timed-out packet are not counted as noise, so the count stays 5.
  EXPECT_EQ(framer.NoiseBytes(), 5u);
}

}  // namespace
}  // namespace telvane::testing
