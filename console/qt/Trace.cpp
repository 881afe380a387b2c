/*
 * A custom-painted, read-only view of the model's trace. Lines, times and frames are held by
 * reference as three deques. Appended is expected once per new line and Cleared after the lines
 * are emptied. Rows are the lines a filter lets through. Lines, caret, anchor and current match
 * are kept as absolute numbers (dropped_ plus the deque index), so they survive lines leaving the
 * front. lengths_ and length_ give each row's UTF-16 length with its break, a flat text-offset
 * space used by the accessibility methods. removed_ and added_ gather the changes that
 * TellAssistiveTechnology reports, and back_ counts rows scrolled back from the newest.
 */
#include "console/qt/Trace.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <algorithm>

#include "console/qt/TraceAccessible.h"

#include "common/qt/QtString.h"

namespace telvane {

namespace {

constexpr int Margin = 4;

// UTF-16 position of a byte position of a UTF-8 text.
int Utf16At(const std::string& text, std::size_t byte) {
  // For "éa", byte 2 gives 1, since "é" takes two UTF-8 bytes but one UTF-16 unit.
  return static_cast<int>(ToQ(std::string_view(text).substr(0, byte)).size());
}

}  // namespace

Trace::Trace(const std::deque<std::string>& lines, const std::deque<LocalTime>& times,
             const std::deque<std::string>& frames, QWidget* parent)
    : QWidget(parent), lines_(lines), times_(times), frames_(frames) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBackgroundRole(QPalette::Base);
  InstallTraceAccessible();
  repaint_.setSingleShot(true);
  repaint_.setInterval(RepaintMs);
  connect(&repaint_, &QTimer::timeout, this, [this] { Show(); });
  // count_ lets the first Appended tell growth from a dropped line. The initial contents are not
  // reported as a change, so removed_ and added_ are zeroed after Rebuild.
  count_ = lines_.size();
  Rebuild();
  removed_ = 0;
  added_ = 0;
}

std::size_t Trace::RowCount() const { return filter_.Active() ? shown_.size() : lines_.size(); }

std::size_t Trace::LineOfRow(std::size_t row) const {
  // shown_ holds absolute numbers, so dropped_ is subtracted. For example, dropped_ 5 and
  // shown_[row] 12 give deque index 7.
  return filter_.Active() ? shown_[row] - dropped_ : row;
}

QString Trace::Stamp(std::size_t line) const {
  // The time of day to the millisecond; the date is in the copied and saved text.
  return line < times_.size() ? ToQ(StampText(times_[line]).substr(11)) + "  " : QString();
}

QString Trace::RowText(std::size_t row) const {
  const std::size_t line = LineOfRow(row);
  const QString text = ToQ(ShownTraceLine(lines_[line]));
  return showTimes_ ? Stamp(line) + text : text;
}

std::string Trace::RowEntry(std::size_t row) const {
  const std::size_t line = LineOfRow(row);
  // A line without a time is stamped with a default LocalTime.
  return LogEntry(line < times_.size() ? times_[line] : LocalTime{}, lines_[line]);
}

// A row's length in UTF-16 characters with its line break, without building the row's text
// for the lines of plain ASCII that most are: appending stays as cheap as the line itself.
int Trace::RowLength(std::size_t row) const {
  const std::string& line = lines_[LineOfRow(row)];
  // The +1 is the line break. The byte count stands in for the UTF-16 length only when times are
  // hidden and ShownAsItIs holds.
  if (!showTimes_ && ShownAsItIs(line)) return static_cast<int>(line.size()) + 1;
  return static_cast<int>(RowText(row).size()) + 1;
}

LineSource Trace::Rows() const {
  // The returned function captures this, so it is valid only while this Trace exists.
  return [this](std::size_t row) { return ShownTraceLine(lines_[LineOfRow(row)]); };
}

std::optional<std::size_t> Trace::RowOfLine(std::size_t absolute) const {
  // Lines below dropped_ are gone and have no row.
  if (absolute < dropped_) return std::nullopt;
  if (!filter_.Active()) {
    const std::size_t row = absolute - dropped_;
    return row < lines_.size() ? std::optional(row) : std::nullopt;
  }
  // shown_ is ascending, since lines are pushed in order, so a binary search finds the row. A line
  // the filter hides has no row.
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), absolute);
  if (at == shown_.end() || *at != absolute) return std::nullopt;
  return static_cast<std::size_t>(at - shown_.begin());
}

