// Every command from the keyboard: the keys work wherever the focus is in the window, obey the
// command's enabling exactly as a click does, and stand in the tool tips.
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "console/qt/SpinBox.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

class KeyboardTest : public WindowFixture {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Keys reach the window's commands from inside a field as well.
    Find<SpinBox>("seLoops")->setFocus();
  }
  void Press(QKeySequence key) {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keySequence(focus, key);
  }
  QMenu* Submenu(const char* name) const { return Find<QAction>(name)->menu<QMenu*>(); }
  bool NextDiveSent() const {
    return model.mmo1.size() > 1 && model.mmo1[model.mmo1.size() - 2] == "NextDive";
  }
};

TEST_F(KeyboardTest, KeysOfDisabledCommandsDoNothing) {
  // Port closed, no unit registered: Find MTEs, Next Dive, Echo Test and Misc are disabled.
  Press(Qt::Key_F5);
  EXPECT_FALSE(engine.Scanning);
  Press(Qt::Key_F6);
  EXPECT_FALSE(NextDiveSent());
  Press(Qt::Key_F7);
  EXPECT_FALSE(engine.EchoTimer->Running());
  Press(Qt::Key_F9);
  EXPECT_FALSE(Submenu("SpTBXSubmenuCmds")->isVisible());
  EXPECT_TRUE(engine.SendList.Empty());
  EXPECT_TRUE(port.writes.empty());
}

TEST_F(KeyboardTest, EachCommandRunsFromItsKey) {
  PortItem(0)->click();
  Find<SpinBox>("seLoops")->setFocus();
  Press(Qt::Key_F5);
  EXPECT_TRUE(engine.Scanning);
  port.Receive(ConfigReply("01", "80", "S01X"));
  port.Receive(Ack("01"));
  ASSERT_TRUE(clock.RunUntilIdle());
  ASSERT_EQ(engine.MACList.Count(), 1u);

  Press(Qt::Key_F6);
  EXPECT_TRUE(NextDiveSent());
  Press(Qt::Key_F8);
  EXPECT_TRUE(engine.PollingAwards);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(engine.PollingAwards);
  EXPECT_TRUE(engine.PendingList.Empty());
  Press(Qt::Key_F7);
  EXPECT_TRUE(engine.EchoTimer->Running());

  QSignalSpy help(&window, &TfrmMain::HelpChosen);
  Press(Qt::Key_F1);
  EXPECT_EQ(help.count(), 1);

  Press(QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_FALSE(window.isVisible());
}

TEST_F(KeyboardTest, SubmenusOpenFromTheirKeysWithTheFirstItemActive) {
  PortItem(0)->click();
  Scan({{"01", "80"}});
  for (const auto& [key, name, first] :
       {std::tuple{Qt::Key_F9, "SpTBXSubmenuCmds", "SpTBXStatusScr"},
        std::tuple{Qt::Key_F12, "SpTBXSubmenuItemLang", "SpTBXLang1"}}) {
    Press(key);
    QMenu* menu = Submenu(name);
    ASSERT_TRUE(menu->isVisible()) << name;
    ASSERT_TRUE(menu->activeAction()) << name;
    EXPECT_EQ(menu->activeAction()->objectName(), first);
    menu->close();
  }
  // Enter in the open menu runs the item, as a click on it does.
  Press(Qt::Key_F9);
  QTest::keyClick(Submenu("SpTBXSubmenuCmds"), Qt::Key_Return);
  EXPECT_FALSE(engine.SendList.Empty());
}

TEST_F(KeyboardTest, ToolTipsShowTheKeysInTheActiveLanguage) {
  const std::pair<const char*, const char*> tips[] = {
      {"SpTBXExit", "Exit (Ctrl+Q)"},      {"SpTBXFindMTEs", "Find MTEs (F5)"},
      {"SpTBXNextDive", "Next Dive (F6)"}, {"SpTBXEcho", "Echo Test (F7)"},
      {"SpTBXSubmenuCmds", "Misc (F9)"},   {"SpTBXSubmenuItemLang", "Language.. (F12)"},
      {"SpTBXHelp", "Help (F1)"},
  };
  for (const auto& [name, tip] : tips) EXPECT_EQ(Find<QToolButton>(name)->toolTip(), tip);
  EXPECT_EQ(Find<QPushButton>("btnPoll")->toolTip(), "Poll Awards (F8)");
  EXPECT_EQ(Find<QPushButton>("btnStop")->toolTip(), "Cancel All (Esc)");

  languages.SetActiveLanguage(4);
  EXPECT_EQ(Find<QToolButton>("SpTBXFindMTEs")->toolTip(), "MTEs suchen (F5)");
  EXPECT_EQ(Find<QPushButton>("btnStop")->toolTip(), "Alles abbrechen (Esc)");
}

}  // namespace
}  // namespace telvane::testing
