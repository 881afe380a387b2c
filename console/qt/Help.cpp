/*
 * Opens help by what HelpTarget finds in the program folder: nothing found gives an information
 * box, a target not ending in .md is started as a detached program in that folder, and a Markdown
 * guide is shown in one HelpWindow kept as a direct child of the main window.
 */
#include "console/qt/Help.h"

#include <QDir>
#include <QProcess>

#include "console/HelpTarget.h"
#include "console/MainModel.h"
#include "console/qt/HelpWindow.h"

namespace telvane {

void OpenHelp(const std::string& programFolder, MainModel& model, QWidget* mainWindow) {
  const QString target = QString::fromStdString(HelpTarget(programFolder));
  if (target.isEmpty()) {
    model.ShowMessage(
        MessageKind::Information,
        QString("Neither %1 nor the user guide (%2) is installed in %3.")
            .arg(HelpProgramName, UserGuideName, QString::fromStdString(programFolder))
            .toStdString());
    return;
  }
  if (!target.endsWith(".md")) {
    if (!QProcess::startDetached(target, {}, QString::fromStdString(programFolder)))
      model.ShowMessage(MessageKind::Error, QString("The help program %1 could not be started.")
                                                .arg(QDir::toNativeSeparators(target))
                                                .toStdString());
    return;
  }
  // An existing window is reused as it is; only a new one reads the guide.
  auto* window = mainWindow->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!window) {
    window = new HelpWindow(mainWindow);
    if (const QString problem = window->ShowGuide(target); !problem.isEmpty()) {
      // A window that could not read the guide is deleted, so the next Help tries again instead of
      // finding it.
      delete window;
      model.ShowMessage(MessageKind::Error, problem.toStdString());
      return;
    }
  }
  // Together these bring a reused window to the front and give it the focus.
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace telvane