// Everything that depends on which rows are shown, built again from the model's lines.
void Trace::Rebuild() {
  shown_.clear();
  if (filter_.Active())
    for (std::size_t i : ShownLines(lines_, frames_, filter_)) shown_.push_back(dropped_ + i);
  // The whole old text counts as removed and every new row as added, so assistive technology sees
  // a full replacement.
  removed_ += length_;
  lengths_.clear();
  length_ = 0;
  for (std::size_t row = 0; row < RowCount(); ++row) {
    lengths_.push_back(RowLength(row));
    length_ += lengths_.back();
  }
  added_ = RowCount();
  if (finder_) {
    found_ = FindAll(*finder_, RowCount(), Rows());
    // FindAll returns row numbers; they are stored as absolute lines, and a current match whose
    // line is no longer shown is dropped.
    for (TraceMatch& match : found_.Matches) match.Line = Absolute(match.Line);
    if (current_ && !RowOfLine(current_->Line)) current_.reset();
  }
  if (caret_ && !RowOfLine(*caret_)) caret_.reset();
  // An anchor whose line is hidden falls back to the caret.
  if (anchor_ && !RowOfLine(*anchor_)) anchor_ = caret_;
  back_ = 0;
}

void Trace::Appended() {
  // A size that did not grow since the last call is taken to mean the oldest line was dropped to
  // make room. For example, count_ 1000 and a size still 1000 mean one line was dropped.
  const bool lost = lines_.size() == count_ && count_ > 0;
  count_ = lines_.size();
  if (lost) {
    ++dropped_;
    const bool firstShown =
        filter_.Active() ? !shown_.empty() && shown_.front() < dropped_ : !lengths_.empty();
    if (firstShown) {
      if (filter_.Active()) shown_.pop_front();
      removed_ += lengths_.front();
      length_ -= lengths_.front();
      lengths_.pop_front();
    }
    // Matches are in line order, so the stale ones are at the front.
    while (!found_.Matches.empty() && found_.Matches.front().Line < dropped_)
      found_.Matches.erase(found_.Matches.begin());
    if (current_ && current_->Line < dropped_) current_.reset();
    // The caret and anchor move to the oldest remaining line instead of being lost.
    if (caret_ && *caret_ < dropped_) caret_ = dropped_;
    if (anchor_ && *anchor_ < dropped_) anchor_ = dropped_;
  }
  if (lines_.empty()) return;
  const std::size_t line = lines_.size() - 1;
  if (filter_.Active()) {
    // frames_ may be shorter than lines_; a line without a frame is tested with an empty frame.
    if (!filter_.Shows(lines_[line], line < frames_.size() ? std::string_view(frames_[line])
                                                           : std::string_view()))
      return;
    shown_.push_back(dropped_ + line);
  }
  const std::size_t row = RowCount() - 1;
  lengths_.push_back(RowLength(row));
  length_ += lengths_.back();
  // Capped at RowCount, since an added row may have left again through drops.
  added_ = std::min(added_ + 1, RowCount());
  if (finder_ && !found_.Over) {
    for (const auto& [start, length] : finder_->InLine(Rows()(row))) {
      // At FindLimit matches, Over is set and later lines are no longer searched.
      if (found_.Matches.size() == FindLimit) {
        found_.Over = true;
        break;
      }
      found_.Matches.push_back({dropped_ + line, start, length});
    }
    emit findChanged();
  }
  // With nothing held and no focused caret, the view follows the newest line. Otherwise a view
  // already scrolled back moves one row further back, so it keeps showing the same rows. back_ 0
  // stays 0 and still follows.
  if (!held_ && !(hasFocus() && caret_))
    back_ = 0;
  else if (back_ > 0)
    ++back_;
  // Repaints are coalesced: a burst of appends gives one Show once RepaintMs has passed.
  if (!repaint_.isActive()) repaint_.start();
}

void Trace::Cleared() {
  // Advancing dropped_ by every cleared line keeps absolute numbers unique after the clear.
  dropped_ += count_;
  count_ = 0;
  Rebuild();
  added_ = 0;
  caret_.reset();
  anchor_.reset();
  current_.reset();
  emit findChanged();
  emit caretMoved();
  Show();
}

