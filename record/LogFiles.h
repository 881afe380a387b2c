#pragma once
// Where the session logs live and which of them are kept: one file per run, named for the
// moment it started, in the user's own state folder; the newest LogFilesKept stay.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "record/LogFormat.h"

namespace telvane {

inline constexpr std::size_t LogFilesKept = 50;

// Reads one environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// TELVANE_LOG_DIR when set; otherwise on Windows %LOCALAPPDATA%\Telvane\Logs, elsewhere
// $XDG_STATE_HOME/telvane/logs, with ~/.local/state when XDG_STATE_HOME is unset, empty or not
// an absolute path. Empty when none of these can be formed.
std::string LogFolderFrom(const Environment& environment);
// The same from the process environment.
std::string LogFolder();

// Where each readiness check's results are kept: "checks" inside the log folder; empty when
// there is no log folder.
std::string CheckHistoryFolder();

// "telvane-20261212-134501.log" for the first try of a start second; "-2", "-3", ... before
// ".log" for the next tries, when runs start within the same second.
std::string LogFileName(const LocalTime& start, int attempt);

// The log files among `names` (plain file names) that fall outside the newest `keep`, oldest
// first. Names of any other form are never among them.
std::vector<std::string> LogFilesBeyond(const std::vector<std::string>& names, std::size_t keep);

}  // namespace telvane
