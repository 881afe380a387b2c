#include "console/qt/LinkStatsWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSaveFile>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "common/qt/QtString.h"
#include "reports/qt/LinkStatsChart.h"

namespace telvane {

namespace {

// The columns, by the caption key of their heading; the CSV report has the same order.
constexpr std::array<const char*, 13> Columns = {
    "Label13",      "colSerial", "colBattery", "Label2",  "Label3",      "colLost", "colRttMin",
    "colRttMedian", "colRttP95", "colRttMax",  "colLate", "colBadCheck", "colNote"};
constexpr int NoteColumn = 12;
constexpr int RefreshDelayMs = 250;
const QColor WorstColour(200, 30, 30);

// A long heading on as many lines as it takes, each of fewer than LongHeading characters where
// its words allow, so that a column is not much wider than its figures in any language. The
// English headings are all shorter and stay on one line.
constexpr int LongHeading = 12;
QString Wrapped(const QString& heading) {
  if (heading.size() < LongHeading) return heading;
  QString wrapped, line;
  for (const QString& word : heading.split(' ', Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && line.size() + 1 + word.size() >= LongHeading) {
      wrapped += line + '\n';
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + word;
  }
  return wrapped + line;
}

}  // namespace

LinkStatsWindow::LinkStatsWindow(MainModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName("frmLinkStats");
  setModal(false);
  state_ = new QLabel(this);
  state_->setObjectName("lblStatsState");
  table_ = new QTableWidget(0, static_cast<int>(Columns.size()), this);
  table_->setObjectName("tblLinkStats");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  // Tab leaves the table for the chart and the buttons; the arrow keys move between cells.
  table_->setTabKeyNavigation(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The columns follow their contents as the view lays them out: the window follows them.
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FitTable(); });
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  line_ = new QLabel(this);
  line_->setObjectName("lblLineFigures");
  // Selectable with the mouse; Tab passes it by, and the table's description says it.
  line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  chart_ = new LinkStatsChart(this);
  export_ = new QPushButton(this);
  export_->setObjectName("btnExportCsv");
  close_ = new QPushButton(this);
  close_->setObjectName("btnCloseStats");
  connect(export_, &QPushButton::clicked, this, [this] { ChooseExportFile(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(export_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(state_);
  layout->addWidget(table_);
  layout->addWidget(line_);
  layout->addWidget(chart_, 1);
  layout->addLayout(buttons);
  // From the table through the chart to the buttons, and round again.
  setTabOrder(table_, chart_);
  setTabOrder(chart_, export_);
  setTabOrder(export_, close_);
  // Within the screen, however large the scale factor makes the window.
  const QSize room = screen()->availableGeometry().size();
  resize(std::min(900, room.width()), std::min(700, room.height()));
  RetranslateUi();
}

QString LinkStatsWindow::Text(const char* key) const { return ToQ(model_.siLangRT1.Text(key)); }

void LinkStatsWindow::RetranslateUi() {
  setWindowTitle(Text("frmLinkStats"));
  QStringList headings;
  for (const char* key : Columns) headings << Wrapped(Text(key));
  table_->setHorizontalHeaderLabels(headings);
  table_->setAccessibleName(Text("frmLinkStats"));
  chart_->SetTexts({Text("lblChartLoss"), Text("lblChartMedian"), Text("Label13"),
                    Text("lblMostLost"), Text("lblSlowest")});
  export_->setText(Text("btnExportCsv"));
  close_->setText(Text("btnCloseStats"));
  Refresh();
}

void LinkStatsWindow::FiguresChanged() {
  if (!isVisible() || refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(RefreshDelayMs, this, [this] {
    refreshPending_ = false;
    Refresh();
  });
}

void LinkStatsWindow::Refresh() {
  switch (model_.LinkPhase()) {
    case LinkStats::Phase::NoTest:
      state_->setText(Text("lblStatsNone"));
      break;
    case LinkStats::Phase::Running:
    case LinkStats::Phase::Grace:
      state_->setText(Text("lblStatsRunning"));
      break;
    case LinkStats::Phase::Done:
      state_->setText(Text("lblStatsDone"));
      break;
  }
  if (state_->accessibleName() != state_->text()) state_->setAccessibleName(state_->text());

  const std::vector<LinkStatsRow> rows = model_.LinkRows();
  if (table_->rowCount() != static_cast<int>(rows.size()))
    table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const LinkStatsRow& row = rows[static_cast<std::size_t>(r)];
    QString note;
    if (row.NotFound) note = Text("Check.NotFound");
    if (row.MostLost) note = Text("lblMostLost");
    if (row.Slowest) note += (note.isEmpty() ? "" : ", ") + Text("lblSlowest");
    const std::array<QString, Columns.size()> cells = {
        QString::number(row.Judge),
        ToQ(row.Serial),
        row.Battery ? QString::number(*row.Battery) : QString(),
        QString::number(row.Sent),
        QString::number(row.Replies),
        ToQ(OneDecimal(row.LostPercent)),
        ToQ(OneDecimal(row.RttMinMs)),
        ToQ(OneDecimal(row.RttMedianMs)),
        ToQ(OneDecimal(row.RttP95Ms)),
        ToQ(OneDecimal(row.RttMaxMs)),
        QString::number(row.Late),
        QString::number(row.BadCheck),
        note};
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
      ShowCell(r, c, cells[static_cast<std::size_t>(c)], !note.isEmpty());
  }

  const LineFigures line = model_.LinkLine();
  const std::string adapter = model_.LinkAdapterNote();
  const QString lineText = Text("lblLineDropped") + ": " + QString::number(line.AddressDropped) +
                           "\n" + Text("lblLineTimedOut") + ": " + QString::number(line.TimedOut) +
                           "\n" + Text("lblLineNoise") + ": " + QString::number(line.NoiseBytes) +
                           (adapter.empty() ? QString() : "\n" + QString::fromStdString(adapter));
  if (line_->text() != lineText) {
    line_->setText(lineText);
    line_->setAccessibleName(lineText);
    table_->setAccessibleDescription(lineText);
  }
  chart_->SetRows(rows);
  FitTable();
}

// All eleven judges and every column in view without scrolling: the window grows to the
// table rather than cutting a column or hiding a row.
void LinkStatsWindow::FitTable() {
  QHeaderView* header = table_->horizontalHeader();
  const int frame = 2 * table_->frameWidth();
  table_->setFixedHeight(header->sizeHint().height() +
                         MaxUnits * table_->verticalHeader()->defaultSectionSize() + frame);
  table_->setMinimumWidth(header->length() + frame);
}

// Only what changed is touched: every change of a cell is an event for assistive technology,
// and the figures change with every reply while a test runs.
void LinkStatsWindow::ShowCell(int row, int column, const QString& text, bool worst) {
  QTableWidgetItem* item = table_->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    item->setTextAlignment(column == 1 || column == NoteColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                               : Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, column, item);
  }
  if (item->text() != text) item->setText(text);
  if (item->font().bold() == worst) return;
  QFont font = item->font();
  font.setBold(worst);
  item->setFont(font);
  item->setForeground(worst ? QBrush(WorstColour) : QBrush());
}

void LinkStatsWindow::ChooseExportFile() {
  const QString path = QFileDialog::getSaveFileName(this, Text("btnExportCsv"),
                                                    "link-statistics.csv", "CSV (*.csv)");
  if (!path.isEmpty()) ExportTo(path);
}

bool LinkStatsWindow::ExportTo(const QString& path) {
  QSaveFile file(path);
  const std::string csv = model_.LinkCsv();
  if (file.open(QIODevice::WriteOnly) &&
      file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
      file.commit()) {
    model_.NoteAction("Link statistics exported: " + path.toStdString());
    return true;
  }
  model_.ShowMessage(MessageKind::Error, model_.Text("msgUnableToWrite") + path.toStdString(),
                     file.errorString().toStdString());
  return false;
}

}  // namespace telvane
