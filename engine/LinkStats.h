#pragma once
// How well each unit's link works, gathered from the traffic the engine already sees: frames
// written to a unit, its acknowledgements and their response times, packets whose check
// character is wrong; and for the line, packets dropped for their address, incomplete packets
// timed out and bytes of noise. Nothing here changes how a frame or a reply is handled.
//
// The figures belong to an echo test: they run from its start to its end and one second
// beyond, the grace in which acknowledgements still arriving are counted as late (never as
// replies), and then stay as they are until the next test starts. Only the units of the test
// count frames sent and replies; an acknowledgement from any other unit, or one with no frame
// outstanding, is late. The window's Sends and Replies show these same counts. What each unit last
// reported (serial code, battery level, last response time) is kept at all times.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Timer.h"
#include "engine/MainWindow.h"
#include "engine/ResponseTimes.h"
#include "link/Frame.h"
#include "link/PacketFramer.h"

namespace telvane {

struct UnitFigures {
  // Frames of kind "$" written to this one unit: the frames it is to acknowledge.
  int Sent = 0;
  // Acknowledgements of the frame last written to it; each one gives a response time.
  int Replies = 0;
  // Acknowledgements with no frame outstanding (late or duplicated), and every
  // acknowledgement in the grace after the end of the test.
  int Late = 0;
  // Packets from this unit whose check character is wrong; they are handled all the same.
  int BadCheck = 0;
  ResponseTimes Rtt;
  // Replies missing of the frames sent, in percent; nothing before a frame is sent.
  std::optional<double> LostPercent() const;
};

struct LineFigures {
  std::uint64_t AddressDropped = 0;
  std::uint64_t TimedOut = 0;
  std::uint64_t NoiseBytes = 0;
};

// What a unit said of itself in its last configuration reply, and how fast it last answered.
struct UnitReport {
  std::string Serial;
  std::optional<int> Battery;
  std::optional<std::int64_t> LastRttUs;
  // Acknowledgements from the unit since it was found, counted whether a test runs or not:
  // how a guided run sees that a broadcast frame reached each display.
  int Acks = 0;
};

class LinkStats {
 public:
  enum class Phase { NoTest, Running, Grace, Done };
  static constexpr int GraceMs = 1000;

  LinkStats(TimerSource& timers, const PacketFramer& framer, MainWindow& window);

  // The echo test of these units (1 to 11) starts: the figures start again from nothing, and
  // frames written before the start are no longer waited for.
  void Begin(const std::vector<int>& units);
  // The echo test has sent its last frame: the grace starts.
  void End();

  // A frame went out on the port.
  void Written(std::string_view frame);
  // A packet from `unit` (its address read as a number) reached the dispatcher.
  void Received(std::string_view packet, int unit);
  void Acknowledged(int unit);
  void Reported(int unit, std::string serial, int battery);
  // A packet was dropped because its unit address is no hexadecimal number.
  void AddressDropped();
  // The units found before are forgotten (a new scan or a reset).
  void ForgetUnits();

  Phase State() const { return phase_; }
  // Units 1 to 11; other numbers are a programming error and throw.
  const UnitFigures& Unit(int unit) const;
  const UnitReport& Report(int unit) const;
  // The line's figures of the test: up to now while it runs, frozen once its grace is over.
  LineFigures Line() const;

 private:
  struct Tracking {
    // Written and not yet acknowledged: the moment the last frame to the unit went out.
    std::optional<std::int64_t> outstandingSinceUs;
    bool inTest = false;
  };
  LineFigures Totals() const;
  bool Counting() const { return phase_ == Phase::Running || phase_ == Phase::Grace; }
  void GraceOver();
  static std::size_t Index(int unit);

  TimerSource& timers_;
  const PacketFramer& framer_;
  MainWindow& window_;
  std::unique_ptr<Timer> grace_;
  Phase phase_ = Phase::NoTest;
  std::array<UnitFigures, MaxUnits> units_{};
  std::array<UnitReport, MaxUnits> reports_{};
  std::array<Tracking, MaxUnits> tracking_{};
  std::uint64_t addressDropped_ = 0;
  // The line's totals when the test started, and when its grace ended.
  LineFigures atBegin_;
  LineFigures atEnd_;
};

}  // namespace telvane
