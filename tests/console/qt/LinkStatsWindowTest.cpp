// The link statistics window over the engine and the simulated units on the virtual clock:
// how it opens, what it shows, how it follows a test, what it exports, and what assistive
// technology reads of it and of the indicators.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "console/qt/Led.h"
#include "reports/qt/LinkStatsChart.h"
#include "console/qt/LinkStatsWindow.h"
#include "console/qt/Main.h"
#include "tests/qt/EventLoop.h"
#include "tests/sim/SimBench.h"

namespace telvane::testing {
namespace {

using sim::FaultKind;
using sim::ReplyDelay;

// A line of eleven units, one of each sort an operator meets: judge 4 loses one reply in
// eight and answers slowly, judge 6 garbles its check character, judge 9 answers late.
std::vector<sim::UnitConfig> Workshop() {
  // Indexes are zero-based: units[1] is judge 2, units[3] judge 4, units[5] judge 6 and units[8]
  // judge 9.
  auto units = sim::DefaultUnits(11);
  units[1].delay = ReplyDelay{9, 2};
  // With 40 loops, a loss rate of 0.125 means 5 replies lost. The workshop test expects exactly
  // that, as 12.5 in the Lost % column.
  units[3].fault = {FaultKind::DropsAcks, 0.125, 0};
  units[3].delay = ReplyDelay{38, 6};
  // The workshop test counts all 40 of judge 6's replies under Bad check.
  units[5].fault = {FaultKind::BadCheck, 0.0, 0};
  // The workshop test expects judge 9's median response time to read 180.0.
  units[8].delay = ReplyDelay{180, 0};
  return units;
}

// Joins the virtual clock, the port, the model, the main window, the engine and the simulated
// network into one closed loop. Every test starts with the units already found.
class LinkStatsWindowTest : public ::testing::Test {
 protected:
  explicit LinkStatsWindowTest(std::vector<sim::UnitConfig> units = sim::DefaultUnits(3))
      : network(clock, Units(std::move(units))) {
    // Only one port is present, so the first item of the port selector opens it.
    port.present = {3};
    model.ShowStartState();
    model.AttachEngine(engine);
    engine.FormCreate();
    // Each message is stored as "text | detail", so tests can match the text by its prefix.
    model.SetOnMessage([this](MessageKind, const std::string& text, const std::string& detail) {
      messages.push_back(text + " | " + detail);
    });
    // Bytes the port writes go to the network, and the network's replies come back through
    // port.Receive, which closes the loop.
    port.network = &network;
    network.SetWriter([this](std::string_view bytes) { port.Receive(bytes); });
    window.show();
    // Opens the port and scans before each test, running the clock until idle so that every unit
    // has registered. EXPECT is used here because gtest does not allow ASSERT in a constructor.
    model.rgCOMPortsClick(0);
    model.SpTBXFindMTEsClick();
    EXPECT_TRUE(clock.RunUntilIdle());
  }

  // Sets how many echo loops each unit gets, then triggers the menu action as a click would.
  void EchoTest(int loops) {
    engine.Loops = loops;
    Find<QAction>("SpTBXEcho")->trigger();
  }
  template <typename T>
  T* Find(const char* name) const {
    // Records a non-fatal failure naming the control and still returns null.
    T* found = window.findChild<T*>(name);
    if (!found) ADD_FAILURE() << "no control named " << name;
    return found;
  }
  // As the operator would, with the window's key: Ctrl+L.
  LinkStatsWindow* OpenStatistics() {
    // The Ctrl+L shortcut only reaches the main window while it is the active window, hence the
    // wait.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    return window.findChild<LinkStatsWindow*>("frmLinkStats");
  }
  static QString Cell(QTableWidget* table, int row, int column) {
    // Empty cells have no item, so they read as an empty string instead of being dereferenced.
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
  }

  // Members are built in declaration order. The engine takes the port, clock and model, so they
  // must stay declared above it.
  VirtualClock clock;
  LinkedPort port{&clock};
  MainModel model;
  TfrmMain window{model};
  TfrmMTEs engine{port, clock, model};
  sim::Network network;
  std::vector<std::string> messages;
};

TEST_F(LinkStatsWindowTest, MiscKeepsItsCommandsAndEndsWithLinkStatisticsOnCtrlL) {
  QStringList names;
  for (QAction* action : Find<QAction>("SpTBXSubmenuCmds")->menu<QMenu*>()->actions())
    names << (action->isSeparator() ? "-" : action->objectName());
  EXPECT_EQ(names, QStringList({"SpTBXStatusScr", "SpTBXResetAll", "SpTBXGetAwards", "SpTBXBuzz",
                                "-", "SpTBXLinkStats"}));
  QAction* item = Find<QAction>("SpTBXLinkStats");
  EXPECT_EQ(item->text(), QString::fromUtf8("Link statistics…"));
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  EXPECT_FALSE(Find<QAction>("SpTBXBuzz")->isEnabled());
}

TEST_F(LinkStatsWindowTest, OneNonModalWindowShowsEachJudgesFigures) {
  EchoTest(10);
  ASSERT_TRUE(clock.RunUntilIdle());
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->isVisible());
  EXPECT_FALSE(stats->isModal());
  // A second Ctrl+L returns the same window instead of opening another.
  EXPECT_EQ(OpenStatistics(), stats);
  EXPECT_EQ(window.findChildren<LinkStatsWindow*>().size(), 1);

