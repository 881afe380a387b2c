#include "headless/qt/CheckCommand.h"

#include <QGuiApplication>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include "check/qt/CheckDescription.h"
#include "headless/CheckCommandRun.h"
#include "headless/qt/HeadlessProgram.h"
#include "headless/qt/RunToEnd.h"
#include "record/LogFiles.h"
#include "reports/qt/CheckReportPdf.h"
#include "settings/ReadinessSettings.h"

namespace telvane {

int RunCheckCommand(int argc, char* argv[]) {
  CheckCommandOptions options;
  try {
    options = ParseCheckCommandOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const EchoTestOptionError& error) {
    std::cerr << "telvane: " << error.what() << std::endl;
    return CheckCommandRun::Refused;
  }

  // The PDF report is laid out with fonts, which need a GUI application; the offscreen
  // platform gives one without a display. Without a report no platform is loaded at all.
  std::unique_ptr<QCoreApplication> app;
  if (options.PdfPath.empty()) {
    app = std::make_unique<QCoreApplication>(argc, argv);
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName("Telvane");
  HeadlessProgram program;
  CheckLimits limits;
  if (program.startup.IniFile) limits = ReadReadinessSettings(*program.startup.IniFile).Limits;

  CheckCommandRun run(program.model, program.engine, program.timers, options, limits, std::cout,
                      std::cerr);
  run.SetDescribe(DescribeCheck);
  run.SetHistoryFolder(CheckHistoryFolder());
  run.SetPdfWriter([&program](const CheckResults& results, const std::string& path) {
    return WriteCheckReportPdf(results, program.model.siLangRT1, path);
  });
  return RunToEnd(run, CheckCommandRun::Refused);
}

}  // namespace telvane