QString Trace::TextBetween(int start, int end) const {
  // Offsets are clamped into the text. From the row holding `start`, rows are joined until `end`
  // is passed. For example, rows "abc" and "defgh" (lengths 4 and 6) with start 5 and end 8 give
  // row 1, begin 4, and mid(1, 3) = "efg".
  start = std::clamp(start, 0, length_);
  end = std::clamp(end, start, length_);
  if (start == end) return {};
  std::size_t row = RowAt(start);
  const int begin = RowStart(row);
  QString text;
  for (; row < RowCount() && begin + static_cast<int>(text.size()) < end; ++row)
    text += RowText(row) + QChar('\n');
  return text.mid(start - begin, end - start);
}

// Rows are found from the nearer end: assistive technology mostly reads near the caret,
// and the caret is mostly near the newest line.
int Trace::RowStart(std::size_t row) const {
  // Walks from the nearer end of lengths_; a row past the end gives length_.
  row = std::min(row, lengths_.size());
  if (row < lengths_.size() / 2) {
    int offset = 0;
    for (std::size_t i = 0; i < row; ++i) offset += lengths_[i];
    return offset;
  }
  int offset = length_;
  for (std::size_t i = lengths_.size(); i > row; --i) offset -= lengths_[i - 1];
  return offset;
}

std::size_t Trace::RowAt(int offset) const {
  if (lengths_.empty()) return 0;
  offset = std::clamp(offset, 0, length_);
  if (offset < length_ / 2) {
    std::size_t row = 0;
    // Stops at the last row, so an offset of length_ maps to the last row.
    for (int begin = 0; row + 1 < lengths_.size() && begin + lengths_[row] <= offset; ++row)
      begin += lengths_[row];
    return row;
  }
  std::size_t row = lengths_.size();
  int begin = length_;
  while (row > 0 && begin > offset) begin -= lengths_[--row];
  return std::min(row, lengths_.size() - 1);
}

void Trace::SetFilter(const TraceFilter& filter) {
  // An equal filter changes nothing and is skipped.
  if (filter == filter_) return;
  filter_ = filter;
  Rebuild();
  emit findChanged();
  emit caretMoved();
  Show();
}

void Trace::SetFilterTexts(QString hidden, QString empty) {
  hiddenText_ = std::move(hidden);
  emptyText_ = std::move(empty);
  update();
}

void Trace::SetShowTimes(bool show) {
  if (show == showTimes_) return;
  showTimes_ = show;
  // Times change row lengths but not which lines are shown, so the caret, anchor and current match
  // are saved and restored around Rebuild, which might drop them.
  const auto caret = caret_;
  const auto anchor = anchor_;
  const auto current = current_;
  Rebuild();
  caret_ = caret;
  anchor_ = anchor;
  current_ = current;
  Show();
}

void Trace::SetFind(const std::string& text, FindOptions options) {
  finder_.emplace(text, options);
  found_ = FindAll(*finder_, RowCount(), Rows());
  for (TraceMatch& match : found_.Matches) match.Line = Absolute(match.Line);
  // The first match from the caret on, or from the top of the view.
  current_.reset();
  // The search starts at the caret line, else at the top visible row, else at 0.
  const std::size_t from = caret_ ? *caret_ : (RowCount() ? Absolute(ViewRows().first) : 0);
  const auto at = std::find_if(found_.Matches.begin(), found_.Matches.end(),
                               [&](const TraceMatch& m) { return m.Line >= from; });
  if (at != found_.Matches.end())
    current_ = *at;
  else if (!found_.Matches.empty())
    current_ = found_.Matches.front();
  // current_ comes from matches built from the current rows, so it has a row.
  if (current_) ShowRow(*RowOfLine(current_->Line));
  emit findChanged();
  update();
}

void Trace::FindAgain(bool forward) {
  if (!finder_) return;
  std::optional<TraceMatch> from = CurrentMatch();
  // FindNext works on row numbers, so the current match is converted back to a row, and the result
  // back to an absolute line.
  const auto next = FindNext(*finder_, RowCount(), Rows(), from, forward);
  current_.reset();
  if (next) {
    current_ = TraceMatch{Absolute(next->Line), next->Start, next->Length};
    ShowRow(next->Line);
  }
  emit findChanged();
  update();
}

std::optional<TraceMatch> Trace::CurrentMatch() const {
  if (!current_) return std::nullopt;
  const auto row = RowOfLine(current_->Line);
  if (!row) return std::nullopt;
  return TraceMatch{*row, current_->Start, current_->Length};
}

