// Measures what a flood of valid-looking replies costs the program: batches of 25,000 packets
// from every address (awards, configurations, serial codes, acknowledgements) into the real
// engine and window model, while the scan timer keeps sending, and then one packet that never
// ends. Prints the time of each batch, the list sizes and the resident memory; the cost per
// packet must not grow with the batches. Not a test (the machine's load decides the times).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/Replies.h"
#include "tests/support/VirtualClock.h"

namespace telvane {
namespace {

constexpr int Batches = 12;
constexpr int PacketsPerBatch = 25000;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

struct Flood {
  Flood() {
    port.present = {3};
    window.AttachEngine(engine);
    engine.FormCreate();
    window.rgCOMPortsClick(0);
  }

  std::string NextPacket() {
    const std::string address = Hex(static_cast<unsigned>(rng() % 256), 2);
    switch (rng() % 4) {
      case 0:
        return testing::AwardReply(address, "  9.5 ");
      case 1:
        return testing::ConfigReply(address, "50", Hex(static_cast<unsigned>(rng() % 65536), 4));
      case 2:
        return testing::SerialReply(Hex(static_cast<unsigned>(rng() % 65536), 4));
      default:
        return testing::Ack(address);
    }
  }

  testing::VirtualClock clock;
  testing::MemoryPort port{&clock};
  MainModel window;
  TfrmMTEs engine{port, clock, window};
  std::mt19937 rng{25000};
};

void Run() {
  Flood flood;
  std::printf(
      "batch  ms/25000 packets  us/packet  SendList  PendingList  MACList  trace  RSS MB\n");
  for (int batch = 1; batch <= Batches; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < PacketsPerBatch; ++i) {
      flood.port.Receive(flood.NextPacket());
      // The line carries about 1000 packets a second; the scheduler sends meanwhile.
      if (i % 100 == 0) flood.clock.Advance(100);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%5d  %17.1f  %9.2f  %8zu  %11zu  %7zu  %5zu  %6.1f\n", batch, ms,
                ms * 1000.0 / PacketsPerBatch, flood.engine.SendList.Count(),
                flood.engine.PendingList.Count(), flood.engine.MACList.Count(),
                flood.window.mmo1.size(), ResidentMegabytes());
  }
  const double before = ResidentMegabytes();
  const std::string endless(1 << 20, 'x');
  flood.port.Receive(std::string(1, SOH));
  for (int mb = 0; mb < 64; ++mb) flood.port.Receive(endless);
  std::printf(
      "64 MB after an SOH without EOT: RSS %.1f MB before, %.1f MB after; %llu oversize "
      "packets dropped\n",
      before, ResidentMegabytes(),
      static_cast<unsigned long long>(flood.engine.FramedPacket.OversizePackets()));
}

}  // namespace
}  // namespace telvane

int main() {
  std::ios::sync_with_stdio(false);
  std::cerr.setstate(std::ios::badbit);  // the error reports would drown the figures
  telvane::Run();
  return 0;
}
