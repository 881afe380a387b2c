/*
 * Gives assistive technology a read-only, multi-line text view of a Trace. A factory maps each
 * Trace widget to an accessible object whose text interface answers from the Trace's own row
 * offsets (RowStart, RowAt, TextBetween, RowText) instead of one built string. Selection, cursor
 * and scroll requests become whole-row MoveCaret calls on the Trace. TellTextChanged and TellCaret
 * send removal, insertion and caret events to the accessibility layer, only while it is active.
 * The factory serves only interfaces requested after InstallTraceAccessible has run.
 */
#include "console/qt/TraceAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include "console/qt/Trace.h"

namespace telvane {

namespace {

class TraceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TraceAccessible(Trace* trace) : QAccessibleWidget(trace, QAccessible::EditableText) {}

  // Only the text interface is served here; every other interface type gets the widget's default.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  // The selected lines, whole, as one selection.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is at most one selection, index 0; without a selection both ends stay 0.
    if (index != 0 || !View()->HasSelection()) return;
    // The end is the start of the row after the last, so the last row's line break is included:
    // rows 2 to 3 span RowStart(2) to RowStart(4).
    const auto [first, last] = View()->SelectedRows();
    *start = View()->RowStart(first);
    *end = View()->RowStart(last + 1);
  }
  int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Collapses the selection onto the caret's row; an empty trace has no caret row and nothing
  // happens.
  void removeSelection(int) override {
    if (auto row = View()->CaretRow()) View()->MoveCaret(*row, false);
  }
  // Offsets widen to whole rows: the anchor goes to start's row, the caret to the row of the last
  // character in the range. Using end - 1 keeps a range ending just after a line break from taking
  // the next row; with a first row of 10 characters, 0 to 10 selects row 0 only.
  void setSelection(int, int start, int end) override {
    Trace* view = View();
    view->MoveCaret(view->RowAt(start), false);
    view->MoveCaret(view->RowAt(std::max(start, end - 1)), true);
  }
  // While the caret follows the newest line it stands at the end of the text, after the
  // last line break, where insertions do not reach the reader; with "Speak new trace lines"
  // it stands at the start of the newest line and moves to each new one.
  int cursorPosition() const override {
    // An empty trace has no caret row, so the position is 0.
    const auto row = View()->CaretRow();
    if (!row) return 0;
    if (View()->Following() && !View()->SpeakNewLines()) return View()->Length();
    // The stored column may exceed this row's text after the caret moved from a longer row; column
    // 30 on a 12-character row gives RowStart + 12.
    const int length = static_cast<int>(View()->RowText(*row).size());
    return View()->RowStart(*row) + std::clamp(View()->CaretColumn(), 0, length);
  }
  void setCursorPosition(int position) override {
    Trace* view = View();
    const std::size_t row = view->RowAt(position);
    view->MoveCaret(row, false);
    // The column is kept relative to the row, so cursorPosition gives the same position back.
    view->SetCaretColumn(position - view->RowStart(row));
  }
  QString text(int start, int end) const override { return View()->TextBetween(start, end); }
  int characterCount() const override { return View()->Length(); }
  // The Trace answers in widget coordinates; they are mapped to the screen, and a null rect stays
  // null.
  QRect characterRect(int offset) const override {
    const QRect local = View()->CharacterRect(offset);
    return local.isNull() ? QRect() : QRect(View()->mapToGlobal(local.topLeft()), local.size());
  }
  // The point arrives in screen coordinates and is mapped into the widget first.
  int offsetAtPoint(const QPoint& point) const override {
    return View()->OffsetAt(View()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int) override {
    View()->MoveCaret(View()->RowAt(start), false);
  }
  // The trace has no attributes; the run without them is the offset's whole row. An empty
  // run made Orca drop the last character of every line it read: it speaks what the runs of
  // a line cover.
  QString attributes(int offset, int* start, int* end) const override {
    const Trace* view = View();
    // For an empty trace or an offset outside the text, an empty run at the clamped offset is
    // returned.
    if (view->RowCount() == 0 || offset < 0 || offset >= view->Length()) {
      *start = *end = std::clamp(offset, 0, view->Length());
      return {};
    }
    const std::size_t row = view->RowAt(offset);
    *start = view->RowStart(row);
    *end = view->RowStart(row + 1);
    return {};
  }

  // A line is its row, a word or character is found within the row: the whole trace is
  // never made into one string for a question about one place in it.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    return Around(offset, type, 0, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    return Around(offset, type, -1, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    return Around(offset, type, 1, start, end);
  }

