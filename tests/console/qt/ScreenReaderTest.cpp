// What a screen reader user meets in the main window: the announcements, where the focus is
// at the start, what the key of an unavailable command says, and the indicators' descriptions
// in the active language, all read through Qt's accessibility interfaces.
#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "console/qt/Led.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

class ScreenReaderTest : public WindowFixture {
 protected:
  ScreenReaderTest() {
    model.AttachTimers(clock);
    Find<QWidget>("lblAnnouncement")->installEventFilter(&recorder);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    recorder.shown.clear();
  }

  // The announcement line's accessible name each time it starts showing as a notification:
  // that change of state is what Orca speaks. Qt hands its accessibility events to a handler
  // only while a platform bridge is active, and offscreen there is none, so the appearance
  // itself is counted, with the role the bridge would report.
  struct Recorder : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() != QEvent::Show) return false;
      QAccessibleInterface* line = QAccessible::queryAccessibleInterface(watched);
      shown << (line->role() == QAccessible::Notification ? "" : "not a notification: ") +
                   line->text(QAccessible::Name);
      return false;
    }
    QStringList shown;
  } recorder;
  QStringList& shown() { return recorder.shown; }

  QString Description(const char* led) const {
    return QAccessible::queryAccessibleInterface(Find<Led>(led))->text(QAccessible::Description);
  }
};

TEST_F(ScreenReaderTest, AnnouncementIsANotificationShownOnceForEachTextWithoutTakingTheFocus) {
  QWidget* focused = QApplication::focusWidget();
  model.Announcements.Announce("Port open: COM3");
  model.Announcements.Announce("Port open: COM3");
  clock.Advance(Announcer::GapMs);
  QAccessibleInterface* line = QAccessible::queryAccessibleInterface(Find<QWidget>("lblAnnouncement"));
  EXPECT_EQ(line->role(), QAccessible::Notification);
  EXPECT_EQ(shown(), (QStringList{"Port open: COM3", "Port open: COM3"}))
      << "the same words a second apart are two events, each said";
  EXPECT_EQ(QApplication::focusWidget(), focused);
}

TEST_F(ScreenReaderTest, FocusStartsOnThePortSelectorAndTheKeyOfAnUnavailableCommandSaysWhy) {
  EXPECT_EQ(QApplication::focusWidget(), PortItem(0));
  EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus frame is drawn";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  EXPECT_EQ(shown(), QStringList{"Choose a port first"});
  PortItem(0)->click();
  clock.Advance(Announcer::GapMs);
  shown().clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
  clock.Advance(Announcer::GapMs);
  EXPECT_EQ(shown(), QStringList{"Find the units first"});
}

TEST_F(ScreenReaderTest, IndicatorDescriptionsSayJudgeSerialBatteryAndAwardInTheActiveLanguage) {
  PortItem(0)->click();
  Scan({{"01", "80"}, {"02", "35"}});
  port.Receive(AwardReply("02", "   8.0"));
  EXPECT_EQ(Description("LED2").toStdString(), "Judge 2. Serial code S02X. battery weak (35). award 8.0");
  EXPECT_EQ(Description("LED5").toStdString(), "Judge 5. no report");
  languages.SetActiveLanguage(4);
  EXPECT_TRUE(Description("LED2").startsWith("Richter 2. ")) << Description("LED2").toStdString();
  EXPECT_TRUE(Description("LED2").contains("Batterie schwach (35)"));
  EXPECT_TRUE(Description("LED2").contains("Wertung 8.0"));
  EXPECT_EQ(Description("LED5").toStdString(), "Richter 5. keine Meldung");
}

}  // namespace
}  // namespace telvane::testing
