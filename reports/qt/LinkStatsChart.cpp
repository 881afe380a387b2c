/*
 * Draws the per-judge link figures as two bar panels and keeps a spoken description of them in
 * step. SetRows and SetTexts store their input, rebuild the accessible description through
 * Describe and schedule a repaint. paintEvent then splits the rows into one value list and one
 * worst-flag list per panel, and has DrawPanel draw lost replies in the upper half and median
 * response time in the lower half. DrawPanel reads rows_ by position for the judge numbers, so
 * each value list lines up with the rows it came from.
 */
#include "reports/qt/LinkStatsChart.h"

#include <QPainter>
#include <algorithm>

namespace telvane {

namespace {

const QColor BarColour(70, 110, 170);
const QColor WorstColour(200, 30, 30);
constexpr int Margin = 8;
constexpr int TitleHeight = 18;
constexpr int AxisHeight = 16;

// A missing figure reads as "-" both above a bar and in the description; a present one is the
// OneDecimal text followed by the unit.
QString Value(std::optional<double> value, const QString& unit) {
  return value ? QString::fromStdString(OneDecimal(value)) + unit : QStringLiteral("-");
}

}  // namespace

LinkStatsChart::LinkStatsChart(QWidget* parent) : QWidget(parent) {
  setObjectName("LinkStatsChart");
  // Small enough that the statistics window keeps to a screen at twice the scale.
  setMinimumSize(320, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Reached by Tab, so a screen reader reads its description in turn.
  setFocusPolicy(Qt::StrongFocus);
}

void LinkStatsChart::SetRows(std::vector<LinkStatsRow> rows) {
  rows_ = std::move(rows);
  // Either setter may come first: each rebuilds the description from the current rows and texts,
  // so the second call completes it.
  Describe();
  update();
}

void LinkStatsChart::SetTexts(Texts texts) {
  texts_ = std::move(texts);
  setAccessibleName(texts_.loss + ", " + texts_.median);
  Describe();
  update();
}

void LinkStatsChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  std::vector<std::optional<double>> loss, median;
  std::vector<bool> mostLost, slowest;
  for (const auto& row : rows_) {
    loss.push_back(row.LostPercent);
    median.push_back(row.RttMedianMs);
    mostLost.push_back(row.MostLost);
    slowest.push_back(row.Slowest);
  }
  // The lower panel takes the odd pixel: at a height of 261 the upper panel gets 130 and the lower
  // 131.
  const int half = height() / 2;
  DrawPanel(painter, QRect(0, 0, width(), half), texts_.loss, loss, mostLost, "%");
  DrawPanel(painter, QRect(0, half, width(), height() - half), texts_.median, median, slowest,
            " ms");
  // A picture has no caret: the focus is drawn as a frame round it.
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void LinkStatsChart::DrawPanel(QPainter& painter, QRect area, const QString& title,
                               const std::vector<std::optional<double>>& values,
                               const std::vector<bool>& worst, const QString& unit) {
  painter.setPen(palette().color(QPalette::Text));
  const QRect titleBox(area.left() + Margin, area.top() + 2, area.width() - 2 * Margin,
                       TitleHeight);
  painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
  // The plot starts one title height below the title box and leaves 60 pixels of the area for the
  // title, value labels, axis numbers and margin; a 130-pixel panel gets a 70-pixel plot.
  const QRect plot(area.left() + Margin, titleBox.bottom() + TitleHeight, area.width() - 2 * Margin,
                   area.height() - 2 * TitleHeight - AxisHeight - Margin);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  // With no rows, or an area too short to plot in, only the title and the baseline are drawn.
  if (values.empty() || plot.height() <= 0) return;
  double top = 0.0;
  // Absent values count as zero; when every value is absent or zero, top stays 0 and no bar is
  // drawn, only the labels.
  for (const auto& value : values) top = std::max(top, value.value_or(0.0));
  // Each row gets an equal slot and its bar 3/5 of it, at least 4 pixels: a 504-pixel plot with 3
  // rows gives slots of 168 and bars of 100, centred 34 pixels in.
  const int slot = plot.width() / static_cast<int>(values.size());
  const int barWidth = std::max(4, slot * 3 / 5);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int left = plot.left() + static_cast<int>(i) * slot;
    const QRect axisBox(left, plot.bottom() + 2, slot, AxisHeight);
    QString judge = QString::number(rows_[i].Judge);
    if (worst[i]) judge += " !";
    QFont font = painter.font();
    font.setBold(worst[i]);
    painter.setFont(font);
    // This pen also draws the value label later in the same pass, so a worst row's figure is red
    // as well as its judge number.
    painter.setPen(worst[i] ? WorstColour : palette().color(QPalette::Text));
    painter.drawText(axisBox, Qt::AlignHCenter | Qt::AlignTop, judge);
    const QString label = Value(values[i], unit);
    // Bars scale to the plot height less one title height, leaving room for the label above the
    // tallest bar: with a 70-pixel plot and values 2 and 5, the bars are 20 and 52 pixels high.
    const int barHeight = values[i] && top > 0.0
                              ? static_cast<int>(*values[i] / top * (plot.height() - TitleHeight))
                              : 0;
    const QRect bar(left + (slot - barWidth) / 2, plot.bottom() - barHeight, barWidth, barHeight);
    if (barHeight > 0) painter.fillRect(bar, worst[i] ? WorstColour : BarColour);
    painter.drawText(QRect(left, bar.top() - TitleHeight, slot, TitleHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, label);
    // The bold of a worst row is cleared so the next row and the other panel start at normal
    // weight.
    font.setBold(false);
    painter.setFont(font);
  }
}

// What the bars show, for assistive technology: one sentence part per judge.
void LinkStatsChart::Describe() {
  QString text;
  for (const auto& row : rows_) {
    // Judges are joined with "; ", each part giving the judge number, both figures and whichever
    // worst flags apply.
    if (!text.isEmpty()) text += "; ";
    text += texts_.judge + " " + QString::number(row.Judge) + ": " + texts_.loss + " " +
            Value(row.LostPercent, "%") + ", " + texts_.median + " " +
            Value(row.RttMedianMs, " ms");
    if (row.MostLost) text += ", " + texts_.mostLost;
    if (row.Slowest) text += ", " + texts_.slowest;
  }
  if (accessibleDescription() != text) setAccessibleDescription(text);
}

}  // namespace telvane
