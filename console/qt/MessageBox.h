#pragma once
// The program's modal boxes, titled and buttoned in the active language ("MsgDlg.Error",
// "MsgDlg.Information", "MsgDlg.OK"; English where a translation leaves them empty).
#include <QMessageBox>
#include <memory>
#include <string>

#include "common/Translator.h"
#include "console/MainModel.h"

namespace telvane {

// `detail` (may be empty) stands under the text, as the operating system's reason.
std::unique_ptr<QMessageBox> MakeMessageBox(const Translator& texts, MessageKind kind,
                                            const std::string& text, const std::string& detail,
                                            QWidget* parent);

}  // namespace telvane