void Trace::SetHeld(bool held) {
  held_ = held;
  if (!held_) {
    // Releasing the hold ends any search.
    finder_.reset();
    found_ = {};
    current_.reset();
    update();
  }
}

std::optional<std::size_t> Trace::CaretRow() const {
  if (RowCount() == 0) return std::nullopt;
  if (caret_) return RowOfLine(*caret_);
  // With no caret set, the newest row counts as the caret row.
  return RowCount() - 1;
}

std::pair<std::size_t, std::size_t> Trace::SelectedRows() const {
  const auto caret = CaretRow();
  if (!caret) return {0, 0};
  // An anchor whose line has no row leaves the caret row alone.
  const auto anchor = anchor_ ? RowOfLine(*anchor_) : caret;
  const std::size_t other = anchor ? *anchor : *caret;
  return {std::min(*caret, other), std::max(*caret, other)};
}

void Trace::MoveCaret(std::size_t row, bool extend) {
  if (RowCount() == 0) return;
  row = std::min(row, RowCount() - 1);
  // Extending with no anchor anchors at the caret line, or at the newest row when no caret is set.
  if (extend && !anchor_) anchor_ = caret_ ? *caret_ : Absolute(*CaretRow());
  caret_ = Absolute(row);
  if (!extend) anchor_ = caret_;
  // A line move resets the in-line column used by Left and Right.
  column_ = 0;
  ShowRow(row);
  update();
  emit caretMoved();
  TellCaret(this);
}

void Trace::SelectAll() {
  if (RowCount() == 0) return;
  anchor_ = Absolute(0);
  caret_ = Absolute(RowCount() - 1);
  update();
  emit caretMoved();
}

QString Trace::SelectedText() const {
  if (RowCount() == 0) return {};
  const auto [first, last] = SelectedRows();
  QString text;
  for (std::size_t row = first; row <= last; ++row)
    text += (showTimes_ ? ToQ(RowEntry(row)) : ToQ(ShownTraceLine(lines_[LineOfRow(row)]))) + '\n';
  return text;
}

int Trace::VisibleRows() const {
  // At least one row, even when the widget is shorter than a line.
  return std::max(1, (height() - 2 * Margin) / fontMetrics().lineSpacing());
}

std::pair<std::size_t, std::size_t> Trace::ViewRows() const {
  const std::size_t rows = RowCount();
  // A filter's mark takes the top line.
  const std::size_t visible = static_cast<std::size_t>(VisibleRows()) - (filter_.Active() ? 1 : 0);
  const std::size_t end = rows - std::min(back_, rows);
  return {end > visible ? end - visible : 0, end};
}

std::optional<std::size_t> Trace::RowAtY(int y) const {
  const auto [first, end] = ViewRows();
  const int top = Margin + (filter_.Active() ? fontMetrics().lineSpacing() : 0);
  if (y < top) return std::nullopt;
  // Each line spacing below the top is one row after `first`; points past the last shown row give
  // none.
  const std::size_t row = first + static_cast<std::size_t>((y - top) / fontMetrics().lineSpacing());
  return row < end ? std::optional(row) : std::nullopt;
}

void Trace::ScrollBack(long long rows) {
  const std::size_t visible = static_cast<std::size_t>(VisibleRows());
  // back_ is kept between 0 and the rows beyond one screenful. This count does not subtract the
  // filter's line.
  const std::size_t room = RowCount() > visible ? RowCount() - visible : 0;
  const long long next = static_cast<long long>(back_) + rows;
  back_ = static_cast<std::size_t>(std::clamp<long long>(next, 0, static_cast<long long>(room)));
  update();
}

void Trace::ShowRow(std::size_t row) {
  const auto [first, end] = ViewRows();
  // Scrolls only as far as needed. Row 70 with a view of 76 to 95 scrolls back 6; row 95 scrolls
  // forward 1.
  if (row < first)
    ScrollBack(static_cast<long long>(first - row));
  else if (row >= end)
    ScrollBack(-static_cast<long long>(row - end + 1));
}

void Trace::Show() {
  // Stopping the timer keeps a pending repaint from reporting the same change again.
  repaint_.stop();
  update();
  TellAssistiveTechnology();
}

void Trace::TellAssistiveTechnology() {
  TellTextChanged(this, removed_, added_);
  // New lines are announced only when no caret is set, that is, while the caret follows the newest
  // line.
  if (speakNew_ && added_ > 0 && !caret_) TellCaret(this);
  // The counters start again after each report.
  removed_ = 0;
  added_ = 0;
}

