#pragma once
// The words of a readiness verdict, in the active language: "ready", "warning", "not ready"
// and one short phrase per reason with its figures. The window, the headless table and every
// report say a reason in these words, so an operator reads the same phrase everywhere.
#include <string>
#include <vector>

#include "common/Translator.h"
#include "reports/CheckResults.h"

namespace telvane {

// Puts the English texts into `translator` (keys "Check.…"); the translation tables add the
// other languages under the same keys.
void LoadVerdictTexts(Translator& translator);

std::string VerdictText(Verdict verdict, const Translator& translator);
std::string ReasonText(const VerdictReason& reason, const Translator& translator);
// Every reason of a unit, joined with "; ".
std::string ReasonsText(const std::vector<VerdictReason>& reasons, const Translator& translator);

}  // namespace telvane
