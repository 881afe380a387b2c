// The trace as a tool, driven through the window: the find bar, the filter and its mark, times
// on screen, selection and copy, the saved filtered view, the byte view, and the trace's text
// as assistive technology reads it.
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>

#include "console/qt/FrameView.h"
#include "console/qt/Trace.h"
#include "console/qt/TraceFindBar.h"
#include "link/Frame.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

class TraceToolsTest : public WindowFixture {
 protected:
  TraceToolsTest() {
    model.SetClock([this] { return LocalTime{2026, 12, 12, 13, 45, 1, stamp++}; });
    model.mmo1Click();
    window.show();
    window.activateWindow();
    trace = Find<Trace>("mmo1");
  }
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); }

  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) model.Trace(line);
    QApplication::processEvents();
  }
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
  QString Count() const { return Find<QLabel>("findCount")->text(); }
  QAccessibleTextInterface* Text() const {
    return QAccessible::queryAccessibleInterface(trace)->textInterface();
  }

  int stamp = 0;
  Trace* trace = nullptr;
};

const std::vector<std::string> Session = {
    "==> J7  Loop 1", "<==== J7 Echo 1",
    "==> J3  Loop 1", "*** Serial port COM1 lost: device removed",
    "==> J7  Loop 2",
};

TEST_F(TraceToolsTest, FindBarCountsMovesWithTheKeysAndEscapeGivesTheFocusBack) {
  Lines(Session);
  trace->setFocus();
  QTest::keyClick(trace, Qt::Key_F, Qt::ControlModifier);
  auto* text = Find<QLineEdit>("findText");
  ASSERT_TRUE(Find<TraceFindBar>("findBar")->isVisible());
  EXPECT_TRUE(text->hasFocus());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), "Find");
  EXPECT_LE(Find<QWidget>("mmo1")->geometry().bottom(), Find<QWidget>("findBar")->geometry().top())
      << "the bar is under the trace";
  QTest::keyClicks(text, "j7");
  EXPECT_EQ(Count(), "1 of 3");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Description), "1 of 3");
  QTest::keyClick(text, Qt::Key_F3);
  EXPECT_EQ(Count(), "2 of 3");
  QTest::keyClick(text, Qt::Key_F3);
  QTest::keyClick(text, Qt::Key_F3);
  EXPECT_EQ(Count(), "1 of 3") << "after the last, the first";
  QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Count(), "3 of 3") << "before the first, the last";
  Find<QCheckBox>("findMatchCase")->setChecked(true);
  EXPECT_EQ(Count(), "0 of 0");
  Find<QCheckBox>("findMatchCase")->setChecked(false);
  QTest::keyClick(text, Qt::Key_Escape);
  EXPECT_FALSE(Find<TraceFindBar>("findBar")->isVisible());
  EXPECT_TRUE(trace->hasFocus());
  EXPECT_EQ(Find<QWidget>("mmo1")->geometry(), QRect(544, 70, 456, 450))
      << "the trace has its room back";
}

TEST_F(TraceToolsTest, FindBarControlsAreReachedWithTabAndNamed) {
  QTest::keyClick(trace, Qt::Key_F, Qt::ControlModifier);
  QWidget* at = Find<QLineEdit>("findText");
  std::vector<std::string> visited;
  for (int i = 0; i < 5; ++i) {
    at->setFocus();
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    visited.push_back(at->objectName().toStdString());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(at)->text(QAccessible::Name).isEmpty())
        << visited.back();
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"findPrevious", "findNext", "findClose",
                                               "findMatchCase", "findWholeWord"}));
}

TEST_F(TraceToolsTest, AFilterNarrowsTheViewMarksItAndNeverDropsALine) {
  Lines(Session);
  Trigger("mmo1.FilterProblems");
  EXPECT_EQ(TraceLines(), QStringList({"*** Serial port COM1 lost: device removed"}));
  EXPECT_EQ(trace->HiddenLines(), 4u);
  EXPECT_EQ(model.mmo1.size(), 5u);
  const std::string saved = window.SavedTrace();
  EXPECT_EQ(saved.substr(0, saved.find('\n')), "Filter on: 4 lines hidden: Only problems");
  EXPECT_NE(saved.find("13:45:01.003  *** Serial port COM1 lost"), std::string::npos);
  // A new line the filter hides is kept, and counted.
  Lines({"==> J7  Loop 3"});
  EXPECT_EQ(trace->HiddenLines(), 5u);
  Trigger("mmo1.FilterSent");
  EXPECT_TRUE(TraceLines().isEmpty()) << "sent and a problem: none";
  const QImage empty = trace->grab().toImage();
  Trigger("mmo1.FilterOff");
  EXPECT_EQ(TraceLines().size(), 6);
  EXPECT_NE(trace->grab().toImage(), empty);
  EXPECT_EQ(window.SavedTrace(), model.TraceText());
}

