#pragma once
// "Save report…" at the end of a readiness check: the PDF under a dated name, with the same
// figures beside it as CSV and JSON. Nothing is replaced without asking; a failed save says
// the system's reason and loses nothing, so the operator can save again elsewhere.
#include <QString>
#include <string>

#include "common/Translator.h"
#include "reports/CheckResults.h"

class QWidget;

namespace telvane {

// "telvane-check-2026-12-13-0915.pdf" for the check's start.
std::string CheckReportFileName(const CheckResults& results);

// The three files of one report: the PDF as chosen, the CSV and JSON beside it.
struct CheckReportFiles {
  std::string Pdf, Csv, Json;
};
CheckReportFiles CheckReportFilesFor(const std::string& pdfPath);

// Writes the three files, each beside its name then renamed over it. The failing file's name
// and the system's reason, empty when all three were written.
std::string WriteCheckReportFiles(const CheckResults& results, const Translator& translator,
                                  const CheckReportFiles& files);

// The dialog, the question before replacing, the writing and the box on failure. The folder
// the report went to, empty when the operator cancelled or the save failed.
std::string SaveCheckReport(QWidget* parent, const CheckResults& results, const Translator& translator,
                            const std::string& lastFolder);

}  // namespace telvane
