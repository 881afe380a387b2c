// The spin edits' typing rules and the trace, driven through the widgets.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>

#include "console/qt/SpinBox.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

// Fixture whose helpers drive a spin box through its own line edit as an operator would, so the
// typing rules, focus handling and model updates all run as they do in the window.
class SpinAndTraceTest : public WindowFixture {
 protected:
  // Clears the field first, so a case's text replaces what an earlier case left. Empty text leaves
  // the field cleared. Other text is typed key by key, so each keystroke passes through the spin
  // box's editing rules.
  void Type(SpinBox* spin, const QString& text) {
    spin->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(spin->findChild<QLineEdit*>(), Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(spin->findChild<QLineEdit*>(), text);
  }
  // Sends the focus-out event straight to the spin box. It reacts as if Tab had moved the focus
  // away, without another widget having to take it.
  void LoseFocus(SpinBox* spin) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &out);
  }
  // Reads the edit's text, not the spin box's value, so out-of-range typing shows as typed.
  QString Shown(SpinBox* spin) const { return spin->findChild<QLineEdit*>()->text(); }
};

TEST_F(SpinAndTraceTest, TypedValueOutsideTheRangeTakesEffectAtOnceAndSnapsOnFocusLoss) {
  struct Case {
    QString typed;
    int whileTyping;
    QString afterFocusLoss;
  };
  // The cases run in order on one spin box, and the snapped values show its range is 200 to 300.
  // For example, "5" counts as 5 at once and becomes "200" on focus loss, and "999" becomes "300".
  // An empty field or "x1" counts as 200 while typing, not as the 260 left by the case before.
  const Case cases[] = {{"5", 5, "200"},
                        {"999", 999, "300"},
                        {"260", 260, "260"},
                        {"", 200, "200"},
                        {"x1", 200, "200"}};
  auto* spin = Find<SpinBox>("seMTEInterval");
  for (const Case& c : cases) {
    Type(spin, c.typed);
    EXPECT_EQ(Shown(spin), c.typed);
    // The engine takes each keystroke's value before any focus loss.
    EXPECT_EQ(engine.FindInterval, c.whileTyping) << c.typed.toStdString();
    LoseFocus(spin);
    EXPECT_EQ(Shown(spin), c.afterFocusLoss) << c.typed.toStdString();
    EXPECT_EQ(engine.FindInterval, c.afterFocusLoss.toInt()) << c.typed.toStdString();
  }
}

TEST_F(SpinAndTraceTest, ArrowKeysStepAndStayInRange) {
  auto* spin = Find<SpinBox>("seNextDive");
  // Five more presses from 220 end at 500 and go no further, so Up stops at the top. One Down from
  // there gives 400.
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(Shown(spin), "220");
  EXPECT_EQ(engine.NextDiveInterval, 220);
  for (int i = 0; i < 5; ++i) QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(Shown(spin), "500");
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(engine.NextDiveInterval, 400);

  auto* reset = Find<SpinBox>("seReset");
  // Typed text reaches the timer of the engine directly, with no focus loss.
  Type(reset, "3000");
  EXPECT_EQ(engine.MACTimer->Interval(), 3000);
}

TEST_F(SpinAndTraceTest, ValueSetByTheModelIsShown) {
  // A value set by the model is clamped to the edit's range on display: 1000 is shown as 300.
  model.SetSpinValue("seEchoInterval", 1000);
  EXPECT_EQ(Shown(Find<SpinBox>("seEchoInterval")), "300");
}

TEST_F(SpinAndTraceTest, ClickInTheTraceEmptiesItAndLaterLinesStartAtTheTop) {
  auto* trace = Find<QWidget>("mmo1");
  model.Trace("first");
  model.Trace("second");
  EXPECT_EQ(TraceLines(), QStringList({"first", "second"}));
  QTest::mouseClick(trace, Qt::LeftButton);
  EXPECT_TRUE(model.mmo1.empty());
  EXPECT_TRUE(TraceLines().isEmpty());
  model.Trace("after");
  EXPECT_EQ(TraceLines(), QStringList({"after"}));
  QTest::keyClick(trace, Qt::Key_Space);
  EXPECT_TRUE(model.mmo1.empty());
}

// What the trace paints: the newest lines at the bottom, or further back while the operator
// looks back, until the next line comes.
TEST_F(SpinAndTraceTest, TraceShowsTheNewestLinesAndLooksBackWithTheKeys) {
  // Shown so that grab() paints the trace with its real size and scroll position.
  window.show();
  auto* trace = Find<QWidget>("mmo1");
  for (int i = 1; i <= 200; ++i) model.Trace("==> line " + std::to_string(i));
  auto painted = [&] { return trace->grab().toImage(); };
  const QImage newest = painted();
  QTest::keyClick(trace, Qt::Key_PageUp);
  const QImage back = painted();
  EXPECT_NE(back, newest);
  QTest::keyClick(trace, Qt::Key_Up);
  EXPECT_NE(painted(), back);
  QTest::keyClick(trace, Qt::Key_End);
  EXPECT_EQ(painted(), newest);
  // Home looks back to the start. The next traced line then scrolls back to the newest, so End
  // changes nothing.
  QTest::keyClick(trace, Qt::Key_Home);
  model.Trace("==> line 201");
  const QImage afterLine = painted();
  QTest::keyClick(trace, Qt::Key_End);
  EXPECT_EQ(painted(), afterLine) << "the new line brought the view back to the newest";
  EXPECT_NE(afterLine, newest);
}