  auto* table = stats->findChild<QTableWidget*>("tblLinkStats");
  ASSERT_EQ(table->rowCount(), 3);
  QStringList headings;
  for (int c = 0; c < table->columnCount(); ++c) headings << table->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headings,
            QStringList({"Judge", "Serial code", "Battery", "Sends", "Replies", "Lost %", "Min ms",
                         "Median ms", "95% ms", "Max ms", "Late", "Bad check", "Note"}));
  const auto units = sim::DefaultUnits(3);
  QStringList first;
  for (int c = 0; c < table->columnCount(); ++c) first << Cell(table, 0, c);
  // Ten sends and ten replies give 0.0% lost. The same 3.0 ms in every timing column means every
  // reply of this unit took the same time.
  EXPECT_EQ(first, QStringList({"1", QString::fromStdString(units[0].serial), "92", "10", "10",
                                "0.0", "3.0", "3.0", "3.0", "3.0", "0", "0", ""}));
  EXPECT_EQ(stats->findChild<QLabel*>("lblStatsState")->text(), "Figures of the last echo test");
  EXPECT_EQ(stats->findChild<QLabel*>("lblLineFigures")->text(),
            "Packets dropped (address not hexadecimal): 0\nIncomplete packets timed out: 0\n"
            "Bytes of noise: 0");

  // Escape belongs to the window that has the focus, as a window manager gives it: the main
  // window's own Escape (Cancel All) must not take it.
  stats->activateWindow();
  // qWaitFor keeps processing events until the statistics window becomes active, or times out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == stats; }));
  QTest::keyClick(stats, Qt::Key_Escape);
  EXPECT_FALSE(stats->isVisible());
}

TEST_F(LinkStatsWindowTest, FollowsARunningTestAndKeepsItsFiguresUntilTheNext) {
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  auto* state = stats->findChild<QLabel*>("lblStatsState");
  auto* table = stats->findChild<QTableWidget*>("tblLinkStats");
  EXPECT_EQ(state->text(), "No echo test yet");
  EchoTest(10);
  // Advances the clock by 1650 ms, which stops partway through the test, so the table can be seen
  // updating while the test is still running.
  clock.Advance(5 * 3 * 110);
  // The window updates through events, so the check keeps processing them until judge 3's Sends
  // cell reaches 5.
  EXPECT_TRUE(RunEventsUntil([&] { return Cell(table, 2, 3) == "5"; }));
  EXPECT_EQ(state->text(), "Echo test running");
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_TRUE(RunEventsUntil([&] { return state->text() == "Figures of the last echo test"; }));
  EXPECT_EQ(Cell(table, 2, 3), "10");

  // RunEventsFor(300) below gives any update from this later traffic time to arrive before the
  // cells are checked.
  model.SpTBXNextDiveClick();  // other traffic after the test leaves its figures alone
  ASSERT_TRUE(clock.RunUntilIdle());
  RunEventsFor(300);
  EXPECT_EQ(Cell(table, 2, 3), "10");
  EXPECT_EQ(Cell(table, 2, 4), "10");
}

