// The window's controls: enabling, names and bounds, each command reaching its handler,
// indicator colours, retranslation, and failures caught at the event-loop boundary.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <stdexcept>

#include "console/qt/Led.h"
#include "link/Commands.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

// Reads the enabled state from the QAction, which drives both the menu item and its toolbar
// button.
class MainWindowTest : public WindowFixture {
 protected:
  bool Enabled(const char* name) const { return Find<QAction>(name)->isEnabled(); }
  void OpenAndScanOneUnit() {
    PortItem(0)->click();
    Scan({{"01", "80"}});
  }
};

TEST_F(MainWindowTest, CommandsFollowThePortAndTheRegisteredUnits) {
  // With no port open, only Exit, Language and Help are enabled.
  for (const char* always : {"SpTBXExit", "SpTBXSubmenuItemLang", "SpTBXHelp"})
    EXPECT_TRUE(Enabled(always)) << always;
  for (const char* off :
       {"SpTBXFindMTEs", "SpTBXNextDive", "SpTBXEcho", "SpTBXSubmenuCmds", "SpTBXBuzz"})
    EXPECT_FALSE(Enabled(off)) << off;
  // The toolbar button follows the enabled state of its action.
  EXPECT_FALSE(Find<QToolButton>("SpTBXFindMTEs")->isEnabled());

  // Opening a port enables only Find MTEs; the other commands wait until units are registered.
  PortItem(0)->click();
  ASSERT_TRUE(port.IsOpen());
  EXPECT_TRUE(Enabled("SpTBXFindMTEs"));
  for (const char* off : {"SpTBXNextDive", "SpTBXEcho", "SpTBXSubmenuCmds"})
    EXPECT_FALSE(Enabled(off)) << off;

  Scan({{"01", "80"}, {"02", "40"}, {"03", "10"}});
  ASSERT_EQ(engine.MACList.Count(), 3u);
  for (const char* on : {"SpTBXFindMTEs", "SpTBXNextDive", "SpTBXEcho", "SpTBXSubmenuCmds"})
    EXPECT_TRUE(Enabled(on)) << on;
  EXPECT_TRUE(Find<QToolButton>("SpTBXNextDive")->isEnabled());
  // Buzz stays disabled even with three units registered.
  EXPECT_FALSE(Enabled("SpTBXBuzz"));
}

TEST_F(MainWindowTest, FixedControlsCarryTheirNamesBoundsAndCaptions) {
  const std::pair<const char*, QRect> bounds[] = {
      {"rgCOMPorts", {8, 74, 269, 79}},
      {"btnPoll", {77, 172, 97, 25}},
      {"btnStop", {180, 172, 97, 25}},
      {"cbKeepAlive", {18, 201, 89, 17}},
      {"seLoops", {382, 75, 49, 24}},
      {"seEchoInterval", {382, 103, 49, 24}},
      {"seMTEInterval", {476, 176, 58, 22}},
      {"seAwardInterval", {476, 198, 58, 22}},
      {"seJudgeNoInterval", {476, 220, 58, 22}},
      {"seNextDive", {476, 242, 58, 22}},
      {"seReset", {476, 264, 58, 22}},
      {"mmo1", {544, 70, 456, 450}},
      {"Label9", {300, 133, 234, 40}},
      {"Label15", {300, 269, 170, 34}},
      {"Label8", {296, 336, 234, 184}},
      {"LED1", {77, 264, 16, 17}},
      {"LED11", {77, 494, 16, 17}},
  };
  EXPECT_EQ(window.size(), QSize(1008, 528));
  for (const auto& [name, rect] : bounds) EXPECT_EQ(Find<QWidget>(name)->geometry(), rect) << name;

  const std::pair<const char*, int> rightEdges[] = {
      {"Label4", 372},  {"Label5", 372}, {"Label6", 500}, {"lblTime", 500},   {"Label10", 470},
      {"Label17", 470}, {"Awd1", 149},   {"Awd11", 149},  {"lblWriteB", 206}, {"lblReadA", 263},
  };
  // QRect::right() is left + width - 1, so the +1 turns it into the edge. For example, Label4
  // should end at 372, so right() must return 371.
  for (const auto& [name, right] : rightEdges)
    EXPECT_EQ(Find<QLabel>(name)->geometry().right() + 1, right) << name;
  // A tolerance of one pixel allows for rounding when centring the label.
  EXPECT_NEAR(Find<QLabel>("Label1")->geometry().center().x(), 227, 1);

  EXPECT_EQ(Find<QPushButton>("btnPoll")->accessibleName(), "Poll Awards");
  EXPECT_EQ(Find<QCheckBox>("cbKeepAlive")->accessibleName(), "Keep Alive");
  EXPECT_EQ(Find<QGroupBox>("rgCOMPorts")->title(), "Select COM Port");
  EXPECT_EQ(Find<QToolButton>("SpTBXEcho")->accessibleName(), "Echo Test");
  EXPECT_EQ(Find<QWidget>("seMTEInterval")->accessibleName(), "Find MTEs (250)");
  EXPECT_EQ(Find<QLabel>("Label29")->text(), "11");
  EXPECT_EQ(Find<QLabel>("lblTime")->text(), "00:00:00");
  EXPECT_EQ(PortItem(1)->text(), "5");
  EXPECT_EQ(PortItem(1)->toolTip(), "mem5");
}

