#include "console/qt/Trace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include "common/qt/QtString.h"

namespace telvane {

namespace {

constexpr int Margin = 4;

// The trace as read-only multi-line text with no caret or selection of its own; the caret
// stands at the end, where new lines arrive.
class TraceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TraceAccessible(Trace* trace) : QAccessibleWidget(trace, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return View()->Length(); }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return View()->TextBetween(start, end); }
  int characterCount() const override { return View()->Length(); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  const Trace* View() const { return static_cast<const Trace*>(widget()); }
};

QAccessibleInterface* TraceAccessibleFactory(const QString&, QObject* object) {
  auto* trace = qobject_cast<Trace*>(object);
  return trace ? new TraceAccessible(trace) : nullptr;
}

}  // namespace

Trace::Trace(const std::deque<std::string>& lines, QWidget* parent)
    : QWidget(parent), lines_(lines) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBackgroundRole(QPalette::Base);
  static const bool factory = (QAccessible::installFactory(TraceAccessibleFactory), true);
  (void)factory;
  repaint_.setSingleShot(true);
  repaint_.setInterval(RepaintMs);
  connect(&repaint_, &QTimer::timeout, this, [this] { Show(); });
  for (const std::string& line : lines_) lengths_.push_back(static_cast<int>(ToQ(line).size()) + 1);
  for (int length : lengths_) length_ += length;
}

void Trace::Appended() {
  if (lengths_.size() >= lines_.size() && !lengths_.empty()) {
    removed_ += lengths_.front();
    length_ -= lengths_.front();
    lengths_.pop_front();
  }
  lengths_.push_back(static_cast<int>(ToQ(lines_.back()).size()) + 1);
  length_ += lengths_.back();
  added_ = std::min(added_ + 1, lines_.size());
  back_ = 0;
  if (!repaint_.isActive()) repaint_.start();
}

void Trace::Cleared() {
  removed_ += length_;
  lengths_.clear();
  length_ = 0;
  added_ = 0;
  back_ = 0;
  Show();
}

QString Trace::Line(std::size_t index) const {
  return index < lines_.size() ? ToQ(lines_[index]) : QString();
}

QString Trace::TextBetween(int start, int end) const {
  start = std::clamp(start, 0, length_);
  end = std::clamp(end, start, length_);
  if (start == end) return {};
  // The line holding `start` and where it begins.
  std::size_t i = lengths_.size();
  int begin = length_;
  while (i > 0 && begin > start) begin -= lengths_[--i];
  QString text;
  for (; i < lines_.size() && begin + static_cast<int>(text.size()) < end; ++i)
    text += Line(i) + QChar('\n');
  return text.mid(start - begin, end - start);
}

void Trace::Show() {
  repaint_.stop();
  update();
  TellAssistiveTechnology();
}

// One removal and one insertion per burst, never one per line: each event makes a screen
// reader ask for text.
void Trace::TellAssistiveTechnology() {
  if (QAccessible::isActive() && removed_ > 0) {
    QAccessibleTextRemoveEvent event(this, 0, QString(removed_, QChar(' ')));
    QAccessible::updateAccessibility(&event);
  }
  if (QAccessible::isActive() && added_ > 0) {
    QString text;
    for (std::size_t i = lines_.size() - added_; i < lines_.size(); ++i) text += Line(i) + '\n';
    QAccessibleTextInsertEvent event(this, length_ - static_cast<int>(text.size()), text);
    QAccessible::updateAccessibility(&event);
  }
  removed_ = 0;
  added_ = 0;
}

int Trace::VisibleLines() const {
  return std::max(1, (height() - 2 * Margin) / fontMetrics().lineSpacing());
}

void Trace::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  frame.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

  const int visible = VisibleLines();
  const std::size_t end = lines_.size() - std::min(back_, lines_.size());
  const std::size_t first = end > static_cast<std::size_t>(visible) ? end - visible : 0;
  const int spacing = fontMetrics().lineSpacing();
  painter.setClipRect(rect().adjusted(Margin, Margin, -Margin, -Margin));
  painter.setPen(palette().color(QPalette::Text));
  int y = Margin + fontMetrics().ascent();
  for (std::size_t i = first; i < end; ++i, y += spacing) painter.drawText(Margin, y, Line(i));
}

void Trace::ScrollBack(int lines) {
  const std::size_t room = lines_.size() > static_cast<std::size_t>(VisibleLines())
                               ? lines_.size() - static_cast<std::size_t>(VisibleLines())
                               : 0;
  const long long next = static_cast<long long>(back_) + lines;
  back_ = static_cast<std::size_t>(std::clamp<long long>(next, 0, static_cast<long long>(room)));
  update();
}

void Trace::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  event->accept();
}

void Trace::wheelEvent(QWheelEvent* event) {
  ScrollBack(event->angleDelta().y() / 40);
  event->accept();
}

// The Menu key reaches contextMenuEvent on its own; Shift+F10 is its other name.
void Trace::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      emit clicked();
      return;
    case Qt::Key_Up:
      ScrollBack(1);
      return;
    case Qt::Key_Down:
      ScrollBack(-1);
      return;
    case Qt::Key_PageUp:
      ScrollBack(VisibleLines());
      return;
    case Qt::Key_PageDown:
      ScrollBack(-VisibleLines());
      return;
    case Qt::Key_Home:
      ScrollBack(static_cast<int>(lines_.size()));
      return;
    case Qt::Key_End:
      ScrollBack(-static_cast<int>(lines_.size()));
      return;
    case Qt::Key_F10:
      if (event->modifiers() != Qt::ShiftModifier) break;
      {
        const QPoint centre = rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, mapToGlobal(centre));
        contextMenuEvent(&menu);
      }
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void Trace::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : mapToGlobal(rect().center());
  QMenu::exec(actions(), at, nullptr, this);
  event->accept();
}

void Trace::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void Trace::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace telvane
