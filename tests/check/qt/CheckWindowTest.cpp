// The readiness check in the window: its place in the Misc menu with its key, the dialog
// refusing a wrong expected list without starting anything, and the verdict band and the
// indicators as a screen reader reads them.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "check/qt/CheckDialog.h"
#include "check/qt/ReadinessCheck.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

// The tests use window, model, engine, clock, port and languages from WindowFixture; this fixture
// adds nothing of its own.
class CheckWindowTest : public WindowFixture {};

TEST_F(CheckWindowTest, AWrongExpectedListIsNamedAndStartsNothing) {
  // The port is opened first so that a valid list could really write to the line; with a closed
  // port, an unchanged write count would prove nothing.
  PortItem(0)->click();
  ASSERT_TRUE(engine.COMPort.IsOpen());
  CheckDialog dialog(model, engine, clock, nullptr, &window);
  // This is the baseline that each refused entry must leave untouched.
  const std::size_t writes = port.writes.size();
  struct Case {
    const char* typed;
    const char* message;
  };
  // The cases cover both sides of the 1 to 11 range, an entry that is not a number, and a
  // duplicate. Each message quotes the entry that was refused.
  for (const Case& c : {Case{"0", "Expected units: '0' is not from 1 to 11"},
                        Case{"12", "Expected units: '12' is not from 1 to 11"},
                        Case{"1,x,3", "Expected units: 'x' is not a number"},
                        Case{"2,4,2", "Expected units: judge 2 is given twice"}}) {
    SCOPED_TRACE(c.typed);
    dialog.findChild<QLineEdit*>("edExpected")->setText(c.typed);
    dialog.findChild<QPushButton*>("btnStartCheck")->click();
    // Run() stays empty while no check has started; later in this test it yields the running
    // check.
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(dialog.findChild<QLabel*>("lblCheckProgress")->text().toStdString(), c.message);
    EXPECT_EQ(port.writes.size(), writes) << "nothing went on the line";
    // A refused list produces no verdict, so the band stays empty.
    EXPECT_TRUE(model.Readiness().Band.empty());
  }
  // The same dialog still starts a check after four refusals, which shows that a refusal leaves no
  // state behind.
  dialog.findChild<QLineEdit*>("edExpected")->setText("1,2");
  dialog.findChild<QPushButton*>("btnStartCheck")->click();
  ASSERT_TRUE(dialog.Run());
  EXPECT_TRUE(dialog.Running());
  EXPECT_GT(port.writes.size(), writes) << "the scan started";
  EXPECT_TRUE(dialog.findChild<QPushButton*>("btnCancelCheck")->isEnabled());
  dialog.findChild<QPushButton*>("btnCancelCheck")->click();
  // The bound is 20000 virtual milliseconds. A true result means the cancelled scan drained every
  // pending timer.
  ASSERT_TRUE(clock.RunUntilIdle(20000));
  EXPECT_TRUE(dialog.Run()->Finished());
  EXPECT_EQ(dialog.Run()->Results().Ending, CheckResults::End::Cancelled);
  EXPECT_TRUE(dialog.findChild<QPushButton*>("btnSaveReport")->isEnabled());
  // rfind(prefix, 0) == 0 is a starts-with test: a cancelled check gives a "Not ready" verdict.
  EXPECT_EQ(model.Readiness().Band.rfind("Not ready: ", 0), 0u) << model.Readiness().Band;

  // Another language: the dialog and the verdict follow it.
  QObject::connect(&window, &TfrmMain::Retranslated, &dialog, &CheckDialog::Retranslate);
  // Only the Retranslated connection above carries the switch into the dialog. The expected texts
  // below are German.
  languages.SetActiveLanguage(4);
  EXPECT_EQ(dialog.findChild<QPushButton*>("btnStartCheck")->text().toStdString(), "Prüfung starten");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Bereitschaftsprüfung");
  EXPECT_EQ(model.Readiness().Band.rfind("Nicht bereit: ", 0), 0u) << model.Readiness().Band;
  EXPECT_NE(model.Readiness().Band.find("Prüfung abgebrochen"), std::string::npos) << model.Readiness().Band;
  // The label shown in the window carries exactly the model's band text.
  EXPECT_EQ(Find<QLabel>("lblReadiness")->text().toStdString(), model.Readiness().Band);
}