void Trace::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  frame.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

  const QFontMetrics metrics = fontMetrics();
  const int spacing = metrics.lineSpacing();
  painter.setClipRect(rect().adjusted(Margin, Margin, -Margin, -Margin));
  int y = Margin;
  if (filter_.Active()) {
    // The mark says the view is filtered and what it hides, or that it hides everything.
    QRect band(Margin, y, width() - 2 * Margin, spacing);
    painter.fillRect(band, palette().toolTipBase());
    painter.setPen(palette().color(QPalette::ToolTipText));
    // emptyText_ is shown when nothing passes the filter; otherwise "%1" in hiddenText_ becomes
    // the hidden line count.
    const QString mark = RowCount() == 0 && !emptyText_.isEmpty()
                             ? emptyText_
                             : QString(hiddenText_).replace("%1", QString::number(HiddenLines()));
    painter.drawText(band.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, mark);
    y += spacing;
  }
  const auto [first, end] = ViewRows();
  const auto [selFirst, selLast] = SelectedRows();
  // The dotted caret frame shows when a caret is set or the widget has focus.
  const bool showCaret = caret_ || hasFocus();
  const auto caretRow = CaretRow();
  const auto current = CurrentMatch();
  for (std::size_t row = first; row < end; ++row, y += spacing) {
    const QString text = RowText(row);
    const QRect band(Margin, y, width() - 2 * Margin, spacing);
    if (HasSelection() && row >= selFirst && row <= selLast)
      painter.fillRect(band, palette().highlight());
    if (finder_) {
      const std::string shown = ShownTraceLine(lines_[LineOfRow(row)]);
      // Matches are found in the shown text as UTF-8 bytes, converted to UTF-16 columns and
      // shifted past the stamp when times are shown.
      const int prefix = showTimes_ ? static_cast<int>(Stamp(LineOfRow(row)).size()) : 0;
      for (const auto& [start, length] : finder_->InLine(shown)) {
        const int from = prefix + Utf16At(shown, start);
        const int to = prefix + Utf16At(shown, start + length);
        const int x0 = Margin + metrics.horizontalAdvance(text.left(from));
        const int x1 = Margin + metrics.horizontalAdvance(text.left(to));
        // The current match is recognised by its row and byte start.
        const bool isCurrent = current && current->Line == row && current->Start == start;
        // A width of at least 2 pixels keeps a match visible even when it measures narrower.
        painter.fillRect(QRect(x0, y, std::max(2, x1 - x0), spacing),
                         isCurrent ? QColor(255, 150, 50) : QColor(255, 235, 120));
      }
    }
    const bool selected = HasSelection() && row >= selFirst && row <= selLast;
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(Margin, y + metrics.ascent(), text);
    if (showCaret && caretRow && *caretRow == row) {
      painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
      painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
  }
}

void Trace::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const auto row = RowAtY(event->position().toPoint().y());
  // Shift-click extends the selection. pressRow_ is cleared so a following move starts no drag and
  // the release is no click.
  if (event->modifiers() & Qt::ShiftModifier) {
    if (row) MoveCaret(*row, true);
    pressRow_.reset();
    return;
  }
  pressRow_ = row;
  dragged_ = false;
}

void Trace::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!(event->buttons() & Qt::LeftButton) || !pressRow_) return;
  const auto row = RowAtY(event->position().toPoint().y());
  // A drag starts only when the pointer leaves the pressed row. Its first step puts the anchor on
  // the pressed row.
  if (!row || (!dragged_ && *row == *pressRow_)) return;
  if (!dragged_) MoveCaret(*pressRow_, false);
  dragged_ = true;
  MoveCaret(*row, true);
}

// A click that did not drag clears the trace, as it always has; a drag selected lines.
void Trace::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  // A release counts as a click only without a drag and without Shift.
  const bool click = !dragged_ && !(event->modifiers() & Qt::ShiftModifier);
  pressRow_.reset();
  dragged_ = false;
  if (click) emit clicked();
}

void Trace::wheelEvent(QWheelEvent* event) {
  // One wheel notch (120) scrolls 3 rows; turning it away from the operator scrolls back.
  ScrollBack(event->angleDelta().y() / 40);
  event->accept();
}

