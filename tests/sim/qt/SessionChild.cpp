// The program as main() builds it, driven the way an operator would for the kill test: it
// chooses the port numbered by its argument, runs Find MTEs, and prints each trace line on
// standard output once it stands in the trace, so whoever kills it knows what had been
// traced by then.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "console/qt/Program.h"

int main(int argc, char* argv[]) {
  using namespace telvane;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Telvane");
  if (argc < 2) return 2;
  Program program;
  program.Start(QCoreApplication::applicationFilePath().toStdString());
  program.Show();

  std::size_t printed = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (; printed < program.model.mmo1.size(); ++printed)
      std::cout << program.model.mmo1[printed] << std::endl;
  });
  watch.start(1);
  for (auto* item :
       program.frmMain.findChild<QWidget*>("rgCOMPorts")->findChildren<QAbstractButton*>())
    if (item->text() == argv[1]) item->click();
  program.frmMain.findChild<QAction*>("SpTBXFindMTEs")->trigger();
  return app.exec();
}
