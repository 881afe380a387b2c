// Arbitrary bytes as what the serial line delivers, with the operator's commands and the
// passing of time mixed in: the real engine, operations and window model on the virtual clock
// and an in-memory port, started in one of the states an operator can leave the program in.
// Aborts when anything throws or crashes, when a list or the trace passes its bound, when a
// frame is written with no port open or with a wrong check character, or when a frame goes
// to an address no operation may write to: a one-unit address 0101 to 0B0B, a fixed form of
// the command catalogue, a set-address "#" and serial code, or the address of a reply
// received (the program answers a reply at the address it came from).
//
// The input: the first byte picks the starting state. Every further byte goes to the line,
// except 0xFF, which makes the next byte an order: 0xFF again is a 0xFF on the line, 0x00 to
// 0x3F moves the clock by (n + 1) x 25 ms, 0x40 to 0x7F by (n - 0x3F) seconds, 0x80 to 0xFE
// is an operator command. The bytes between two orders reach the port as one chunk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "tests/fuzz/SteppedInput.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/Replies.h"
#include "tests/support/VirtualClock.h"

namespace telvane::fuzz {
namespace {

using testing::AwardReply;
using testing::ConfigReply;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "telvane-fuzz-line: %s\n", what.c_str());
  std::abort();
}

// The ports present: 3 and 5, offered as the selector's items 0 and 1.
constexpr int LinePort = 3;

// "J:" frames are keyed by the reply's two address characters, each a hexadecimal digit in
// either case (22 x 22); set-address frames by the serial codes (at most MaxSerialCodes);
// award requests by the units polled (at most 11).
constexpr std::size_t PendingBound = 22 * 22 + TfrmMTEs::MaxSerialCodes + MaxUnits;
// "0" and the unit character of a reply, which is any hexadecimal digit.
constexpr std::size_t JudgeBound = 22;

// Every write is one frame; it is checked as it is made.
class CheckedPort : public testing::MemoryPort {
 public:
  using MemoryPort::MemoryPort;
  void Write(std::string_view bytes) override {
    MemoryPort::Write(bytes);  // throws when no port is open
    CheckFrame(bytes);
  }
  // Unit addresses of the packets the dispatcher was given.
  std::set<std::string> replied;

 private:
  bool Allowed(std::string_view frame) const {
    if (frame.size() < 2) return false;
    if (frame[1] == '#') return true;
    if (frame.size() < 5) return false;
    const std::string_view field = frame.substr(1, 4);
    for (std::string_view fixed : {"010B", "01FF", "00FF", "0000", "000B"})
      if (field == fixed) return true;
    const std::string_view unit = field.substr(0, 2);
    if (field.substr(2, 2) != unit) return false;
    for (int n = 1; n <= MaxUnits; ++n)
      if (unit == UnitAddress(n)) return true;
    return replied.count(std::string(unit)) > 0;
  }
  void CheckFrame(std::string_view frame) const {
    if (frame.size() < 10 || frame.front() != SOH || frame[frame.size() - 2] != EOT)
      Fail("written bytes are no frame: " + std::string(frame));
    if (static_cast<unsigned char>(frame.back()) != GetCRC(frame.substr(0, frame.size() - 1)))
      Fail("frame written with a wrong check character: " + std::string(frame));
    if (!Allowed(frame))
      Fail("frame to an address no operation may write to: " + std::string(frame));
  }
};

struct Session {
  Session() {
    port.present = {LinePort, 5};
    window.ShowStartState();
    window.AttachEngine(engine);
    engine.FormCreate();
    // The same dispatch, with the unit address of each packet noted first; a failure in a
    // handler is a fault here, where the program would only report it.
    engine.FramedPacket.SetOnPacket([this](const std::string& packet) {
      if (packet.size() >= 3) port.replied.insert(packet.substr(1, 2));
      engine.FramedPacketStringPacket(packet);
    });
    engine.FramedPacket.SetOnHandlerError(
        [](const std::string& what) { Fail("a packet handler failed: " + what); });
  }

  void Registered(int units) {
    for (int n = 1; n <= units; ++n)
      port.Receive(ConfigReply(UnitAddress(n), "75", "SN0" + std::to_string(n)));
  }

