#pragma once
// The words of the printed readiness report and of its save flow, in the active language:
// English here (keys "Report.…"), the other languages in the translation tables.
#include <initializer_list>
#include <string>

#include "common/Translator.h"

namespace telvane {

void LoadCheckReportTexts(Translator& translator);

// `pattern` with {1}, {2}, ... replaced by the values in order; a value is never searched
// again, so a value holding "{2}" stays as it is.
std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values);

}  // namespace telvane
