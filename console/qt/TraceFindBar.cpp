/*
 * Builds the find bar's widgets and passes the typed text and the two options to the trace, which
 * searches. The trace reports back through findChanged, and the bar shows its count. Open
 * remembers the widget that had focus, shows the bar and calls SetHeld(true) on the trace; Close
 * calls SetHeld(false) and gives the focus back. Search does nothing while the bar is hidden, so
 * Open shows the bar before searching. An event filter on every child claims Escape.
 */
#include "console/qt/TraceFindBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "console/qt/Trace.h"

namespace telvane {

TraceFindBar::TraceFindBar(Trace& trace, QWidget* parent)
    : QWidget(parent),
      trace_(trace),
      text_(new QLineEdit(this)),
      matchCase_(new QCheckBox(this)),
      wholeWord_(new QCheckBox(this)),
      count_(new QLabel(this)),
      previous_(new QToolButton(this)),
      next_(new QToolButton(this)),
      close_(new QToolButton(this)) {
  // The field spans two columns of the first row, beside the three buttons. The options sit under
  // the field, and the count sits right-aligned under the buttons.
  setObjectName("findBar");
  text_->setObjectName("findText");
  matchCase_->setObjectName("findMatchCase");
  wholeWord_->setObjectName("findWholeWord");
  count_->setObjectName("findCount");
  previous_->setObjectName("findPrevious");
  next_->setObjectName("findNext");
  close_->setObjectName("findClose");
  previous_->setArrowType(Qt::UpArrow);
  next_->setArrowType(Qt::DownArrow);
  close_->setText(QString::fromUtf8("\u00D7"));
  for (QToolButton* button : {previous_, next_, close_}) button->setFocusPolicy(Qt::StrongFocus);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 2, 0, 0);
  grid->setSpacing(4);
  grid->addWidget(text_, 0, 0, 1, 2);
  grid->addWidget(previous_, 0, 2);
  grid->addWidget(next_, 0, 3);
  grid->addWidget(close_, 0, 4);
  grid->addWidget(matchCase_, 1, 0);
  grid->addWidget(wholeWord_, 1, 1);
  grid->addWidget(count_, 1, 2, 1, 3, Qt::AlignRight);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  setTabOrder(text_, previous_);
  setTabOrder(previous_, next_);
  setTabOrder(next_, close_);
  setTabOrder(close_, matchCase_);
  setTabOrder(matchCase_, wholeWord_);

  connect(text_, &QLineEdit::textChanged, this, [this] { Search(); });
  // Enter finds the next match and Shift+Enter the previous one, going by the modifiers held at
  // that moment.
  connect(text_, &QLineEdit::returnPressed, this,
          [this] { trace_.FindAgain(!(QApplication::keyboardModifiers() & Qt::ShiftModifier)); });
  connect(matchCase_, &QCheckBox::toggled, this, [this] { Search(); });
  connect(wholeWord_, &QCheckBox::toggled, this, [this] { Search(); });
  connect(previous_, &QToolButton::clicked, this, [this] { trace_.FindAgain(false); });
  connect(next_, &QToolButton::clicked, this, [this] { trace_.FindAgain(true); });
  connect(close_, &QToolButton::clicked, this, [this] { Close(); });
  connect(&trace_, &Trace::findChanged, this, [this] { ShowCount(); });
  // Only the children that exist now get the filter; a child added later would not see Escape
  // claimed.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // The bar starts closed, so the first Open goes through its showing branch.
  hide();
}

void TraceFindBar::Open() {
  QWidget* focus = QApplication::focusWidget();
  if (!isVisible()) {
    // Only a widget outside the bar is remembered. Reopening from inside the bar keeps the focus
    // target recorded earlier.
    before_ = focus && !isAncestorOf(focus) ? focus : nullptr;
    show();
    trace_.SetHeld(true);
    emit openChanged(true);
    Search();
  }
  // When the bar is already open, Ctrl+F only refocuses the field and selects its text for
  // retyping.
  text_->setFocus(Qt::ShortcutFocusReason);
  text_->selectAll();
}

void TraceFindBar::Close() {
  if (!isVisible()) return;
  hide();
  trace_.SetHeld(false);
  emit openChanged(false);
  (before_ ? before_.data() : static_cast<QWidget*>(&trace_))->setFocus(Qt::OtherFocusReason);
}

void TraceFindBar::SetTexts(const QString& find, const QString& matchCase, const QString& wholeWord,
                            const QString& previous, const QString& next, const QString& close,
                            const QString& of, const QString& over) {
  text_->setPlaceholderText(find);
  text_->setAccessibleName(find);
  matchCase_->setText(matchCase);
  wholeWord_->setText(wholeWord);
  for (auto [button, text] :
       {std::pair{previous_, previous}, std::pair{next_, next}, std::pair{close_, close}}) {
    button->setToolTip(text);
    button->setAccessibleName(text);
  }
  of_ = of;
  over_ = over;
  // New count patterns take effect at once.
  ShowCount();
}

// Escape is also the window's key for Cancel All: inside the bar it closes the bar, and only
// that, so it is claimed before the window's shortcut sees it.
bool TraceFindBar::eventFilter(QObject* watched, QEvent* event) {
  const bool escape =
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
  // Escape with any modifier, and every other event, goes on as usual.
  if (!escape) return QWidget::eventFilter(watched, event);
  event->accept();
  // Both ShortcutOverride and KeyPress are accepted, so the window's shortcut never fires. Only
  // KeyPress closes the bar, so one press closes it once.
  if (event->type() == QEvent::KeyPress) Close();
  return true;
}


void TraceFindBar::Search() {
  // Typing or toggling options while the bar is closed never searches.
  if (!isVisible()) return;
  trace_.SetFind(text_->text().toStdString(),
                 {.MatchCase = matchCase_->isChecked(), .WholeWord = wholeWord_->isChecked()});
}

void TraceFindBar::ShowCount() {
  const std::string count = trace_.CountText(of_.toStdString(), over_.toStdString());
  // An empty field shows no count, whatever CountText returns.
  const QString text = text_->text().isEmpty() ? QString() : QString::fromStdString(count);
  count_->setText(text);
  // Said with the text field, so a screen reader user hears the count where they type.
  text_->setAccessibleDescription(text);
  count_->setAccessibleName(text);
}

}  // namespace telvane
