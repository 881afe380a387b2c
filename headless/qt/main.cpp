// Telvane: answers --help and --version, refuses what it does not understand, runs the headless
// readiness check or echo test, or runs the program until its window is closed.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>

#include "headless/CommandLine.h"
#include "headless/EchoTestOptions.h"
#include "headless/PortListing.h"
#include "headless/CheckCommandOptions.h"
#include "headless/qt/CheckCommand.h"
#include "headless/qt/EchoTestCommand.h"
#include "check/qt/ReadinessCheck.h"
#include "console/qt/CloseOnSignal.h"
#include "console/qt/Program.h"
#include "link/SysfsDeviceInfo.h"
#include "settings/DataPath.h"

namespace {

QtMessageHandler qtMessages = nullptr;
std::string displayTrouble;

// Qt aborts when no platform plugin can reach a display. While the application object is made,
// that ends the program with one line and status 1 instead; Qt's warning about the display
// becomes that line.
void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains("could not connect to display")) {
    displayTrouble = message.toStdString();
    return;
  }
  // What follows the display's failure only repeats it.
  if (!displayTrouble.empty() && type != QtFatalMsg) return;
  if (type != QtFatalMsg) {
    qtMessages(type, context, message);
    return;
  }
  std::cerr << "telvane: no display: "
            << (displayTrouble.empty() ? message.toStdString() : displayTrouble) << std::endl;
  std::_Exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace telvane;
  // The command line is answered before any window (or display) is needed.
  if (const auto answered = HandleCommandLine(argc, argv)) {
    (answered->ExitCode == 0 ? std::cout : std::cerr) << answered->Output;
    return answered->ExitCode;
  }
  if (IsCheckCommand(argc, argv)) return RunCheckCommand(argc, argv);
  if (IsEchoTestCommand(argc, argv)) return RunEchoTestCommand(argc, argv);
  if (argc == 2 && std::string(argv[1]) == "--ports") {
    std::cout << ListPorts(PortMap::Load(SettingsFilePath()), SysfsDeviceInfo::FromEnvironment(),
                           UserIdentity::Current());
    return 0;
  }
#if !defined(_WIN32) && !defined(__APPLE__)
  if (const auto reason = NoDisplayReason(argc, argv,
                                          {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                           std::getenv("WAYLAND_DISPLAY")})) {
    std::cerr << "telvane: " << *reason << '\n';
    return 1;
  }
#endif
  qtMessages = qInstallMessageHandler(WhileStarting);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtMessages);
  QApplication::setApplicationName("Telvane");

  Program program;
  // A logout or shutdown closes the program as Exit does: settings saved, log closed.
  const CloseOnSignal closeOnSignal([&program] {
    program.frmMain.close();
    QCoreApplication::quit();
  });
  program.Start(QCoreApplication::applicationFilePath().toStdString());
  AttachReadinessCheck(program);
  program.Show();
  const int result = app.exec();
  // Closing the window has saved already; this covers a loop ended some other way.
  program.Close();
  return result;
}
