// Arbitrary bytes as what the program sends to a line of simulated units (telvane-sim), with
// the passing of time mixed in: the simulator's frame reader and its network on the virtual
// clock. Aborts when anything throws or crashes, when a reply put on the line is not one
// whole packet with the check character its unit means it to have, when a monitor line is not
// one line, or when the line's queue or a unit's outbox passes its bound.
//
// The input: the first byte sets up the network (1 to 11 units, all with one fault or none).
// Every further byte goes to the line, except 0xFF, which makes the next byte an order: 0xFF
// again is a 0xFF on the line, anything else moves the clock by (n + 1) milliseconds. The
// bytes between two orders reach the network as one chunk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/Frame.h"
#include "sim/Network.h"
#include "tests/fuzz/SteppedInput.h"
#include "tests/support/VirtualClock.h"

namespace telvane::fuzz {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "telvane-fuzz-sim: %s\n", what.c_str());
  std::abort();
}

sim::NetworkConfig Config(std::uint8_t setup) {
  sim::NetworkConfig config;
  config.units = sim::DefaultUnits(1 + setup % sim::Network::MaxUnits);
  constexpr sim::FaultKind Faults[] = {sim::FaultKind::None,      sim::FaultKind::Silent,
                                       sim::FaultKind::NeverAcks, sim::FaultKind::DropsAcks,
                                       sim::FaultKind::BadCheck,  sim::FaultKind::Late};
  const auto fault = Faults[setup / sim::Network::MaxUnits % std::size(Faults)];
  for (auto& unit : config.units) {
    unit.fault = {fault, 0.25, 40};
    unit.answersKeepAlive = true;
  }
  return config;
}

void CheckReply(std::string_view bytes, bool badCheck) {
  if (bytes.size() < 10 || bytes.front() != SOH || bytes[bytes.size() - 2] != EOT)
    Fail("a reply is no whole packet: " + std::string(bytes));
  const bool right =
      static_cast<unsigned char>(bytes.back()) == GetCRC(bytes.substr(0, bytes.size() - 1));
  if (right == badCheck) Fail("a reply's check character is not what its unit means it to be");
}

void CheckBounds(const sim::Network& network) {
  if (network.Waiting() > sim::Line::MaxWaiting)
    Fail("the line holds " + std::to_string(network.Waiting()) + " replies");
  for (const auto& unit : network.Units())
    if (unit->Outgoing() > sim::Unit::MaxOutgoing)
      Fail(unit->Label() + " holds " + std::to_string(unit->Outgoing()) + " replies");
}

}  // namespace
}  // namespace telvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace telvane;
  using namespace telvane::fuzz;
  if (size == 0) return 0;
  testing::VirtualClock clock;
  sim::NetworkConfig config = Config(data[0]);
  const bool badCheck = config.units.front().fault.kind == sim::FaultKind::BadCheck;
  sim::Network network(clock, std::move(config));
  network.SetWriter([&](std::string_view bytes) { CheckReply(bytes, badCheck); });
  network.SetMonitor([](const std::string& line) {
    if (line.find_first_of("\r\n") != std::string::npos) Fail("monitor line broken: " + line);
  });

  ReadSteppedInput(
      data, size,
      [&](const std::string& bytes) {
        network.Receive(bytes);
        CheckBounds(network);
      },
      [&](std::uint8_t order) {
        clock.Advance(order + 1);
        CheckBounds(network);
      });
  clock.RunUntilIdle(100000);
  CheckBounds(network);
  return 0;
}
