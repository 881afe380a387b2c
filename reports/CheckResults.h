#pragma once
// The results of one readiness check: everything the window's verdict band, the headless
// table, the CSV and JSON files and the printed report show, gathered once by the check and
// rendered by each of them, so no two of them can compute a figure differently.
//
// Texts are UTF-8 as entered or as the units sent them (serial codes already made fit to
// show); reasons are kept as codes with their figures and translated where they are shown.
#include <optional>
#include <string>
#include <vector>

#include "common/CheckLimits.h"
#include "engine/LinkStats.h"
#include "reports/LinkStatsTable.h"

namespace telvane {

enum class Verdict { Ready, Warning, NotReady };

// Why a unit is not simply ready. `Value` and `Limit` carry the figure and the limit it
// passed where the reason has them (a percentage, milliseconds, a battery level, a count).
struct VerdictReason {
  enum class Kind {
    NotFound,             // expected, did not answer the scan
    DuplicateSerial,      // another unit reported the same serial code
    BatteryLow,           // red
    BatteryWeak,          // yellow
    DisplayNotAcked,      // the test dive was not acknowledged
    NoAward,              // no award within the time limit
    LostAboveLimit,       // lost replies above the not-ready limit
    LostSome,             // lost replies above the warning limit
    MedianAboveLimit,     // median response time above its limit
    P95AboveLimit,        // 95th percentile response time above its limit
    BadCheck,             // any reply with a wrong check character
    LateAcks,             // acknowledgements that came late
    WorseThanLastCheck,   // a figure much worse than at the last check (`Since` says when)
    LineLost,             // the port was lost during the check
  };
  Kind What = Kind::NotFound;
  Verdict Severity = Verdict::NotReady;
  double Value = 0;
  double Limit = 0;
  std::string Since;  // WorseThanLastCheck: the last check's local date and time
};

struct CheckedUnit {
  LinkStatsRow Link;        // judge, serial, battery and the echo test's figures
  bool Expected = false;
  bool Found = false;
  std::optional<bool> DisplayAcked;  // empty: the step did not run
  std::optional<std::string> Award;  // empty: no award (or the step did not run)
  bool AwardStepRan = false;
  Verdict Result = Verdict::Ready;
  std::vector<VerdictReason> Reasons;
};

struct CheckResults {
  // Who, where, when and with what.
  std::string Event, Venue, Operator;
  std::string StartedLocal;   // "2026-12-13 09:15:02 +0100"
  std::string FileStamp;      // "2026-12-13-0915", for file names
  std::string ProgramVersion, ComputerName;
  int PortNumber = 0;
  std::string Device, AdapterIdentity;
  std::string LatencyNote;    // empty unless the adapter adds latency of its own
  CheckLimits Limits;
  int EchoLoops = 40;
  int EchoIntervalMs = 0;
  // How the check ended: completed, cancelled by the operator, or the line lost.
  enum class End { Completed, Cancelled, LineLost, TimedOut } Ending = End::Completed;

  std::vector<CheckedUnit> Units;  // every expected and every found unit, in judge order
  LineFigures Line;
  Verdict LineVerdict = Verdict::Ready;
  int ReadyCount = 0;     // units ready or with warnings only
  int ExpectedCount = 0;
};

}  // namespace telvane