TEST_F(MainWindowTest, EachCommandReachesItsHandler) {
  OpenAndScanOneUnit();
  // Each case pairs a command's name with a check that its handler ran.
  struct Case {
    const char* name;
    std::function<bool()> happened;
  };
  // Commands that need registered units come before ResetAll, which empties the unit list.
  // QAction::trigger does nothing on an action that has been disabled.
  const Case cases[] = {
      {"SpTBXNextDive",
       [&] { return model.mmo1.size() > 1 && model.mmo1[model.mmo1.size() - 2] == "NextDive"; }},
      {"SpTBXEcho", [&] { return engine.EchoTimer->Running(); }},
      {"SpTBXStatusScr",
       [&] { return engine.SendList.Count() > 0 && engine.SendList[0] == StatusScreen(); }},
      {"SpTBXGetAwards", [&] { return engine.PollingAwards; }},
      {"SpTBXResetAll", [&] { return engine.MACList.Count() == 0 && engine.MACTimer->Running(); }},
      {"SpTBXFindMTEs", [&] { return engine.Scanning; }},
  };
  for (const Case& c : cases) {
    // Resetting the engine's state before each trigger stops one command's leftover effect from
    // passing the next command's check.
    engine.SendList.Clear();
    engine.Scanning = engine.PollingAwards = false;
    engine.EchoTimer->Stop();
    Find<QAction>(c.name)->trigger();
    EXPECT_TRUE(c.happened()) << c.name;
  }
}

TEST_F(MainWindowTest, ButtonsAndKeepAliveReachTheirHandlers) {
  OpenAndScanOneUnit();
  QTest::mouseClick(Find<QPushButton>("btnPoll"), Qt::LeftButton);
  EXPECT_TRUE(engine.PollingAwards);
  // Space on a push button that receives the key clicks it, so this covers the keyboard route.
  QTest::keyClick(Find<QPushButton>("btnStop"), Qt::Key_Space);
  EXPECT_FALSE(engine.PollingAwards);
  EXPECT_TRUE(engine.PendingList.Empty());

  auto* keepAlive = Find<QCheckBox>("cbKeepAlive");
  // The checkbox toggles, so a second click stops the timer again.
  keepAlive->click();
  EXPECT_TRUE(engine.AliveTimer->Running());
  keepAlive->click();
  EXPECT_FALSE(engine.AliveTimer->Running());
}

TEST_F(MainWindowTest, IndicatorClickWritesTheDiveToThatUnitByMouseAndKeyboard) {
  PortItem(0)->click();
  // Clears what opening the port wrote, so only the indicator's own bytes are compared. No scan is
  // needed.
  port.writes.clear();
  QTest::mouseClick(Find<Led>("LED11"), Qt::LeftButton);
  ASSERT_FALSE(port.writes.empty());
  EXPECT_EQ(port.writes.front().bytes, ClearDisplay("0B0B", '#'));

  port.writes.clear();
  QTest::keyClick(Find<Led>("LED1"), Qt::Key_Space);
  ASSERT_FALSE(port.writes.empty());
  EXPECT_EQ(port.writes.front().bytes, ClearDisplay("0101", '#'));
}

TEST_F(MainWindowTest, IndicatorIsPaintedInTheColourOfTheBatteryLevel) {
  // Levels from 50 up are green, 30 to 49 yellow, and 29 or below red; this includes 0 and -1.
  const std::pair<int, QColor> levels[] = {
      {50, {0, 255, 0}}, {49, {255, 255, 0}}, {30, {255, 255, 0}},
      {29, {255, 0, 0}}, {0, {255, 0, 0}},    {-1, {255, 0, 0}},
  };
  // Grey before any level has been set.
  EXPECT_EQ(Painted("LED10"), QColor(192, 192, 192));
  for (const auto& [level, colour] : levels) {
    model.SetLED("A", level);
    EXPECT_EQ(Painted("LED10"), colour) << level;
  }
  // With the first argument "C" and level 80, LED10 still paints red, so its colour does not
  // depend on the level alone.
  model.SetLED("C", 80);
  EXPECT_EQ(Painted("LED10"), QColor(255, 0, 0));
}

