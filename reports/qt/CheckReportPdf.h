#pragma once
// The signed page of a readiness check: who, where, when and with what; every expected and
// found unit with its figures, verdict and reasons; the line's own figures; the verdict; and
// lines for the operator's and the referee's signatures. Laid out by QTextDocument and written
// by Qt's own PDF writer with its fonts embedded, in the translator's language, on A4 or
// Letter as the locale uses.
#include <QByteArray>
#include <QLocale>
#include <string>

#include "common/Translator.h"
#include "reports/CheckResults.h"

namespace telvane {

// The document's bytes, on the paper `locale` uses.
QByteArray CheckReportPdf(const CheckResults& results, const Translator& translator, const QLocale& locale);

// Writes the report for the default locale beside `path` and renames it over `path`: an
// interrupted or failed write never leaves a partial file under that name. The system's reason
// on failure, empty on success.
std::string WriteCheckReportPdf(const CheckResults& results, const Translator& translator, const std::string& path);

}  // namespace telvane
