#include "console/qt/Trace.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "console/MainModel.h"

namespace telvane {

Trace::Trace(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setFocusPolicy(Qt::StrongFocus);
  setMaximumBlockCount(static_cast<int>(TraceLineLimit));
  flush_.setSingleShot(true);
  flush_.setInterval(0);
  connect(&flush_, &QTimer::timeout, this, [this] { Flush(); });
}

// Lines that would leave the top at once are not kept until the flush.
void Trace::AppendLine(const QString& line) {
  pending_.append(line);
  if (pending_.size() > static_cast<qsizetype>(TraceLineLimit)) pending_.removeFirst();
  flush_.start();
}

void Trace::Clear() {
  flush_.stop();
  pending_.clear();
  clear();
}

// The hidden scroll bar still moves the view, so the newest line stays in sight.
void Trace::Flush() {
  appendPlainText(pending_.join(QChar('\n')));
  pending_.clear();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void Trace::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  event->accept();
}

// The Menu key reaches contextMenuEvent on its own; Shift+F10 is its other name.
void Trace::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    emit clicked();
    return;
  }
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    const QPoint centre = viewport()->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, viewport()->mapToGlobal(centre));
    contextMenuEvent(&menu);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void Trace::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint at = event->reason() == QContextMenuEvent::Mouse
                        ? event->globalPos()
                        : viewport()->mapToGlobal(viewport()->rect().center());
  QMenu::exec(actions(), at, nullptr, this);
  event->accept();
}

}  // namespace telvane