TEST_F(LinkStatsWindowTest, ExportWritesTheTableAndSaysWhyWhenItCannot) {
  EchoTest(10);
  ASSERT_TRUE(clock.RunUntilIdle());
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  QTemporaryDir folder;
  const QString path = folder.filePath("judges.csv");
  ASSERT_TRUE(stats->ExportTo(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file must match the model's CSV text byte for byte.
  EXPECT_EQ(file.readAll().toStdString(), model.LinkCsv());
  EXPECT_TRUE(messages.empty());

  // The parent folders do not exist, so the write fails; exactly one message starting with the
  // path is expected.
  const QString missing = folder.filePath("no/such/folder/judges.csv");
  EXPECT_FALSE(stats->ExportTo(missing));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Unable to write to " + missing.toStdString() + " | ", 0), 0u)
      << messages[0];
}

TEST_F(LinkStatsWindowTest, AssistiveTechnologyReadsTheTableTheChartAndTheIndicators) {
  EchoTest(10);
  ASSERT_TRUE(clock.RunUntilIdle());
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->findChild<QTableWidget*>("tblLinkStats")->accessibleName(), "Link statistics");
  EXPECT_EQ(stats->findChild<QPushButton*>("btnExportCsv")->text(),
            QString::fromUtf8("Export CSV…"));
  EXPECT_EQ(stats->findChild<QPushButton*>("btnCloseStats")->text(), "Close");
  auto* chart = stats->findChild<LinkStatsChart*>("LinkStatsChart");
  EXPECT_EQ(chart->accessibleName(), "Replies lost (%), Median response time (ms)");
  EXPECT_TRUE(chart->accessibleDescription().startsWith(
      "Judge 1: Replies lost (%) 0.0%, Median response time (ms) 3.0 ms; Judge 2:"))
      << chart->accessibleDescription().toStdString();
  const auto units = sim::DefaultUnits(3);
  EXPECT_EQ(Find<Led>("LED2")->toolTip().toStdString(),
            "Serial code: " + units[1].serial + "\nBattery: 85\nLast response time: 3.0 ms");
  // LED7 has no registered unit, so every field reads "-".
  EXPECT_EQ(Find<Led>("LED7")->toolTip(), "Serial code: -\nBattery: -\nLast response time: -");
}

TEST_F(LinkStatsWindowTest, TabLeavesTheTableForTheChartAndTheButtonsAndComesRound) {
  EchoTest(10);
  ASSERT_TRUE(clock.RunUntilIdle());
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  auto* table = stats->findChild<QTableWidget*>("tblLinkStats");
  table->setFocus();
  const std::vector<QWidget*> order = {stats->findChild<LinkStatsChart*>("LinkStatsChart"),
                                       stats->findChild<QPushButton*>("btnExportCsv"),
                                       stats->findChild<QPushButton*>("btnCloseStats"), table};
  for (QWidget* next : order) {
    QTest::keyClick(stats->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(stats->focusWidget(), next) << next->objectName().toStdString();
  }
  // After the forward loop the focus is back on the table, so the walk back starts at the entry
  // before it: Close, Export, then the chart.
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    QTest::keyClick(stats->focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(stats->focusWidget(), *it) << (*it)->objectName().toStdString();
  }
}

TEST_F(LinkStatsWindowTest, CaptionsFollowTheLanguage) {
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  // The captions are set, the language is chosen and Translated is called, in that order, before
  // anything is read back.
  model.siLangRT1.SetText(4, "frmLinkStats", "Verbindungsstatistik");
  model.siLangRT1.SetText(4, "colSerial", "Seriennummer");
  model.siLangRT1.SetLanguage(4);
  model.Translated();
  EXPECT_EQ(stats->windowTitle(), "Verbindungsstatistik");
  EXPECT_EQ(stats->findChild<QTableWidget*>("tblLinkStats")->horizontalHeaderItem(1)->text(),
            "Seriennummer");
  // The indicator tool tips use the same colSerial caption as the table header.
  EXPECT_TRUE(Find<Led>("LED1")->toolTip().startsWith("Seriennummer: "));
}

class LinkStatsWorkshopTest : public LinkStatsWindowTest {
 protected:
  LinkStatsWorkshopTest() : LinkStatsWindowTest(Workshop()) {}
};

// Run with TELVANE_SCREENSHOT=<file.png> (under xvfb-run) to save the statistics window as it
// stands after this test; the user guide's picture is made this way.
TEST_F(LinkStatsWorkshopTest, FaultyUnitsStandOutInTheTableAndTheChart) {
  // 40 loops make judge 4's one-in-eight loss come out as whole replies: 5 of 40.
  EchoTest(40);
  ASSERT_TRUE(clock.RunUntilIdle());
  LinkStatsWindow* stats = OpenStatistics();
  ASSERT_NE(stats, nullptr);
  auto* table = stats->findChild<QTableWidget*>("tblLinkStats");
  ASSERT_EQ(table->rowCount(), 11);
  EXPECT_EQ(Cell(table, 3, 5), "12.5");
  EXPECT_EQ(Cell(table, 3, 12), "most replies lost");
  EXPECT_EQ(Cell(table, 5, 11), "40");
  EXPECT_EQ(Cell(table, 8, 7), "180.0");
  EXPECT_EQ(Cell(table, 8, 12), "slowest");
  // The row of the unit that loses most replies has its judge number in bold; a unit without
  // faults does not.
  EXPECT_TRUE(table->item(3, 0)->font().bold());
  EXPECT_FALSE(table->item(0, 0)->font().bold());
  if (QString path = qEnvironmentVariable("TELVANE_SCREENSHOT"); !path.isEmpty()) {
    // Lets the last updates paint before the window is grabbed into the file.
    QApplication::processEvents();
    ASSERT_TRUE(stats->grab().save(path)) << path.toStdString();
  }
}

}  // namespace
}  // namespace telvane::testing