 private:
  Trace* View() const { return static_cast<Trace*>(widget()); }

  // Step 0 gives the unit at the offset, -1 the one before, 1 the one after; when there is none,
  // start and end stay -1 with empty text.
  QString Around(int offset, QAccessible::TextBoundaryType type, int step, int* start,
                 int* end) const {
    *start = *end = -1;
    const Trace* view = View();
    if (view->RowCount() == 0 || offset < 0 || offset > view->Length()) return {};
    // The end of the text is answered as its last character, so a question at the end reaches the
    // newest line.
    if (offset == view->Length() && offset > 0) offset -= 1;
    std::size_t row = view->RowAt(offset);
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
        type == QAccessible::NoBoundary) {
      if (type == QAccessible::NoBoundary) {
        *start = 0;
        *end = view->Length();
        return view->TextBetween(0, *end);
      }
      // No line lies before the first row or after the last, and the unsigned row must not step
      // past either.
      if (step < 0 && row == 0) return {};
      if (step > 0 && row + 1 >= view->RowCount()) return {};
      row = static_cast<std::size_t>(static_cast<long long>(row) + step);
      *start = view->RowStart(row);
      *end = view->RowStart(row + 1);
      return view->TextBetween(*start, *end);
    }
    // Characters, words and sentences within the row's text and its line break.
    const int rowStart = view->RowStart(row);
    // The line break is added so offsets within the row match those of TextBetween, where each row
    // ends with one.
    const QString text = view->RowText(row) + QChar('\n');
    const int column = offset - rowStart;
    const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                          : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(column);
    // From is the boundary at or before the column, to the next one; for words in "ab cd\n" at
    // column 4 this gives 3 to 5.
    qsizetype from = finder.isAtBoundary() ? column : finder.toPreviousBoundary();
    finder.setPosition(column);
    qsizetype to = finder.toNextBoundary();
    // The unit found is stepped back once; at the row's start there is none, as the search never
    // crosses into another row.
    if (step < 0) {
      if (from <= 0) return {};
      to = from;
      finder.setPosition(from);
      from = finder.toPreviousBoundary();
    } else if (step > 0) {
      // A unit after the row's line break would lie in the next row, so none is given.
      if (to < 0 || to >= text.size()) return {};
      from = to;
      finder.setPosition(to);
      to = finder.toNextBoundary();
    }
    // toPreviousBoundary and toNextBoundary return -1 when no boundary is left.
    if (from < 0 || to < 0) return {};
    *start = rowStart + static_cast<int>(from);
    *end = rowStart + static_cast<int>(to);
    return text.mid(from, to - from);
  }
};

// Objects other than a Trace get nullptr, leaving them to other factories.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* trace = qobject_cast<Trace*>(object);
  return trace ? new TraceAccessible(trace) : nullptr;
}

}  // namespace

void InstallTraceAccessible() {
  // The static's initializer installs the factory once, however often this is called.
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

void TellTextChanged(Trace* trace, int removed, std::size_t added) {
  if (!QAccessible::isActive()) return;
  if (removed > 0) {
    // Lines leave from the top, so removal is reported at offset 0 with a text of `removed`
    // characters.
    QAccessibleTextRemoveEvent event(trace, 0, QString(removed, QChar(' ')));
    QAccessible::updateAccessibility(&event);
  }
  if (added > 0) {
    const std::size_t rows = trace->RowCount();
    // The added rows are the last ones; min keeps first at 0 when more were added than are shown,
    // as 5 added with 3 rows gives 0.
    const std::size_t first = rows - std::min(added, rows);
    const int start = trace->RowStart(first);
    QAccessibleTextInsertEvent event(trace, start, trace->TextBetween(start, trace->Length()));
    QAccessible::updateAccessibility(&event);
  }
}

void TellCaret(Trace* trace) {
  if (!QAccessible::isActive()) return;
  // The position comes from the text interface; without one no event is sent.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(trace);
  if (!accessible || !accessible->textInterface()) return;
  QAccessibleTextCursorEvent event(trace, accessible->textInterface()->cursorPosition());
  QAccessible::updateAccessibility(&event);
}

}  // namespace telvane
