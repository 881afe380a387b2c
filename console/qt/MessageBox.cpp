/*
 * Builds a message box whose title, icon and OK caption come from the translator; the caller owns
 * the returned box and runs it, as the main window's ShowMessage does with exec().
 */
#include "console/qt/MessageBox.h"

#include <QPushButton>

namespace telvane {

std::unique_ptr<QMessageBox> MakeMessageBox(const Translator& texts, MessageKind kind,
                                            const std::string& text, const std::string& detail,
                                            QWidget* parent) {
  // Only MessageKind::Error gets the critical icon and the error title; every other kind is shown
  // as information.
  const bool error = kind == MessageKind::Error;
  auto box = std::make_unique<QMessageBox>(
      error ? QMessageBox::Critical : QMessageBox::Information,
      QString::fromStdString(texts.Text(error ? "MsgDlg.Error" : "MsgDlg.Information")),
      QString::fromStdString(text), QMessageBox::Ok, parent);
  box->button(QMessageBox::Ok)->setText(QString::fromStdString(texts.Text("MsgDlg.OK")));
  if (!detail.empty()) box->setInformativeText(QString::fromStdString(detail));
  return box;
}

}  // namespace telvane
