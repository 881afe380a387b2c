#pragma once
// The limits a readiness check judges its units by. One type with one set of defaults: the
// settings file remembers them, the dialog and the command line change them, the check's
// results carry them into every report.

namespace telvane {

struct CheckLimits {
  double LostNotReadyPercent = 2.0;
  double LostWarningPercent = 0.0;
  double MedianWarningMs = 30.0;
  double P95WarningMs = 60.0;
  int BatteryWeakBelow = 50;  // yellow below this
  int BatteryLowBelow = 30;   // red below this, as the indicator shows it
  int AwardSeconds = 60;
};

}  // namespace telvane
