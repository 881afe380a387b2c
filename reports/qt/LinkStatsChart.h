#pragma once
// The picture of the link figures: for each judge a bar of the replies lost (upper panel) and
// a bar of the median response time (lower panel), each panel scaled to its largest value.
// The worst units' bars are drawn in red and their judge numbers marked with "!". Drawn with
// QPainter; its accessible description says in words what the bars show.
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "reports/LinkStatsTable.h"

class QPainter;

namespace telvane {

class LinkStatsChart : public QWidget {
  Q_OBJECT

 public:
  explicit LinkStatsChart(QWidget* parent = nullptr);

  void SetRows(std::vector<LinkStatsRow> rows);
  // The panels' titles, and the words that say in the description which judge a figure is
  // of and which units are the worst.
  struct Texts {
    QString loss;
    QString median;
    QString judge;
    QString mostLost;
    QString slowest;
  };
  void SetTexts(Texts texts);
  QSize sizeHint() const override { return {520, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // One panel: the value of each row (none drawn where a row has none), its title and unit.
  void DrawPanel(QPainter& painter, QRect area, const QString& title,
                 const std::vector<std::optional<double>>& values, const std::vector<bool>& worst,
                 const QString& unit);
  void Describe();

  std::vector<LinkStatsRow> rows_;
  Texts texts_;
};

}  // namespace telvane
