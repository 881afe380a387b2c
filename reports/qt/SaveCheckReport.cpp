/*
 * Runs the save of a finished check. The operator picks a PDF name, and the CSV and JSON names are
 * derived from it. Any of the three files that already exist are named together in one question,
 * and then the files are written in order. SaveCheckReport drives the dialog loop through
 * CheckReportFilesFor, Existing, ReplaceAsked and WriteCheckReportFiles in that order. It returns
 * the folder written to, which a caller can pass back as lastFolder so the next save opens there.
 */
#include "reports/qt/SaveCheckReport.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "common/WholeFile.h"
#include "reports/CheckCsv.h"
#include "reports/CheckJson.h"
#include "reports/qt/CheckReportPdf.h"

namespace telvane {

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

bool Exists(const std::string& path) { return QFileInfo::exists(Q(path)); }

// The files of `files` that exist already, one a line; empty when none does.
std::string Existing(const CheckReportFiles& files) {
  std::string names;
  // The files are checked in the order PDF, CSV, JSON, so the question lists them that way.
  for (const std::string* path : {&files.Pdf, &files.Csv, &files.Json}) {
    if (Exists(*path)) names += QDir::toNativeSeparators(Q(*path)).toStdString() + "\n";
  }
  return names;
}

bool ReplaceAsked(QWidget* parent, const Translator& translator, const std::string& existing) {
  QMessageBox box(QMessageBox::Question, Q(translator.Text("Report.SaveTitle")), Q(translator.Text("Report.Replace")),
                  QMessageBox::NoButton, parent);
  box.setInformativeText(Q(existing));
  QPushButton* replace = box.addButton(Q(translator.Text("Report.ReplaceButton")), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(Q(translator.Text("Report.Cancel")), QMessageBox::RejectRole);
  // Enter keeps the files; replacing takes a deliberate choice.
  box.setDefaultButton(cancel);
  box.exec();
  // Closing the box without choosing, as with Escape, counts as keeping the files.
  return box.clickedButton() == replace;
}

void ShowFailure(QWidget* parent, const Translator& translator, const std::string& reason) {
  QMessageBox box(QMessageBox::Critical, Q(translator.Text("MsgDlg.Error")), Q(translator.Text("Report.SaveFailed")),
                  QMessageBox::Ok, parent);
  // The reason already starts with the failing file's name, as WriteCheckReportFiles builds it.
  box.setInformativeText(Q(reason + "\n\n" + translator.Text("Report.SaveAgain")));
  box.button(QMessageBox::Ok)->setText(Q(translator.Text("MsgDlg.OK")));
  box.exec();
}

// The PDF the operator chose, ".pdf" added when the name has another ending.
std::string ChosenPdf(const QString& chosen) {
  // The ending is matched without regard to case: "run.PDF" stays as it is, while "run" becomes
  // "run.pdf".
  return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen.toStdString()
                                                                       : (chosen + QStringLiteral(".pdf")).toStdString();
}

}  // namespace

// A save without a stamp uses the local time as year-month-day-hourminute.
std::string CheckReportFileName(const CheckResults& results) {
  // A check always has its stamp; results put together elsewhere get the time of the save.
  const std::string stamp = results.FileStamp.empty()
                                ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm")).toStdString()
                                : results.FileStamp;
  return "telvane-check-" + stamp + ".pdf";
}

CheckReportFiles CheckReportFilesFor(const std::string& pdfPath) {
  // A ".pdf" ending, in any case, is stripped before the other endings are added: "/r/run.pdf"
  // gives "/r/run.csv" and "/r/run.json", while "/r/run" gives "/r/run.csv".
  const bool pdf = Q(pdfPath).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
  const std::string stem = pdf ? pdfPath.substr(0, pdfPath.size() - 4) : pdfPath;
  return {pdfPath, stem + ".csv", stem + ".json"};
}

std::string WriteCheckReportFiles(const CheckResults& results, const Translator& translator,
                                  const CheckReportFiles& files) {
  // The failing file is named with the platform's separators, ahead of the system's reason.
  const auto failed = [](const std::string& path, const std::string& reason) {
    return QDir::toNativeSeparators(Q(path)).toStdString() + ": " + reason;
  };
  // The PDF goes first, then the CSV, then the JSON. The first failure ends the run: files written
  // before it stay, and those after it are not attempted.
  if (std::string reason = WriteCheckReportPdf(results, translator, files.Pdf); !reason.empty())
    return failed(files.Pdf, reason);
  if (std::string reason = ReplaceWholeFile(files.Csv, CheckResultsCsv(results)); !reason.empty())
    return failed(files.Csv, reason);
  if (std::string reason = ReplaceWholeFile(files.Json, CheckResultsJson(results)); !reason.empty())
    return failed(files.Json, reason);
  return {};
}

std::string SaveCheckReport(QWidget* parent, const CheckResults& results, const Translator& translator,
                            const std::string& lastFolder) {
  QFileDialog dialog(parent, Q(translator.Text("Report.SaveTitle")));
  dialog.setObjectName(QStringLiteral("dlgSaveCheckReport"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The question below covers the CSV and JSON too, which the dialog's own would not.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(Q(translator.Text("Report.PdfFiles")) + QStringLiteral(" (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // A remembered folder that is empty or no longer a folder falls back to the home folder.
  const QString folder = lastFolder.empty() || !QFileInfo(Q(lastFolder)).isDir() ? QDir::homePath() : Q(lastFolder);
  dialog.setDirectory(folder);
  dialog.selectFile(Q(CheckReportFileName(results)));
  for (;;) {
    // Cancelling the dialog, or accepting it with no file, ends the save with an empty answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const CheckReportFiles files = CheckReportFilesFor(ChosenPdf(dialog.selectedFiles().front()));
    const std::string existing = Existing(files);
    // Declining the replacement reopens the dialog, so the operator can pick another name.
    if (!existing.empty() && !ReplaceAsked(parent, translator, existing)) continue;
    if (std::string reason = WriteCheckReportFiles(results, translator, files); !reason.empty()) {
      // After a failure the box is shown and the loop is left, and the empty answer tells the
      // caller nothing was saved.
      ShowFailure(parent, translator, reason);
      return {};
    }
    // The PDF's absolute folder is where the next save can start.
    return QFileInfo(Q(files.Pdf)).absolutePath().toStdString();
  }
}

}  // namespace telvane