TEST_F(MainWindowTest, ExitHelpAndLanguageItemsReachTheirHooks) {
  QSignalSpy language(&window, &TfrmMain::LanguageChosen);
  QSignalSpy yours(&window, &TfrmMain::YourLanguageChosen);
  QSignalSpy help(&window, &TfrmMain::HelpChosen);
  Find<QAction>("SpTBXLang16")->trigger();
  Find<QAction>("SpTBXLang4")->trigger();
  Find<QAction>("SpTBXLangX")->trigger();
  QTest::mouseClick(Find<QToolButton>("SpTBXHelp"), Qt::LeftButton);
  // Lang16 and Lang4 each send LanguageChosen with their number, while LangX sends only
  // YourLanguageChosen, which makes the count two.
  ASSERT_EQ(language.count(), 2);
  EXPECT_EQ(language.at(0).at(0).toInt(), 16);
  EXPECT_EQ(language.at(1).at(0).toInt(), 4);
  // The check mark moves to the language chosen last.
  EXPECT_TRUE(Find<QAction>("SpTBXLang4")->isChecked());
  EXPECT_FALSE(Find<QAction>("SpTBXLang16")->isChecked());
  EXPECT_EQ(yours.count(), 1);
  EXPECT_EQ(help.count(), 1);

  window.show();
  ASSERT_TRUE(window.isVisible());
  Find<QAction>("SpTBXExit")->trigger();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, RetranslationRereadsCaptionsAndGrowsControlsIntoTheirFreeRoom) {
  // Sets a longer caption for Label4 before switching, so the relayout has to deal with an
  // overlong text.
  model.siLangRT1.SetText(4, "Label4", "Anzahl der Echo-Schleifen je Einheit");
  languages.SetActiveLanguage(4);
  auto* poll = Find<QPushButton>("btnPoll");
  EXPECT_EQ(poll->text(), "Wertungen abfragen");
  EXPECT_EQ(poll->accessibleName(), "Wertungen abfragen");
  EXPECT_EQ(Find<QPushButton>("btnStop")->text(), "Alles abbrechen");
  // The button gets wider while its right edge stays at 174, so it grows to the left into its free
  // room. Stop keeps its bounds.
  EXPECT_GT(poll->width(), 97);
  EXPECT_EQ(poll->geometry().right() + 1, 174);
  EXPECT_EQ(Find<QPushButton>("btnStop")->geometry(), QRect(180, 172, 97, 25));
  // Too long for the room between the port selector and its field: wrapped, within the room.
  auto* label = Find<QLabel>("Label4");
  EXPECT_EQ(label->text(), "Anzahl der Echo-Schleifen je Einheit");
  EXPECT_TRUE(label->wordWrap());
  EXPECT_GE(label->geometry().left(), 281);
  EXPECT_LE(label->geometry().right() + 1, 378);

  // Switching back to language 1 restores the original bounds and turns wrapping off.
  languages.SetActiveLanguage(1);
  EXPECT_EQ(poll->geometry(), QRect(77, 172, 97, 25));
  EXPECT_FALSE(label->wordWrap());
  EXPECT_EQ(label->geometry().right() + 1, 372);
}

TEST_F(MainWindowTest, ScanShowsTheUnitsIndicatorsAndTheTrace) {
  window.show();
  PortItem(0)->click();
  Scan({{"01", "80"}, {"02", "45"}, {"03", "20"}});
  EXPECT_EQ(Painted("LED1"), QColor(0, 255, 0));
  EXPECT_EQ(Painted("LED2"), QColor(255, 255, 0));
  EXPECT_EQ(Painted("LED3"), QColor(255, 0, 0));
  EXPECT_EQ(Painted("LED4"), QColor(192, 192, 192));
  // Lets the trace widget take in the appended lines before they are counted.
  QApplication::processEvents();
  EXPECT_EQ(TraceLines().size(), static_cast<qsizetype>(model.mmo1.size()));
  EXPECT_EQ(TraceLines().back().toStdString(), model.mmo1.back());
}

TEST_F(MainWindowTest, FailureInATimerTickReachesTheTraceAndTheProgramGoesOn) {
  GuardedTimerSource guarded(clock, model);
  // The timer's callbacks run through the guard, which writes any exception to the trace instead
  // of letting it escape.
  auto timer = guarded.CreateTimer(100);
  int ticks = 0;
  timer->SetOnTimer([&] {
    ++ticks;
    throw std::runtime_error("reply field is no number");
  });
  timer->Start();
  clock.Advance(250);
  // 250 ms at a 100 ms interval gives ticks at 100 and 200. The second tick shows that the
  // throwing tick did not stop the timer.
  EXPECT_EQ(ticks, 2);
  ASSERT_FALSE(model.mmo1.empty());
  EXPECT_EQ(model.mmo1.back(), "*** reply field is no number");
}

}  // namespace
}  // namespace telvane::testing
