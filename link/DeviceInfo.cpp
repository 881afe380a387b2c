/*
 * Builds the note about an adapter's latency timer.
 */
#include "link/DeviceInfo.h"

namespace telvane {

std::string LatencyNote(const DeviceFacts& facts) {
  // A 16 ms timer gives the note; a 2 ms or unknown timer gives an empty string.
  if (!facts.LatencyTimerMs || *facts.LatencyTimerMs <= LatencyNoteAboveMs) return {};
  const std::string ms = std::to_string(*facts.LatencyTimerMs);
  return "response times include up to " + ms +
         " ms of the adapter's latency timer; set it to 1 ms (see \"Connecting an adapter\" in "
         "the user guide)";
}

}  // namespace telvane