// A measurement, not a timed assertion: the time is printed for whoever watches it.
TEST_F(SpinAndTraceTest, HundredThousandLinesLeaveTheNewestInTheTraceAndInView) {
  window.show();
  QElapsedTimer elapsed;
  elapsed.start();
  for (int i = 1; i <= 100000; ++i) model.Trace("==> line " + std::to_string(i));
  // Lets queued appends and repaints finish before the trace is read.
  QApplication::processEvents();
  std::cout << "100000 trace lines appended in " << elapsed.elapsed() << " ms\n";
  const QStringList lines = TraceLines();
  EXPECT_EQ(lines.size(), static_cast<qsizetype>(TraceLineLimit));
  // The first kept line being 50001 means the 100000 lines were cut to TraceLineLimit from the
  // front.
  EXPECT_EQ(lines.front(), "==> line 50001");
  EXPECT_EQ(lines.back(), "==> line 100000");
}

// Lines appended one turn of the event loop apart, as the line brings them.
TEST_F(SpinAndTraceTest, TheLineAfterTheLimitPushesTheFirstOutOfTheTop) {
  for (std::size_t i = 1; i <= TraceLineLimit; ++i) model.Trace("line " + std::to_string(i));
  // Each append gets its own turn of the event loop, so the limit is applied one line at a time,
  // not to a batch.
  QApplication::processEvents();
  EXPECT_EQ(TraceLines().front(), "line 1");
  model.Trace("line " + std::to_string(TraceLineLimit + 1));
  QApplication::processEvents();
  EXPECT_EQ(TraceLines().size(), static_cast<qsizetype>(TraceLineLimit));
  EXPECT_EQ(TraceLines().front(), "line 2");
  EXPECT_EQ(model.mmo1.front(), "line 2");
}

// The context menu of the trace: what each way of opening it shows, and what its items do.
class TraceMenuTest : public SpinAndTraceTest {
 protected:
  TraceMenuTest() {
    // A fixed clock makes every timestamp 2026-12-12 13:45:01.123, which Copy all shows below.
    model.SetClock([] { return LocalTime{2026, 12, 12, 13, 45, 1, 123}; });
    trace = Find<QWidget>("mmo1");
    window.show();
  }
  // The items of the menu that `open` pops up, read and closed as soon as it shows.
  QStringList MenuItems(const std::function<void()>& open) {
    QStringList items;
    // The zero timer fires inside the menu's own event loop while open() is blocked. It lists the
    // items, with disabled ones marked, and closes the menu so that open() returns. With no popup,
    // the list stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions())
        items << action->text() + (action->isEnabled() ? "" : " (disabled)");
      menu->close();
    });
    open();
    return items;
  }
  QAction* Item(const char* name) { return Find<QAction>(name); }

  QWidget* trace = nullptr;
};

TEST_F(TraceMenuTest, RightClickMenuKeyAndShiftF10OpenTheMenuAndNoneClears) {
  model.Trace("==> Hello 1");
  const QStringList expected = {"Find…",       "Copy",        "Select all",
                                "Copy all",    "Save trace as…", "Show times",
                                "Show bytes…", "Filter",      "Speak new trace lines",
                                "Open log folder (disabled)"};
  EXPECT_EQ(
      MenuItems([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, trace->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(trace, &event);
      }),
      expected);
  EXPECT_EQ(MenuItems([&] { QTest::keyClick(trace, Qt::Key_F10, Qt::ShiftModifier); }), expected);
  EXPECT_EQ(MenuItems([&] {
              QContextMenuEvent event(QContextMenuEvent::Keyboard, {0, 0},
                                      trace->mapToGlobal(QPoint(0, 0)));
              QApplication::sendEvent(trace, &event);
            }),
            expected);
  // Only a left click clears the trace: after a right click the line is still there.
  QTest::mouseClick(trace, Qt::RightButton);
  EXPECT_EQ(model.mmo1.size(), 1u);
  window.SetLogFolder("/tmp");
  EXPECT_TRUE(Item("mmo1.OpenLogFolder")->isEnabled());
}

TEST_F(TraceMenuTest, CopyAllPutsTheTimestampedReadableTraceOnTheClipboard) {
  // Control bytes are written on the clipboard by their names, such as <SOH> and <EOT>, after a
  // timestamp and two spaces.
  model.Trace(
      "==> \x01"
      "0303$AI\x04"
      "x");
  model.Trace("<==== J3 Here");
  Item("mmo1.CopyAll")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(),
            "2026-12-12 13:45:01.123  ==> <SOH>0303$AI<EOT>x\n"
            "2026-12-12 13:45:01.123  <==== J3 Here\n");
}

TEST_F(TraceMenuTest, SaveTraceAsWritesTheChosenFileInTheLogsForm) {
  QTemporaryDir dir;
  const QString path = dir.filePath("saved.txt");
  model.Trace("==> Hello 1");
  model.Trace("");
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->selectFile(path);
    // accept is invoked by name through the meta-object system, as the dialog is a QObject and
    // accept is one of its slots.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  Item("mmo1.SaveAs")->trigger();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The file holds exactly the model's TraceText. With no messages recorded, no error box came up.
  EXPECT_EQ(saved.readAll().toStdString(), model.TraceText());
  EXPECT_TRUE(messages.empty());
}

TEST_F(TraceMenuTest, TheMenuSpeaksTheActiveLanguage) {
  model.siLangRT1.SetText(4, "mmo1.CopyAll", "Alles kopieren");
  model.siLangRT1.SetLanguage(4);
  // The new language reaches existing actions only when RetranslateUi is called. The text set for
  // language 4 then appears on the Copy all item.
  window.RetranslateUi();
  EXPECT_EQ(Item("mmo1.CopyAll")->text(), "Alles kopieren");
}

}  // namespace
}  // namespace telvane::testing
