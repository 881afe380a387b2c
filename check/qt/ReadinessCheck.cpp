#include "check/qt/ReadinessCheck.h"

#include <QAction>

#include "check/qt/CheckDialog.h"
#include "console/qt/Program.h"

namespace telvane {

void AttachReadinessCheck(Program& program) {
  QAction* item = program.frmMain.AddMiscCommand("Check.Menu", "cog-outline", ReadinessCheckKey);
  auto* dialog = new CheckDialog(program.model, program.Engine(), program.Timers(),
                                 program.SettingsFile(), &program.frmMain);
  QObject::connect(&program.frmMain, &TfrmMain::Retranslated, dialog, &CheckDialog::Retranslate);
  QObject::connect(item, &QAction::triggered, dialog, [dialog] {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  });
}

}  // namespace telvane
