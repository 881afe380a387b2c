// The port selector on screen: choosing by click, keyboard and again after the device was
// lost; "Look for ports again" from its context menu, the Menu key, Shift+F10 and Ctrl+R.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

class PortSelectorTest : public WindowFixture {
 protected:
  PortSelectorTest() {
    window.show();
    window.activateWindow();
    // Keys reach the focused item, and Shift+F10 asks for focus inside the selector.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QList<QAbstractButton*> Items() const {
    return window.findChild<QWidget*>("rgCOMPorts")->findChildren<QAbstractButton*>();
  }
  QStringList ItemTexts() const {
    QStringList texts;
    for (QAbstractButton* item : Items()) texts << item->text();
    return texts;
  }
  // The actions of the context menu that `open` pops up, the first of them chosen when
  // `choose` is set; the menu is closed either way.
  QStringList ContextMenu(const std::function<void()>& open, bool choose) {
    QStringList seen;
    // Polls for the menu, so a menu that opens late is closed too, and gives up after a few
    // seconds, so a menu that never opens cannot hold the test.
    QTimer closer;
    int polls = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) {
        if (++polls > 500) closer.stop();
        return;
      }
      closer.stop();
      for (QAction* action : menu->actions()) seen << action->text();
      if (choose && !menu->actions().isEmpty()) menu->actions().front()->trigger();
      menu->close();
    });
    closer.start(10);
    open();
    QApplication::processEvents();
    return seen;
  }
};

TEST_F(PortSelectorTest, CheckedItemChosenAgainAfterTheDeviceWasLostOpensItsPort) {
  Items().at(1)->click();
  ASSERT_TRUE(port.IsOpen());
  port.Unplug("device unplugged");
  ASSERT_FALSE(port.IsOpen());
  EXPECT_FALSE(Items().at(1)->isChecked()) << "a lost port is shown lost";

  Items().at(1)->click();
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Port(), 5);
  EXPECT_EQ(port.opens, 2);
  EXPECT_TRUE(Items().at(1)->isChecked());
  EXPECT_TRUE(Find<QAction>("SpTBXFindMTEs")->isEnabled());
}

TEST_F(PortSelectorTest, LoneItemStaysCheckedWhateverIsClicked) {
  port.present = {5};
  QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(ItemTexts(), QStringList{"5"});
  for (int click = 0; click < 3; ++click) {
    Items().front()->click();
    EXPECT_TRUE(Items().front()->isChecked()) << click;
    EXPECT_TRUE(port.IsOpen()) << click;
  }
  EXPECT_EQ(port.opens, 1);
}

// Without a port open the arrows choose, as in any radio group; with one open they only move,
// so the line to the units is never dropped by a stray key, and Space or Enter chooses.
TEST_F(PortSelectorTest, ArrowKeysChooseOnlyWhileNoPortIsOpen) {
  Items().at(0)->click();
  port.Unplug("Input/output error");
  Items().at(0)->setFocus();
  // The two items stand side by side.
  QTest::keyClick(Items().at(0), Qt::Key_Right);
  EXPECT_TRUE(Items().at(1)->isChecked());
  ASSERT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Port(), 5);

  struct Case {
    Qt::Key key;
    int focused;
    int port;
    int opens;
  };
  const Case cases[] = {
      {Qt::Key_Left, 0, 5, 2}, {Qt::Key_Down, 1, 5, 2}, {Qt::Key_Up, 0, 5, 2},
      {Qt::Key_Return, 0, 3, 3}, {Qt::Key_Right, 1, 3, 3}, {Qt::Key_Space, 1, 5, 4},
  };
  for (const Case& c : cases) {
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(QApplication::focusWidget(), Items().at(c.focused)) << c.key;
    EXPECT_EQ(port.Port(), c.port) << c.key;
    EXPECT_EQ(port.opens, c.opens) << c.key;
    EXPECT_TRUE(port.IsOpen()) << c.key;
  }
}

TEST_F(PortSelectorTest, LookingAgainOffersPortsPluggedInSinceAndKeepsTheOpenOneChosen) {
  Items().at(1)->click();
  port.present = {1, 5, 12};
  const std::size_t from = model.mmo1.size();
  QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(ItemTexts(), (QStringList{"1", "5", "12"}));
  EXPECT_TRUE(Items().at(1)->isChecked()) << "the open port, though it probes as taken, is ours";
  EXPECT_EQ(Items().at(2)->toolTip(), "mem12");
  EXPECT_EQ(model.mmo1.at(from), "Ports found: COM1, COM5, COM12");
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.opens, 1);

  Items().at(2)->click();
  EXPECT_EQ(port.Port(), 12);
  EXPECT_TRUE(port.IsOpen());
}

TEST_F(PortSelectorTest, ContextMenuMenuKeyAndShiftF10OfferLookForPortsAgain) {
  auto* selector = Find<QWidget>("rgCOMPorts");
  Items().at(0)->setFocus();
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"right button",
       [&] {
         QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10},
                                 selector->mapToGlobal(QPoint(10, 10)));
         QApplication::sendEvent(selector, &event);
       }},
      {"Menu key",
       [&] {
         QContextMenuEvent event(QContextMenuEvent::Keyboard, {5, 5},
                                 Items().at(0)->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(Items().at(0), &event);
       }},
      {"Shift+F10",
       [&] {
         Items().at(0)->setFocus();
         QTest::keyClick(Items().at(0), Qt::Key_F10, Qt::ShiftModifier);
       }},
  };
  for (const auto& [way, open] : ways) {
    // The offscreen platform leaves no window active after a menu closed.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(ContextMenu(open, false), QStringList{"Look for ports again"}) << way;
  }

  port.present = {3, 5, 7};
  ContextMenu(ways[0].second, true);
  EXPECT_EQ(ItemTexts(), (QStringList{"3", "5", "7"}));
}

}  // namespace
}  // namespace telvane::testing