TEST_F(CheckWindowTest, TheBandAndEachIndicatorSayTheVerdictInWords) {
  // Two units answer the scan with their address and battery level.
  Scan({{"01", "88"}, {"02", "91"}});
  // Judge 3 is expected but never answered, so the verdict is not ready.
  model.SetExpectedJudges({1, 2, 3});
  ReadinessShown shown;
  shown.Band = "Not ready: 2 of 3 \u2014 judge 3 not found";
  shown.Line = Verdict::NotReady;
  // Units is indexed from 0: Units[0] belongs to LED1 and Units[2] to LED3, as the descriptions
  // below show.
  shown.Units[0] = "ready";
  shown.Units[2] = "not ready \u2014 not found";
  model.ShowReadiness(shown);

  auto* band = Find<QLabel>("lblReadiness");
  EXPECT_TRUE(band->isVisibleTo(&window));
  EXPECT_EQ(band->text().toStdString(), shown.Band);
  EXPECT_EQ(band->accessibleName().toStdString(), "Readiness verdict");
  EXPECT_EQ(band->accessibleDescription().toStdString(), shown.Band);
  // The not-ready verdict paints the band's window role in this red.
  EXPECT_EQ(band->palette().color(QPalette::Window), QColor(255, 160, 160));
  // The band pushes the trace memo down: its top must be at or below the band's bottom edge.
  EXPECT_GE(Find<QWidget>("mmo1")->y(), band->geometry().bottom()) << "the trace moved below the band";

  auto* led1 = Find<QWidget>("LED1");
  auto* led3 = Find<QWidget>("LED3");
  // The parts are joined with ". " in this order: judge, serial code from the scan, battery word
  // with its level, and the verdict text.
  EXPECT_EQ(led1->accessibleDescription().toStdString(), "Judge 1. Serial code S01X. battery good (88). ready");
  // A judge that never answered shows "not found" in place of its serial code and battery.
  EXPECT_EQ(led3->accessibleDescription().toStdString(), "Judge 3. not found. not ready \u2014 not found");
  EXPECT_NE(led3->toolTip().toStdString().find("not ready \u2014 not found"), std::string::npos)
      << led3->toolTip().toStdString();

  // Link statistics: the expected judge has a row of its own.
  window.ShowLinkStats();
  auto* table = window.findChild<QTableWidget*>("tblLinkStats");
  ASSERT_TRUE(table);
  // There are three rows: the two units found plus the expected judge 3, which has no reply.
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->item(2, 0)->text(), "3");
  // Column 12 carries the not-found state of the missing judge.
  EXPECT_EQ(table->item(2, 12)->text(), "not found");
}

TEST_F(CheckWindowTest, TheMiscMenuOffersTheCheckWithItsKeyWhileThePortIsOpen) {
  // The test later presses Ctrl+K and expects the action to fire, so ReadinessCheckKey is that
  // combination.
  QAction* item = window.AddMiscCommand("Check.Menu", "cog-outline", ReadinessCheckKey);
  int opened = 0;
  QObject::connect(item, &QAction::triggered, [&] { ++opened; });
  EXPECT_EQ(item->text().toStdString(), "Readiness check\u2026");
  // The action stays disabled until a port is open.
  EXPECT_FALSE(item->isEnabled()) << "no port open yet";
  PortItem(0)->click();
  EXPECT_TRUE(item->isEnabled());
  // The window must be active, or the key press would not reach the shortcut.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
  // Exactly one trigger means the key neither missed nor fired twice.
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace telvane::testing
