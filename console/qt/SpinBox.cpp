/*
 * Shows the model's spin edit and reports operator input as signals instead of changing its own
 * value. Steps and focus loss are emitted for the model to act on.
 */
#include "console/qt/SpinBox.h"

#include <QAccessible>
#include <QLineEdit>

namespace telvane {

SpinBox::SpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAccelerated(true);
  connect(lineEdit(), &QLineEdit::textEdited, this, &SpinBox::typed);
}

void SpinBox::Show(const SpinEdit& spin) {
  // The value from before is kept so the accessibility event below fires only on a real change.
  const int before = spin_.Value();
  spin_ = spin;
  const QString text = QString::fromStdString(spin.Text);
  if (lineEdit()->text() != text) lineEdit()->setText(text);
  if (spin_.Value() == before) return;
  QAccessibleValueChangeEvent event(this, spin_.Value());
  QAccessible::updateAccessibility(&event);
}

// Emits the step count without touching the text; the model decides and calls Show.
void SpinBox::stepBy(int steps) { emit stepped(steps); }

void SpinBox::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  emit focusLost();
}

}  // namespace telvane
