#pragma once
// A readiness check's results as JSON, for other programs and for the comparison with the
// next check: every field of the model under a stable name, reasons as codes with their
// figures (and their English words for a reader that only shows them).
#include <optional>
#include <string>
#include <string_view>

#include "reports/CheckResults.h"

namespace telvane {

std::string CheckResultsJson(const CheckResults& results);
// A verdict as the report files name it for programs: "ready", "warning", "not_ready".
const char* VerdictCode(Verdict verdict);
// The results a file of CheckResultsJson holds; nothing for any other text, also for a field
// of the wrong type.
std::optional<CheckResults> CheckResultsFromJson(std::string_view json);

}  // namespace telvane