// The arrows move the caret line (with Shift, the selection); Home and End, with or without
// Ctrl, go to the oldest and the newest line; Left and Right, with Ctrl by word, move the
// caret in its line for assistive technology. The Menu key reaches contextMenuEvent on its
// own; Shift+F10 is its other name.
void Trace::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const auto caret = CaretRow();
  const std::size_t row = caret ? *caret : 0;
  const auto page = static_cast<std::size_t>(VisibleRows());
  switch (event->key()) {
    case Qt::Key_Space:
      // Space does what a click does.
      emit clicked();
      return;
    case Qt::Key_Up:
      MoveCaret(row > 0 ? row - 1 : 0, shift);
      return;
    case Qt::Key_Down:
      MoveCaret(row + 1, shift);
      return;
    case Qt::Key_PageUp:
      MoveCaret(row > page ? row - page : 0, shift);
      return;
    case Qt::Key_PageDown:
      MoveCaret(row + page, shift);
      return;
    case Qt::Key_Home:
      MoveCaret(0, shift);
      return;
    case Qt::Key_End:
      MoveCaret(RowCount() ? RowCount() - 1 : 0, shift);
      // At the newest line the caret follows new lines again.
      if (!shift && RowCount()) {
        // Clearing the caret and anchor lets the view follow new lines again.
        caret_.reset();
        anchor_.reset();
        back_ = 0;
        update();
      }
      return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      if (!caret) return;
      const QString text = RowText(row);
      // column_ is clamped because the row's text may have changed length, for example when times
      // are switched.
      int column = std::clamp(column_, 0, static_cast<int>(text.size()));
      const bool right = event->key() == Qt::Key_Right;
      if (event->modifiers() & Qt::ControlModifier) {
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
        words.setPosition(column);
        const qsizetype next = right ? words.toNextBoundary() : words.toPreviousBoundary();
        // The boundary finder gives -1 when there is no boundary; the column then goes to the
        // row's end or start.
        column = next < 0 ? (right ? static_cast<int>(text.size()) : 0) : static_cast<int>(next);
      } else {
        column = std::clamp(column + (right ? 1 : -1), 0, static_cast<int>(text.size()));
      }
      // Moving in a line pins the caret to that row, so it stops following the newest line.
      if (!caret_) caret_ = anchor_ = Absolute(row);
      column_ = column;
      TellCaret(this);
      return;
    }
    case Qt::Key_F10:
      // F10 with other modifiers, or none, goes to the default handling.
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
  // A menu opened from the keyboard appears at the widget's centre.
  const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : mapToGlobal(rect().center());
  QMenu menu(this);
  // The menu offers the widget's own actions.
  menu.addActions(actions());
  // The first command is highlighted, so the keyboard starts on it and a screen reader says
  // where the operator is.
  for (QAction* action : menu.actions())
    if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
      menu.setActiveAction(action);
      break;
    }
  menu.exec(at);
  event->accept();
}

void Trace::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Repaints so the caret frame appears with the focus.
  update();
}

void Trace::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Repaints so the caret frame goes with the focus.
  update();
}

QRect Trace::CharacterRect(int offset) const {
  if (RowCount() == 0) return {};
  const std::size_t row = RowAt(offset);
  const auto [first, end] = ViewRows();
  // Offsets in rows outside the view have no rectangle.
  if (row < first || row >= end) return {};
  const QString text = RowText(row);
  const int column = std::clamp(offset - RowStart(row), 0, static_cast<int>(text.size()));
  const QFontMetrics metrics = fontMetrics();
  // The filter's line, when shown, pushes every row down by one line spacing.
  const int top = Margin + (filter_.Active() ? metrics.lineSpacing() : 0) +
                  static_cast<int>(row - first) * metrics.lineSpacing();
  const int x = Margin + metrics.horizontalAdvance(text.left(column));
  // At the line break after the last character, the average character width is used.
  const int w = column < text.size() ? metrics.horizontalAdvance(text.at(column))
                                     : metrics.averageCharWidth();
  return {x, top, std::max(1, w), metrics.lineSpacing()};
}

int Trace::OffsetAt(QPoint point) const {
  const auto row = RowAtY(point.y());
  // -1 means the point is on no row.
  if (!row) return -1;
  const QString text = RowText(*row);
  const QFontMetrics metrics = fontMetrics();
  int column = 0;
  // Counts the characters whose right edge lies at or left of the point.
  while (column < text.size() &&
         Margin + metrics.horizontalAdvance(text.left(column + 1)) <= point.x())
    ++column;
  return RowStart(*row) + column;
}

}  // namespace telvane
