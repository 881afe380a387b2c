#pragma once
// A readiness check's results as CSV: one line per expected or found unit, each carrying the
// check's date, port, program version and the line's verdict, so a line copied out of the
// file still says which check it belongs to. Reasons are in English, the words a script can
// match; the quoting and number forms are those of the link statistics CSV.
#include <string>

#include "reports/CheckResults.h"

namespace telvane {

extern const char* const CheckCsvHeader;
std::string CheckResultsCsv(const CheckResults& results);

}  // namespace telvane
