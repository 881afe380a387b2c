#pragma once
// "Link statistics": one row per registered judge with its link figures, the line's figures,
// the bar chart of loss and median response time, and "Export CSV…". Non-modal and one of its
// kind: the main window opens it and keeps it. It renders the window model's link figures
// and follows them live while an echo test runs; Escape or "Close" hides it.
#include <QDialog>
#include <string>

#include "console/MainModel.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace telvane {

class LinkStatsChart;

class LinkStatsWindow : public QDialog {
  Q_OBJECT

 public:
  LinkStatsWindow(MainModel& model, QWidget* parent);

  // The figures changed: redrawn a moment later, so that a burst of replies redraws once.
  void FiguresChanged();
  void Refresh();
  void RetranslateUi();
  // Writes the table as CSV to `path`, replacing the file only once it is written whole;
  // false after telling the operator why not.
  bool ExportTo(const QString& path);

 private:
  QString Text(const char* key) const;
  void ShowCell(int row, int column, const QString& text, bool worst);
  // The table as tall as its heading and eleven rows, and the window as wide as its columns.
  void FitTable();
  void ChooseExportFile();

  MainModel& model_;
  QLabel* state_;
  QTableWidget* table_;
  QLabel* line_;
  LinkStatsChart* chart_;
  QPushButton* export_;
  QPushButton* close_;
  bool refreshPending_ = false;
};

}  // namespace telvane
