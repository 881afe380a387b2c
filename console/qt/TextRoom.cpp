// Room for translated texts. The window keeps its English design; a longer translation grows
// its control into the free space around it, and wraps only where its row has no more room.
#include <QLabel>
#include <QToolBar>
#include <algorithm>

#include "console/qt/Main.h"

namespace telvane {

namespace {

// The lefts of boxes of the given widths in one row: each at its designed left unless it would
// run into the next one; then it moves left as far as the one before allows, and what still
// collides moves right.
std::vector<int> RowLefts(const std::vector<int>& designLefts, const std::vector<int>& widths,
                          int gap, int minLeft) {
  std::vector<int> lefts = designLefts;
  for (std::size_t i = lefts.size() - 1; i-- > 0;)
    lefts[i] = std::min(lefts[i], lefts[i + 1] - gap - widths[i]);
  lefts[0] = std::max(lefts[0], minLeft);
  for (std::size_t i = 1; i < lefts.size(); ++i)
    lefts[i] = std::max(lefts[i], lefts[i - 1] + widths[i - 1] + gap);
  return lefts;
}

}  // namespace

void TfrmMain::FitTexts() {
  for (const Fitted& fitted : fitted_) FitLabel(fitted);
  for (const Row& row : rows_) FitRow(row);
  PlaceStretching();
}

void TfrmMain::FitLabel(const Fitted& fitted) {
  QLabel* label = fitted.label;
  label->setWordWrap(false);
  const QSize line = label->sizeHint();
  const int room = fitted.maxRight - fitted.minLeft;
  int width = line.width();
  int left = fitted.anchor == Anchor::Right    ? fitted.point.x() - width
             : fitted.anchor == Anchor::Centre ? fitted.point.x() - width / 2
                                               : fitted.point.x();
  left = std::clamp(left, fitted.minLeft, std::max(fitted.minLeft, fitted.maxRight - width));
  int top = fitted.point.y();
  int height = line.height();
  if (width > room) {
    label->setWordWrap(true);
    width = room;
    left = fitted.minLeft;
    height = label->heightForWidth(width);
    top -= (height - line.height()) / 2;
  }
  label->setGeometry(left, top, width, height);
}

void TfrmMain::FitRow(const Row& row) {
  std::vector<int> designLefts;
  std::vector<int> widths;
  for (const auto& [widget, design] : row.items) {
    designLefts.push_back(design.left());
    widths.push_back(std::max(design.width(), widget->sizeHint().width()));
  }
  // The last item ends within the room; the others make way to the left of it.
  const int overflow = std::max(0, designLefts.back() + widths.back() - row.maxRight);
  designLefts.back() -= overflow;
  const std::vector<int> lefts = RowLefts(designLefts, widths, row.gap, row.minLeft);
  for (std::size_t i = 0; i < row.items.size(); ++i) {
    const auto& [widget, design] = row.items[i];
    const int height = design.height() > 0 ? design.height() : widget->sizeHint().height();
    widget->setGeometry(lefts[i], design.top(), widths[i], height);
  }
}

}  // namespace telvane
