#pragma once
// The trace `mmo1`: a view of the window model's trace lines, not a copy of them. It paints
// only the lines that fit, newest at the bottom (from the top while they all fit), cut at its
// right edge, without scroll bars; the wheel and the arrow and page keys look further back
// until the next line comes. Lines appended in a burst are painted together, at most every
// RepaintMs, and only the trace is repainted: appending costs the line's own insertion in the
// model and nothing more, whatever the length of the trace, so a tick is never held up by it.
// Assistive technology reads the whole trace as read-only text; it is told of new lines in the
// same bursts.
// A click, or Space while it has the focus, asks for it to be cleared. Its actions (added by
// the window) form its context menu: right click, the Menu key or Shift+F10.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <string>

namespace telvane {

class Trace : public QWidget {
  Q_OBJECT

 public:
  static constexpr int RepaintMs = 40;

  // `lines` must outlive the view.
  explicit Trace(const std::deque<std::string>& lines, QWidget* parent = nullptr);

  // A line was appended to the lines shown; a line may have left the top with it.
  void Appended();
  // The lines were cleared.
  void Cleared();

  // A part of the text assistive technology reads, all lines each ended by a line break, by
  // character positions (UTF-16); found from the newest line back.
  QString TextBetween(int start, int end) const;
  int Length() const { return length_; }
  // The line of the view's line numbering `index` (0: the oldest kept).
  QString Line(std::size_t index) const;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int VisibleLines() const;
  void ScrollBack(int lines);
  void Show();

  void TellAssistiveTechnology();

  const std::deque<std::string>& lines_;
  // Lines between the newest and the bottom of the view, while the operator looks back.
  std::size_t back_ = 0;
  // For assistive technology, which counts in UTF-16 characters: each line's length with its
  // line break, their sum, and what changed since it was last told: characters gone from the
  // top, lines added at the bottom.
  std::deque<int> lengths_;
  int length_ = 0;
  int removed_ = 0;
  std::size_t added_ = 0;
  QTimer repaint_;
};

}  // namespace telvane
