#pragma once
// The verdicts of a readiness check: each unit's reasons from its figures and the limits, and
// the line's verdict from its units. Every reason that applies is given, not only the worst
// unit's, so the operator sees at once everything to put right.
#include <string>

#include "common/Translator.h"
#include "reports/CheckResults.h"

namespace telvane {

// Fills each unit's Reasons and Result, the line's verdict and its counts. The units' figures,
// Expected, Found, DisplayAcked, Award and AwardStepRan must be in; reasons already there (a
// comparison with the last check) are kept.
void JudgeUnits(CheckResults& results);

// "Ready: 11 of 11" or "Not ready: 10 of 11 — judge 9 not found; judge 2 wrong check
// characters: 10"; a check that did not complete says how it ended.
std::string LineVerdictText(const CheckResults& results, const Translator& translator);

// A unit's verdict and reasons in one line: "not ready — not found".
std::string UnitVerdictText(const CheckedUnit& unit, const Translator& translator);

}  // namespace telvane
