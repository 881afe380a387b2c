#pragma once
// A readiness check's results as the check leaves them after eleven expected units: judge 9
// silent, judge 2 garbling every check character, judge 6 with a weak battery and slow
// answers; the rest ready. Figures of the kind forty echo loops at 50 ms give.
#include <string>

#include "reports/CheckResults.h"

namespace telvane::testing {

inline VerdictReason Reason(VerdictReason::Kind what, Verdict severity, double value = 0, double limit = 0) {
  VerdictReason reason;
  reason.What = what;
  reason.Severity = severity;
  reason.Value = value;
  reason.Limit = limit;
  return reason;
}

inline CheckedUnit ReadyUnit(int judge, int battery, double median) {
  CheckedUnit unit;
  unit.Expected = true;
  unit.Found = true;
  unit.DisplayAcked = true;
  unit.AwardStepRan = true;
  unit.Award = std::to_string(judge % 4 + 6) + ".5";
  LinkStatsRow& link = unit.Link;
  link.Judge = judge;
  link.Serial = "E8N" + std::to_string(judge * 7 + 100);
  link.Battery = battery;
  link.Sent = 40;
  link.Replies = 40;
  link.LostPercent = 0.0;
  link.RttMinMs = median - 1.5;
  link.RttMedianMs = median;
  link.RttP95Ms = median + 2.25;
  link.RttMaxMs = median + 4.0;
  return unit;
}

inline CheckResults SampleCheck() {
  CheckResults results;
  results.Event = "Regional Diving Championship";
  results.Venue = "Aquatic Centre, pool 2";
  results.Operator = "Dana Fields";
  results.StartedLocal = "2026-12-13 09:15:02 +0100";
  results.FileStamp = "2026-12-13-0915";
  results.ProgramVersion = "1.0.0.0";
  results.ComputerName = "POOLSIDE-PC";
  results.PortNumber = 3;
  results.Device = "/dev/ttyUSB0";
  results.AdapterIdentity = "FTDI FT232R USB UART (0403:6001)";
  results.EchoLoops = 40;
  results.EchoIntervalMs = 50;
  for (int judge = 1; judge <= 11; ++judge) results.Units.push_back(ReadyUnit(judge, 90 - judge, 5.0 + judge * 0.25));

  CheckedUnit& garbling = results.Units[1];
  garbling.Link.BadCheck = 40;
  garbling.Link.Replies = 0;
  garbling.Link.LostPercent = 100.0;
  garbling.Link.RttMinMs = garbling.Link.RttMedianMs = garbling.Link.RttP95Ms = garbling.Link.RttMaxMs = std::nullopt;
  garbling.Result = Verdict::NotReady;
  garbling.Reasons = {Reason(VerdictReason::Kind::BadCheck, Verdict::NotReady, 40),
                      Reason(VerdictReason::Kind::LostAboveLimit, Verdict::NotReady, 100, 2)};

  CheckedUnit& weak = results.Units[5];
  weak.Link.Battery = 35;
  weak.Link.RttMedianMs = 42.0;
  weak.Link.RttP95Ms = 71.5;
  weak.Link.RttMaxMs = 80.0;
  weak.Result = Verdict::Warning;
  weak.Reasons = {Reason(VerdictReason::Kind::BatteryWeak, Verdict::Warning, 35, 50),
                  Reason(VerdictReason::Kind::MedianAboveLimit, Verdict::Warning, 42, 30),
                  Reason(VerdictReason::Kind::P95AboveLimit, Verdict::Warning, 71.5, 60)};

  CheckedUnit missing;
  missing.Expected = true;
  missing.Link.Judge = 9;
  missing.Result = Verdict::NotReady;
  missing.Reasons = {Reason(VerdictReason::Kind::NotFound, Verdict::NotReady)};
  results.Units[8] = missing;

  results.Line = {2, 1, 17};
  results.LineVerdict = Verdict::NotReady;
  results.ReadyCount = 9;
  results.ExpectedCount = 11;
  return results;
}

// The same check with every unit ready.
inline CheckResults SampleGoodCheck() {
  CheckResults results = SampleCheck();
  for (int judge = 1; judge <= 11; ++judge)
    results.Units[static_cast<std::size_t>(judge - 1)] = ReadyUnit(judge, 90 - judge, 5.0 + judge * 0.25);
  results.Line = {};
  results.LineVerdict = Verdict::Ready;
  results.ReadyCount = 11;
  return results;
}

}  // namespace telvane::testing