TEST_F(TraceToolsTest, ControlBytesTimesSelectionAndCopyShowWhatTheLogWrites) {
  Lines(
      {"==> \x01"
       "0303$AY\x04"
       "9",
       "<==== J3 ACK", "==> J4  Loop 1"});
  EXPECT_EQ(TraceLines().front(), "==> <SOH>0303$AY<EOT>9");
  Trigger("mmo1.ShowTimes");
  EXPECT_EQ(TraceLines().front(), "13:45:01.000  ==> <SOH>0303$AY<EOT>9");
  trace->setFocus();
  QTest::keyClick(trace, Qt::Key_Up);
  QTest::keyClick(trace, Qt::Key_Up, Qt::ShiftModifier);
  Trigger("mmo1.Copy");
  EXPECT_EQ(
      QApplication::clipboard()->text(),
      "2026-12-12 13:45:01.000  ==> <SOH>0303$AY<EOT>9\n2026-12-12 13:45:01.001  <==== J3 ACK\n");
  Trigger("mmo1.ShowTimes");
  QTest::keyClick(trace, Qt::Key_A, Qt::ControlModifier);
  Trigger("mmo1.Copy");
  EXPECT_EQ(QApplication::clipboard()->text(),
            "==> <SOH>0303$AY<EOT>9\n<==== J3 ACK\n==> J4  Loop 1\n");
}

TEST_F(TraceToolsTest, ByteViewNamesTheFieldsOfTheCaretLineAndMarksAWrongCheck) {
  std::string bad = BuildFrame("0303", '$', "AY");
  bad.back() = 'x';
  Lines({"<==== " + bad, "==> Hello 3"});
  trace->setFocus();
  Trigger("mmo1.ShowBytes");
  auto* view = window.findChild<FrameView*>("frmBytes");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Shown(), "The selected line holds no whole frame.");
  QTest::keyClick(trace, Qt::Key_Up);
  const QString shown = view->Shown();
  for (const char* part : {"address", "30 33 30 33", "0303", "code", "AY", "check character", "78",
                           "wrong", "Check character wrong or missing"})
    EXPECT_TRUE(shown.contains(part)) << part << " in " << shown.toStdString();
}

TEST_F(TraceToolsTest, ScreenReaderReadsLinesWordsAndFollowsTheCaret) {
  Lines({"==> J7  Loop 1", "<==== J7 Echo 1", "Start of MTE Scan"});
  QAccessibleTextInterface* text = Text();
  int start = 0, end = 0;
  EXPECT_EQ(text->textAtOffset(16, QAccessible::LineBoundary, &start, &end), "<==== J7 Echo 1\n");
  EXPECT_EQ(start, 15);
  EXPECT_EQ(end, 31);
  EXPECT_EQ(text->textAtOffset(22, QAccessible::WordBoundary, &start, &end), "J7");
  EXPECT_EQ(text->textAfterOffset(16, QAccessible::LineBoundary, &start, &end),
            "Start of MTE Scan\n");
  EXPECT_EQ(text->textBeforeOffset(16, QAccessible::LineBoundary, &start, &end),
            "==> J7  Loop 1\n");
  // A screen reader speaks what the attribute runs of a line cover: the run is the whole line.
  EXPECT_EQ(text->attributes(20, &start, &end), "");
  EXPECT_EQ(start, 15);
  EXPECT_EQ(end, 31);
  trace->setFocus();
  QTest::keyClick(trace, Qt::Key_Up);
  EXPECT_EQ(text->cursorPosition(), 15) << "Up: the start of the line before the newest";
  QTest::keyClick(trace, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(text->cursorPosition(), 0);
  QTest::keyClick(trace, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_GT(text->cursorPosition(), 0) << "a word further";
  text->setCursorPosition(20);
  EXPECT_EQ(text->cursorPosition(), 20);
  // Extents: each character has a box on screen, and the point in it gives the character back.
  for (int offset : {0, 4, 20, 33}) {
    const QRect box = text->characterRect(offset);
    ASSERT_FALSE(box.isEmpty()) << offset;
    EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
  }
}

// A reply traced in words ("<==== J3 ACK") keeps its bytes: the byte view shows them, and a
// wrong check character makes the line a problem for the filter.
TEST_F(TraceToolsTest, RepliesTracedInWordsKeepTheirBytesForTheByteViewAndTheFilter) {
  PortItem(0)->click();
  std::string bad = Ack("03");
  bad.back() = static_cast<char>(bad.back() ^ 0x55);
  port.Receive(AwardReply("03", "  7.5 "));
  port.Receive(bad);
  ASSERT_TRUE(clock.RunUntilIdle());
  QApplication::processEvents();
  Trigger("mmo1.FilterReceived");
  ASSERT_EQ(TraceLines(), QStringList({"<==== J3  7.5 ", "<==== J3 ACK"}));
  trace->setFocus();
  QTest::keyClick(trace, Qt::Key_Up);
  Trigger("mmo1.ShowBytes");
  auto* view = window.findChild<FrameView*>("frmBytes");
  ASSERT_NE(view, nullptr);
  for (const char* part : {"award", "  7.5 ", "length", "006", "Check character right"})
    EXPECT_TRUE(view->Shown().contains(part)) << part << " in " << view->Shown().toStdString();
  QTest::keyClick(trace, Qt::Key_Down);
  EXPECT_TRUE(view->Shown().contains("Check character wrong or missing"))
      << view->Shown().toStdString();
  Trigger("mmo1.FilterProblems");
  EXPECT_EQ(TraceLines(), QStringList({"<==== J3 ACK"}));
}

// New lines reach a screen reader only when asked for: off, the reading position stays where
// it is (the end of the text, or the line the operator moved to); on, it goes to each new line.
TEST_F(TraceToolsTest, NewLinesMoveTheReadingPositionOnlyWhenAskedTo) {
  Lines({"first", "second"});
  QAccessibleTextInterface* text = Text();
  EXPECT_EQ(text->cursorPosition(), text->characterCount());
  Lines({"third"});
  EXPECT_EQ(text->cursorPosition(), text->characterCount())
      << "after the text, where nothing is read";
  trace->setFocus();
  QTest::keyClick(trace, Qt::Key_Up);
  const int reading = text->cursorPosition();
  Lines({"fourth"});
  EXPECT_EQ(text->cursorPosition(), reading) << "a line the operator moved to stays";
  QTest::keyClick(trace, Qt::Key_End);
  Trigger("mmo1.SpeakNew");
  EXPECT_TRUE(model.SpeakNewTraceLines);
  Lines({"fifth"});
  int start = 0, end = 0;
  EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end),
            "fifth\n");
  Trigger("mmo1.SpeakNew");
  EXPECT_FALSE(model.SpeakNewTraceLines);
}

