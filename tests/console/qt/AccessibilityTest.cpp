// What assistive technology reads and writes, through Qt's accessibility interfaces (the
// AT-SPI bridge serves these same interfaces to screen readers).
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QPushButton>

#include "console/qt/Led.h"
#include "console/qt/SpinBox.h"
#include "console/qt/Trace.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

// Throws instead of returning null, so a widget without an accessible interface fails its test at
// once rather than crashing on a null pointer.
class AccessibilityTest : public WindowFixture {
 protected:
  static QAccessibleInterface* Of(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    if (!found) throw std::runtime_error("no accessible interface");
    return found;
  }
};

TEST_F(AccessibilityTest, SpinEditTellsItsNumberRangeAndStep) {
  struct Case {
    const char* name;
    int value, min, max, step;
  };
  // Each row gives the value, minimum, maximum and step the spin box must report through its value
  // interface.
  const Case cases[] = {{"seLoops", 10, 10, 1000, 10},
                        {"seMTEInterval", 250, 200, 300, 10},
                        {"seNextDive", 120, 100, 500, 100},
                        {"seReset", 8000, 1000, 10000, 1000}};
  for (const Case& c : cases) {
    QAccessibleInterface* spin = Of(Find<SpinBox>(c.name));
    EXPECT_EQ(spin->role(), QAccessible::SpinBox) << c.name;
    QAccessibleValueInterface* value = spin->valueInterface();
    ASSERT_TRUE(value) << c.name;
    EXPECT_EQ(value->currentValue().toInt(), c.value) << c.name;
    EXPECT_EQ(value->minimumValue().toInt(), c.min) << c.name;
    EXPECT_EQ(value->maximumValue().toInt(), c.max) << c.name;
    EXPECT_EQ(value->minimumStepSize().toInt(), c.step) << c.name;
  }
  // The accessible name carries the current value in parentheses after the label.
  EXPECT_EQ(Of(Find<SpinBox>("seMTEInterval"))->text(QAccessible::Name), "Find MTEs (250)");
  // A typed value counts as typed until the field loses the focus.
  model.SpinTyped("seMTEInterval", "999");
  // 999 is above the maximum of 300, yet it is reported unchanged while the field still has the
  // focus.
  EXPECT_EQ(Of(Find<SpinBox>("seMTEInterval"))->valueInterface()->currentValue().toInt(), 999);
  EXPECT_EQ(Of(Find<SpinBox>("seMTEInterval"))->text(QAccessible::Value), "999");
}

TEST_F(AccessibilityTest, WrittenNumberGoesThroughTheChangeHandlerBroughtIntoRange) {
  struct Case {
    QVariant written;
    int stored;
  };
  // The cases share one spin box and run in order: 999 is brought down to 300, 5 up to 200, the
  // string "260" is read as a number, and "abc" leaves the previous 260 in place.
  const Case cases[] = {{270, 270}, {999, 300}, {5, 200}, {"260", 260}, {"abc", 260}};
  auto* spin = Find<SpinBox>("seMTEInterval");
  QAccessibleValueInterface* value = Of(spin)->valueInterface();
  for (const Case& c : cases) {
    value->setCurrentValue(c.written);
    // Checking the engine's FindInterval shows the written value reached the change handler, not
    // only the widget.
    EXPECT_EQ(engine.FindInterval, c.stored) << c.written.toString().toStdString();
    EXPECT_EQ(spin->Shown().Text, std::to_string(c.stored));
    EXPECT_EQ(value->currentValue().toInt(), c.stored);
  }
  // The echo loops' handler recomputes the duration estimate, as typing does.
  const std::string before = model.Label("lblTime");
  Of(Find<SpinBox>("seLoops"))->valueInterface()->setCurrentValue(500);
  EXPECT_EQ(model.SpinValue("seLoops"), 500);
  EXPECT_NE(model.Label("lblTime"), before);
}

TEST_F(AccessibilityTest, MainWindowIsAFrameNamedByItsCaption) {
  model.SetCaption("Telvane Utility v 1.0.0.0");
  QAccessibleInterface* frame = Of(&window);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name), "Telvane Utility v 1.0.0.0");
}

// A description joins the judge number, the serial code and a battery word with its level (87
// good, 45 weak, 12 low); a judge the scan did not report reads "no report", as every LED does
// after ResetLEDs.
TEST_F(AccessibilityTest, IndicatorsDescribeWhatTheOperatorSees) {
  PortItem(0)->click();
  Scan({{"01", "87"}, {"02", "45"}, {"03", "12"}});
  const std::pair<const char*, const char*> described[] = {
      {"LED1", "Judge 1. Serial code S01X. battery good (87)"},
      {"LED2", "Judge 2. Serial code S02X. battery weak (45)"},
      {"LED3", "Judge 3. Serial code S03X. battery low (12)"},
      {"LED4", "Judge 4. no report"},
  };
  for (const auto& [name, description] : described) {
    QAccessibleInterface* led = Of(Find<Led>(name));
    EXPECT_EQ(led->text(QAccessible::Description), description) << name;
  }
  // The name stays "MTE n", apart from the description.
  EXPECT_EQ(Of(Find<Led>("LED1"))->text(QAccessible::Name), "MTE 1");
  model.ResetLEDs();
  EXPECT_EQ(Of(Find<Led>("LED1"))->text(QAccessible::Description), "Judge 1. no report");
}

TEST_F(AccessibilityTest, TraceIsReadOnlyMultiLineText) {
  model.Trace("==> Hello 1");
  // Events are processed so the trace widget holds the new line before its accessible text is
  // read.
  QApplication::processEvents();
  QAccessibleInterface* trace = Of(Find<Trace>("mmo1"));
  EXPECT_EQ(trace->text(QAccessible::Name), "Trace");
  const QAccessible::State state = trace->state();
  EXPECT_TRUE(state.readOnly);
  EXPECT_TRUE(state.multiLine);
  EXPECT_FALSE(state.editable);
  ASSERT_TRUE(trace->textInterface());
  // Each line ends with its line break, so new lines are told as one insertion at the end.
  EXPECT_EQ(trace->textInterface()->text(0, trace->textInterface()->characterCount()),
            "==> Hello 1\n");
}

// Names that assistive technology already announces for buttons and LEDs must keep their wording.
TEST_F(AccessibilityTest, ExistingNamesStay) {
  EXPECT_EQ(Of(Find<QPushButton>("btnPoll"))->text(QAccessible::Name), "Poll Awards");
  EXPECT_EQ(Of(Find<QToolButton>("SpTBXFindMTEs"))->text(QAccessible::Name), "Find MTEs");
  EXPECT_EQ(Of(Find<Led>("LED11"))->text(QAccessible::Name), "MTE 11");
}

}  // namespace
}  // namespace telvane::testing
