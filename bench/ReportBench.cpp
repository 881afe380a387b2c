// Writes the printed readiness report of eleven units (the README's sample check) a number of
// times and prints the time of each write (layout, PDF, write beside and rename) and the
// file's size; with a second argument it keeps one report under that name for pdffonts and
// pdftotext, a third gives the language (1 to 16). Not a test: the machine decides the figures.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reports/CheckReportTexts.h"
#include "reports/VerdictTexts.h"
#include "reports/qt/CheckReportPdf.h"
#include "settings/TranslationFile.h"
#include "tests/support/SampleCheck.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const int writes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  telvane::Translator translator;
  telvane::LoadVerdictTexts(translator);
  telvane::LoadCheckReportTexts(translator);
  telvane::LoadBuiltInTexts("Main", translator);
  if (argc > 3) translator.SetLanguage(std::atoi(argv[3]));
  const telvane::CheckResults results = telvane::testing::SampleCheck();
  QTemporaryDir folder;
  const std::string path = argc > 2 ? std::string(argv[2]) : folder.filePath("report.pdf").toStdString();
  std::vector<double> ms;
  for (int i = 0; i < writes; ++i) {
    QElapsedTimer timer;
    timer.start();
    if (std::string failed = telvane::WriteCheckReportPdf(results, translator, path); !failed.empty()) {
      std::fprintf(stderr, "%s\n", failed.c_str());
      return 1;
    }
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  const double first = ms.front();
  std::sort(ms.begin(), ms.end());
  std::printf("report of %zu units, %d writes: first %.1f ms, median %.1f ms, max %.1f ms; %lld bytes\n",
              results.Units.size(), writes, first, ms[ms.size() / 2], ms.back(),
              static_cast<long long>(QFileInfo(QString::fromStdString(path)).size()));
  return 0;
}
