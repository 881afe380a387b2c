// Every built-in language fits the window, the link statistics and the user guide: no text cut, no two controls over each other. CTest
// runs this program a second time with QT_SCALE_FACTOR=2, where glyphs are hinted at twice the
// size and round differently.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "console/qt/HelpWindow.h"
#include "console/qt/LinkStatsWindow.h"

#include "tests/console/qt/TextFit.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

class TextFitTest : public WindowFixture {};

// Run with TELVANE_SCREENSHOT_DIR=<folder> (under xvfb-run with QT_QPA_PLATFORM=xcb) to save the
// window in each language as <language number>.png; the pictures in docs/ are made this way.
TEST_F(TextFitTest, EveryBuiltInLanguageFitsTheWindow) {
  window.show();
  PortItem(0)->click();
  Scan({{"01", "80"}, {"02", "45"}, {"03", "20"}});
  // Awards beside the judges, so the pictures show a filled table.
  for (const auto& [unit, award] : {std::pair{"01", "   7.5"}, {"02", "   8.0"}, {"03", "   7.0"}})
    port.Receive(AwardReply(unit, award));
  const QString screenshots = qEnvironmentVariable("TELVANE_SCREENSHOT_DIR");
  for (int language = 1; language <= Translator::LanguageCount; ++language) {
    languages.SetActiveLanguage(language);
    ASSERT_EQ(model.siLangRT1.Language(), language);
    QApplication::processEvents();
    for (const std::string& problem : FitProblems(*Find<QWidget>("pgMain")))
      ADD_FAILURE() << "language " << language << ": " << problem;
    if (!screenshots.isEmpty())
      window.grab().save(QDir(screenshots).filePath(QString("%1.png").arg(language)));
  }
}

// What of the statistics table a reader cannot see: a heading or a cell wider than its column,
// a row below the table's bottom, a column beyond its right edge.
std::vector<std::string> TableProblems(const QTableWidget& table) {
  std::vector<std::string> problems;
  const QHeaderView* header = table.horizontalHeader();
  const int last = table.columnCount() - 1;
  if (header->sectionViewportPosition(last) + header->sectionSize(last) > table.viewport()->width())
    problems.push_back("the last columns are beyond the table's right edge (" +
                       std::to_string(header->sectionViewportPosition(last) + header->sectionSize(last)) +
                       " > " + std::to_string(table.viewport()->width()) + ")");
  for (int c = 0; c <= last; ++c) {
    const QString heading = table.horizontalHeaderItem(c)->text();
    const QSize needed = header->fontMetrics().size(0, heading);
    if (needed.width() > header->sectionSize(c) || needed.height() > header->height())
      problems.push_back("heading cut: \"" + heading.toStdString() + "\"");
    if (static_cast<const QAbstractItemView&>(table).sizeHintForColumn(c) > header->sectionSize(c))
      problems.push_back("a cell of column \"" + heading.toStdString() + "\" is cut");
  }
  const int rows = table.verticalHeader()->defaultSectionSize() * MaxUnits;
  if (table.viewport()->height() < rows) problems.push_back("not all eleven rows in view");
  return problems;
}

// A 1920x1080 screen less its task bar, in the window's own pixels at the scale factor.
std::string OffScreen(const QWidget& shown) {
  const QSizeF screen = QSizeF(1920, 1040) / shown.devicePixelRatioF();
  const QSize size = shown.frameGeometry().size();
  if (size.width() <= screen.width() && size.height() <= screen.height()) return {};
  return shown.objectName().toStdString() + " is " + std::to_string(size.width()) + "x" +
         std::to_string(size.height()) + ", larger than the screen";
}

// Opened on a 1920x1080 screen, at scale 1 the window has its design size and no scroll bar;
// at scale 2 the design is larger than the screen, the window stays within it and scrolls its
// content as a whole, so that every row of the unit table and every control can be brought
// fully into view.
TEST_F(TextFitTest, MainWindowFitsAFullHdScreenAndReachesEveryRow) {
  window.FitInto(QRect(QPoint(0, 0), (QSizeF(1920, 1040) / window.devicePixelRatioF()).toSize()));
  window.show();
  PortItem(0)->click();
  Scan({{"01", "80"}, {"02", "45"}, {"03", "20"}});
  QApplication::processEvents();
  EXPECT_EQ(OffScreen(window), "");
  auto* scroll = window.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  QWidget* page = Find<QWidget>("pgMain");
  QWidget* view = scroll->viewport();
  if (window.devicePixelRatioF() == 1) {
    EXPECT_EQ(window.size(), page->size());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  } else {
    EXPECT_LT(view->height(), page->height()) << "the design is meant to be larger than the screen";
  }
  std::vector<QWidget*> shown;
  for (int unit = 1; unit <= MaxUnits; ++unit)
    for (const QString& name : {QString("LED%1").arg(unit), QString("Awd%1").arg(unit)})
      shown.push_back(Find<QWidget>(name.toUtf8().constData()));
  for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(page) && child->width() <= view->width() &&
        child->height() <= view->height())
      shown.push_back(child);
  for (QWidget* widget : shown) {
    scroll->ensureWidgetVisible(widget, 0, 0);
    const QRect seen(widget->mapTo(view, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(view->rect().contains(seen)) << Describe(widget) << " cannot be scrolled into view";
  }
  // The content's bottom right corner is reachable too: nothing lies beyond the scroll range.
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
  EXPECT_EQ(page->mapTo(view, QPoint(page->width(), page->height())),
            QPoint(view->width(), view->height()));
}

TEST_F(TextFitTest, LinkStatisticsAndTheUserGuideFitInEveryBuiltInLanguage) {
  window.show();
  PortItem(0)->click();
  Scan({{"01", "80"}, {"02", "45"}, {"03", "20"}});
  window.ShowLinkStats();
  auto* stats = window.findChild<LinkStatsWindow*>("frmLinkStats");
  ASSERT_NE(stats, nullptr);
  QTemporaryDir folder;
  const QString guide = folder.filePath("guide.md");
  QFile file(guide);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("# Telvane\n\nA long line of the guide that the window must wrap rather than cut, "
             "however narrow it is, so that no word is lost beyond its right edge.\n");
  file.close();
  HelpWindow help(&window);
  help.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(help.ShowGuide(guide).isEmpty());
  help.show();
  for (int language = 1; language <= Translator::LanguageCount; ++language) {
    languages.SetActiveLanguage(language);
    QApplication::processEvents();
    std::vector<std::string> problems = FitProblems(*stats);
    for (const std::string& problem : TableProblems(*stats->findChild<QTableWidget*>("tblLinkStats")))
      problems.push_back(problem);
    for (const QWidget* shown : {static_cast<const QWidget*>(stats), static_cast<const QWidget*>(&help)})
      if (std::string problem = OffScreen(*shown); !problem.empty()) problems.push_back(problem);
    if (help.findChild<QTextBrowser*>()->horizontalScrollBar()->isVisible())
      problems.push_back("the user guide scrolls sideways");
    for (const std::string& problem : problems) ADD_FAILURE() << "language " << language << ": " << problem;
  }
}

}  // namespace
}  // namespace telvane::testing
