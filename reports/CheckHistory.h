#pragma once
// Each readiness check's results kept as JSON in a history folder, and a unit compared with
// itself at the last check: a unit that slowed down, loses more or drains its battery faster
// is noticed before it fails in the middle of an event, although it still passes the limits.
#include <cstddef>
#include <optional>
#include <string>

#include "reports/CheckResults.h"

namespace telvane {

inline constexpr std::size_t ChecksKept = 200;

// Adds a WorseThanLastCheck reason (a warning, "since" the last check's date and time) to each
// unit of `now` that `last` found with the same serial code and whose median response time
// has at least doubled, whose loss rose by more than the warning limit or whose battery fell
// by 20 points or more; such a unit that was ready becomes a warning, and so does the line.
void MarkWorseThanLast(CheckResults& now, const CheckResults& last);

// The newest check kept in `folder` that can be read; nothing when there is none.
std::optional<CheckResults> LastCheck(const std::string& folder);
// Writes the results into `folder` (created when missing) under a name of their start time
// ("check-20261213-091502.json", "-2" and on for a second check in the same second) and
// removes the oldest beyond ChecksKept. The reason when the file could not be written, empty
// on success.
std::string KeepCheck(const std::string& folder, const CheckResults& results);

}  // namespace telvane
