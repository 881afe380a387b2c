#pragma once
// The find bar under the trace: the text to find, the case and whole-word options, the count
// of matches ("12 of 340") and previous / next. It is part of the window, not a dialog: the
// trace goes on running while it is open. Escape closes it and gives the focus back to where
// it was before Ctrl+F.
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace telvane {

class Trace;

class TraceFindBar : public QWidget {
  Q_OBJECT

 public:
  TraceFindBar(Trace& trace, QWidget* parent);

  void Open();
  void Close();
  // Captions in the active language; `of` and `over` are the count's patterns "%1 of %2" and
  // "over %1".
  void SetTexts(const QString& find, const QString& matchCase, const QString& wholeWord,
                const QString& previous, const QString& next, const QString& close,
                const QString& of, const QString& over);

 signals:
  void openChanged(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  void ShowCount();

  Trace& trace_;
  QLineEdit* text_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWord_;
  QLabel* count_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* close_;
  QString of_ = "%1 of %2";
  QString over_ = "over %1";
  QPointer<QWidget> before_;
};

}  // namespace telvane