// Run with TELVANE_TRACE_SCREENSHOT=<file.png> (under xvfb-run) to save the window with the
// find bar, a filter and the byte view; the user guide's picture is made this way.
// However it is opened, the trace's menu starts with its first command highlighted, and Enter
// runs that command: the keyboard starts in the menu, not before it.
TEST_F(TraceToolsTest, ContextMenuOpensWithItsFirstCommandHighlighted) {
  Lines(Session);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"right button",
       [&] {
         QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, trace->mapToGlobal(QPoint(10, 10)));
         QApplication::sendEvent(trace, &event);
       }},
      {"Menu key",
       [&] {
         QContextMenuEvent event(QContextMenuEvent::Keyboard, {5, 5}, trace->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(trace, &event);
       }},
      {"Shift+F10", [&] { QTest::keyClick(trace, Qt::Key_F10, Qt::ShiftModifier); }},
  };
  for (const auto& [way, open] : ways) {
    // The offscreen platform leaves no window active after a menu closed.
    Find<TraceFindBar>("findBar")->Close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    trace->setFocus();
    QString first;
    QString highlighted;
    // Polls for the menu and gives up after a few seconds, so a menu that never opens cannot
    // hold the test.
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) {
        if (++polls > 500) poll.stop();
        return;
      }
      poll.stop();
      first = menu->actions().value(0)->text();
      if (menu->activeAction()) highlighted = menu->activeAction()->text();
      QTest::keyClick(menu, Qt::Key_Return);
      // With nothing highlighted Enter leaves the menu open.
      if (menu->isVisible()) menu->close();
    });
    poll.start(10);
    open();
    QApplication::processEvents();
    EXPECT_FALSE(first.isEmpty()) << way << ": no menu";
    EXPECT_EQ(highlighted, first) << way;
    EXPECT_TRUE(Find<TraceFindBar>("findBar")->isVisible()) << way << ": Enter did not run Find";
  }
}

TEST_F(TraceToolsTest, GuidePictureShowsFindFilterAndBytes) {
  for (int i = 1; i <= 30; ++i) {
    Lines({"==> J" + std::to_string(i % 3 + 6) + "  Loop " + std::to_string(i),
           "<==== J" + std::to_string(i % 3 + 6) + " Echo " + std::to_string(i)});
  }
  Lines({"==> " + BuildFrame("0707", '$', "ST", "121203Smith"), "Echo test: 60 replies"});
  Trigger("mmo1.FilterSent");
  Trigger("mmo1.ShowTimes");
  QTest::keyClick(trace, Qt::Key_F, Qt::ControlModifier);
  QTest::keyClicks(Find<QLineEdit>("findText"), "J7");
  EXPECT_TRUE(Count().endsWith(" of 10")) << Count().toStdString();
  trace->setFocus();
  QTest::keyClick(trace, Qt::Key_End);
  Trigger("mmo1.ShowBytes");
  auto* view = window.findChild<FrameView*>("frmBytes");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Shown().contains("121203Smith"));
  if (QString path = qEnvironmentVariable("TELVANE_TRACE_SCREENSHOT"); !path.isEmpty()) {
    QApplication::processEvents();
    QImage picture(window.width() + view->width() + 8, std::max(window.height(), view->height()),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window.grab());
    painter.drawPixmap(window.width() + 8, 0, view->grab());
    painter.end();
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
  }
}

}  // namespace
}  // namespace telvane::testing
