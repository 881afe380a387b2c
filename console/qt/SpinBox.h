#pragma once
// A typed-or-stepped integer field whose rules live in the window model, not here: what the
// operator types is reported as typed (a value out of range included), the arrows, the Up and
// Down keys, Page Up/Down and the wheel report steps, losing the focus is reported so the
// model can snap the value into range, and a value written by assistive technology is
// reported as such. The field shows the model's spin edit as it stands.
#include <QAbstractSpinBox>

#include "console/MainModel.h"

namespace telvane {

class SpinBox : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit SpinBox(QWidget* parent = nullptr);

  // Leaves the cursor alone when the text is already shown, so typing is not disturbed.
  void Show(const SpinEdit& spin);
  const SpinEdit& Shown() const { return spin_; }
  void stepBy(int steps) override;
  // Assistive technology sets a value.
  void Write(int value) { emit written(value); }

 signals:
  void typed(const QString& text);
  void stepped(int steps);
  void focusLost();
  void written(int value);

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void focusOutEvent(QFocusEvent* event) override;

 private:
  SpinEdit spin_;
};

}  // namespace telvane
