#pragma once
// What the system tells of the device behind a port: the adapter's maker and product, its USB
// vendor:product and serial number, its stable name, and the latency timer of adapters that
// have one. Each field is empty (or absent) where the system does not say.
#include <optional>
#include <string>

namespace telvane {

struct DeviceFacts {
  std::string Maker;
  std::string Product;
  std::string VendorId;   // four hexadecimal digits, as the system writes them
  std::string ProductId;
  std::string Serial;
  std::string StableName;  // "/dev/serial/by-id/usb-FTDI_...", where there is one
  // Milliseconds the adapter may hold received bytes before passing them on.
  std::optional<int> LatencyTimerMs;
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  // Never fails: a device the reader knows nothing of gets empty facts.
  virtual DeviceFacts Read(const std::string& devicePath) const = 0;
};

// Above this many milliseconds a latency timer distorts response times enough to mention.
inline constexpr int LatencyNoteAboveMs = 2;

// The note that response times include up to the adapter's latency timer, and how to set it
// to 1 ms; empty when the timer is unknown or at most LatencyNoteAboveMs.
std::string LatencyNote(const DeviceFacts& facts);

}  // namespace telvane