  // Where the operator may have left the program.
  void Start(std::uint8_t state) {
    if (state % 7 == 6) return;  // no port chosen
    window.rgCOMPortsClick(0);
    switch (state % 7) {
      case 1:
        window.SpTBXFindMTEsClick();
        break;
      case 2:
        Registered(3);
        window.SetSpinValue("seReset", 1000);
        window.SpTBXResetAllClick();
        break;
      case 3:
        Registered(3);
        window.btnPollClick();
        break;
      case 4:
        window.btnPollClick();
        clock.Advance(engine.AwardInterval);
        break;
      case 5:
        Registered(3);
        window.SpTBXEchoClick();
        break;
      default:
        break;
    }
  }

  void Command(int n) {
    constexpr int Commands = 33;
    n %= Commands;
    if (n >= 11 && n <= 21) {
      window.LEDClick("LED" + std::to_string(n - 10));
      return;
    }
    switch (n) {
      case 0:
        window.SpTBXFindMTEsClick();
        break;
      case 1:
        window.SpTBXNextDiveClick();
        break;
      case 2:
        window.SpTBXEchoClick();
        break;
      case 3:
        window.SpTBXResetAllClick();
        break;
      case 4:
        window.SpTBXStatusScrClick();
        break;
      case 5:
        window.SpTBXBuzzClick();
        break;
      case 6:
        window.SpTBXGetAwardsClick();
        break;
      case 7:
        window.btnPollClick();
        break;
      case 8:
        window.btnStopClick();
        break;
      case 9:
        window.cbKeepAliveClick(true);
        break;
      case 10:
        window.cbKeepAliveClick(false);
        break;
      case 22:
        window.rgCOMPortsClick(0);
        break;
      case 23:
        window.rgCOMPortsClick(1);
        break;
      case 24:
        port.present.erase(LinePort);
        if (port.IsOpen() && port.Port() == LinePort) port.Unplug("device unplugged");
        break;
      case 25:
        port.present.insert(LinePort);
        break;
      case 26:
        window.LookForPortsAgain();
        break;
      case 27:
        window.SetSpinValue("seLoops", 1000);
        break;
      case 28:
        window.SetSpinValue("seLoops", 10);
        break;
      case 29:
        window.SetSpinValue("seReset", 1000);
        break;
      case 30:
        window.SetSpinValue("seEchoInterval", 80);
        break;
      case 31:
        window.mmo1Click();
        break;
      case 32:
        clock.RunUntilIdle(1000);
        break;
    }
  }

  void Check() const {
    auto bound = [](const char* name, std::size_t size, std::size_t limit) {
      if (size > limit)
        Fail(std::string(name) + " holds " + std::to_string(size) + ", more than " +
             std::to_string(limit));
    };
    bound("SendList", engine.SendList.Count(), TfrmMTEs::SendListLimit);
    bound("MACList", engine.MACList.Count(), TfrmMTEs::MaxSerialCodes);
    bound("PendingList", engine.PendingList.Count(), PendingBound);
    bound("JudgeList", engine.JudgeList.Count(), JudgeBound);
    bound("FindList", engine.FindList.Count(), TfrmMTEs::FindListLimit);
    bound("MACQueryList", engine.MACQueryList.Count(), TfrmMTEs::MACQueryListLimit);
    bound("the trace", window.mmo1.size(), TraceLineLimit);
  }

  testing::VirtualClock clock;
  CheckedPort port{&clock};
  MainModel window;
  TfrmMTEs engine{port, clock, window};
};

}  // namespace
}  // namespace telvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The general error report also goes to stderr; here it would only drown libFuzzer's lines.
  std::cerr.setstate(std::ios::badbit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace telvane::fuzz;
  if (size == 0) return 0;
  Session program;
  program.Start(data[0]);
  program.Check();
  ReadSteppedInput(
      data, size, [&](const std::string& bytes) { program.port.Receive(bytes); },
      [&](std::uint8_t order) {
        if (order < 0x40)
          program.clock.Advance((order + 1) * 25);
        else if (order < 0x80)
          program.clock.Advance((order - 0x3F) * 1000);
        else
          program.Command(order - 0x80);
        program.Check();
      });
  program.Check();
  program.clock.RunUntilIdle(2000);
  program.Check();
  return 0;
}
