#pragma once
// The trace `mmo1`: a view of the window model's trace lines, not a copy of them. It paints
// only the lines that fit, newest at the bottom (from the top while they all fit), cut at its
// right edge, without scroll bars. Lines are drawn as the session log writes them (control
// characters as "<SOH>", ...), with the log's time in front when the operator asks for it.
// Appending costs the line's own insertion and nothing that grows with the trace; lines
// appended in a burst are painted together, at most every RepaintMs.
//
// A filter (TraceFilter) narrows what is shown without dropping anything from the model;
// found text is highlighted; a caret line moves with the arrow keys and is what the byte view
// shows; Shift with the arrows, Shift+click, a drag or Ctrl+A select lines. New lines bring
// the view back to the newest, unless the operator holds it: the find bar is open, or the
// caret was moved away from the newest line while the trace has the focus.
// Assistive technology reads what is shown as read-only text, with the caret and selection.
// A click (without a drag), or Space, asks for it to be cleared. Its actions (added by the
// window) form its context menu: right click, the Menu key or Shift+F10.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <optional>
#include <string>

#include "console/TraceFind.h"
#include "console/TraceLineKind.h"
#include "record/LogFormat.h"

namespace telvane {

class Trace : public QWidget {
  Q_OBJECT

 public:
  static constexpr int RepaintMs = 40;

  // `lines`, their `times` and the `frames` they stand for (index for index) must outlive the
  // view.
  Trace(const std::deque<std::string>& lines, const std::deque<LocalTime>& times,
        const std::deque<std::string>& frames, QWidget* parent = nullptr);

  // A line was appended to the lines shown; a line may have left the top with it.
  void Appended();
  // The lines were cleared.
  void Cleared();

  // The rows shown: every line, or those the filter lets through.
  std::size_t RowCount() const;
  // The model's line of a row.
  std::size_t LineOfRow(std::size_t row) const;
  // A row as drawn: the time when times are shown, the line as the log writes it.
  QString RowText(std::size_t row) const;
  // A row in the log's form, with its date and time (copy and save with times).
  std::string RowEntry(std::size_t row) const;

  // All rows as one text, each ended by a line break, by character positions (UTF-16).
  QString TextBetween(int start, int end) const;
  int Length() const { return length_; }
  int RowStart(std::size_t row) const;
  std::size_t RowAt(int offset) const;

  void SetFilter(const TraceFilter& filter);
  const TraceFilter& Filter() const { return filter_; }
  std::size_t HiddenLines() const { return lines_.size() - RowCount(); }
  // The texts of the mark a filter puts on the view, "%1" being the hidden lines.
  void SetFilterTexts(QString hidden, QString empty);

  void SetShowTimes(bool show);

  // Find: every match of `text` highlighted, the current one made visible.
  void SetFind(const std::string& text, FindOptions options);
  void FindAgain(bool forward);
  const FindResult& Found() const { return found_; }
  // The find bar's count, from the patterns "%1 of %2" and "over %1".
  std::string CountText(std::string_view of, std::string_view over) const {
    return MatchCountText(found_, current_, of, over);
  }
  // The current match with its line as a row; none when there is none.
  std::optional<TraceMatch> CurrentMatch() const;
  // The view stays where the operator put it while set (the find bar is open).
  void SetHeld(bool held);
  // Assistive technology's caret follows new lines, so they are read, while set.
  void SetSpeakNewLines(bool on) { speakNew_ = on; }
  bool SpeakNewLines() const { return speakNew_; }
  // The caret is on the newest line and goes with it (the operator has not moved it).
  bool Following() const { return !caret_; }

  // The caret's row (none while the trace is empty) and the selected rows, first to last.
  std::optional<std::size_t> CaretRow() const;
  std::pair<std::size_t, std::size_t> SelectedRows() const;
  bool HasSelection() const { return anchor_ != caret_; }
  void MoveCaret(std::size_t row, bool extend);
  int CaretColumn() const { return column_; }
  void SetCaretColumn(int column) { column_ = column; }
  void SelectAll();
  // The selected rows as text (the log's form with times when times are shown).
  QString SelectedText() const;

  // Where a character is drawn and which is drawn at a point (widget coordinates).
  QRect CharacterRect(int offset) const;
  int OffsetAt(QPoint point) const;

 signals:
  void clicked();
  void caretMoved();
  void findChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int VisibleRows() const;
  // The first row painted and the row after the last.
  std::pair<std::size_t, std::size_t> ViewRows() const;
  std::optional<std::size_t> RowAtY(int y) const;
  void ScrollBack(long long rows);
  void ShowRow(std::size_t row);
  void Show();
  void Rebuild();
  std::optional<std::size_t> RowOfLine(std::size_t absolute) const;
  std::size_t Absolute(std::size_t row) const { return dropped_ + LineOfRow(row); }
  QString Stamp(std::size_t line) const;
  int RowLength(std::size_t row) const;
  LineSource Rows() const;
  void TellAssistiveTechnology();

  const std::deque<std::string>& lines_;
  const std::deque<LocalTime>& times_;
  const std::deque<std::string>& frames_;
  // Lines that left the top since the view was made: a line's number for good is
  // dropped_ + its index, which the filter, the caret and the matches keep.
  std::size_t dropped_ = 0;
  std::size_t count_ = 0;
  TraceFilter filter_;
  std::deque<std::size_t> shown_;
  QString hiddenText_ = "%1";
  QString emptyText_;
  bool showTimes_ = false;
  // Rows between the newest and the bottom of the view, while the operator looks back.
  std::size_t back_ = 0;
  bool held_ = false;
  bool speakNew_ = false;
  // The caret and the selection's other end as line numbers for good; none: the newest line,
  // following it.
  std::optional<std::size_t> caret_;
  std::optional<std::size_t> anchor_;
  int column_ = 0;
  std::optional<std::size_t> pressRow_;
  bool dragged_ = false;
  std::optional<TraceFinder> finder_;
  FindResult found_;
  std::optional<TraceMatch> current_;
  // For assistive technology, which counts in UTF-16 characters: each row's length with its
  // line break, their sum, and what changed since it was last told.
  std::deque<int> lengths_;
  int length_ = 0;
  int removed_ = 0;
  std::size_t added_ = 0;
  QTimer repaint_;
};

}  // namespace telvane
