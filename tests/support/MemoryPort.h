#pragma once
// An in-memory serial port for tests: a set of ports that exist, ports another program
// holds, every write recorded with the virtual time it was made, and received bytes injected
// by the test as the units would send them.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "link/SerialPort.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {

struct Written {
  std::int64_t time;
  std::string bytes;
  bool operator==(const Written&) const = default;
};

class MemoryPort : public SerialPort {
 public:
  // With a clock, each write is stamped with its time and told to the clock's timers.
  explicit MemoryPort(VirtualClock* clock = nullptr) : clock_(clock) {}

  // A port held open, by us or by another program, cannot be opened again; one with a reason
  // in `unusable` cannot be opened at all, and says why.
  bool Probe(int number) override {
    auto reason = unusable.find(number);
    probeFailure_ = reason == unusable.end() ? std::string() : reason->second;
    if (reason != unusable.end()) return false;
    return present.count(number) && !heldElsewhere.count(number) && !(open_ && number == port_);
  }
  std::string ProbeFailure() const override { return probeFailure_; }
  std::string LatencyNote() const override { return open_ ? latencyNote : std::string(); }
  void SetPort(int number) override { port_ = number; }
  int Port() const override { return port_; }
  void SetBaud(int baud) override { baud_ = baud; }
  int Baud() const { return baud_; }
  bool Open() override;
  std::string ErrorText() const override { return error_; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void Write(std::string_view bytes) override;
  void FlushInput() override { ++flushes; }
  void SetOnData(DataHandler handler) override { onData_ = std::move(handler); }
  void SetOnGone(GoneHandler handler) override { onGone_ = std::move(handler); }
  std::string DeviceName(int number) const override { return "mem" + std::to_string(number); }

  // As the line would deliver them.
  void Receive(std::string_view bytes) const;
  // The device goes away while open.
  void Unplug(const std::string& reason);
  // Every frame written, without times.
  std::vector<std::string> Frames() const;

  std::set<int> present;
  std::set<int> heldElsewhere;
  std::map<int, std::string> unusable;
  // What the adapter's latency timer adds, as the device tree would make it known.
  std::string latencyNote;
  std::vector<Written> writes;
  int flushes = 0;
  int opens = 0;
  // Baud rate in force at each successful open.
  std::vector<int> openedAtBaud;

 private:
  VirtualClock* clock_;
  int port_ = 0;
  int baud_ = 0;
  bool open_ = false;
  std::string error_;
  std::string probeFailure_;
  DataHandler onData_;
  GoneHandler onGone_;
};

}  // namespace telvane::testing
