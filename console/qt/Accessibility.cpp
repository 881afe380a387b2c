#include "console/qt/Accessibility.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "console/qt/Announcement.h"
#include "console/qt/Main.h"
#include "console/qt/SpinBox.h"

namespace telvane {

namespace {

// Qt's own spin-box interface reads and writes a "value" property this field does not have:
// the number read as 0 and a written one was lost.
class SpinBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpinBoxAccessible(SpinBox* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return QString::fromStdString(Spin()->Shown().Text);
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return Spin()->Shown().Value(); }
  void setCurrentValue(const QVariant& value) override {
    bool number = false;
    const int written = value.toInt(&number);
    if (number) Spin()->Write(written);
  }
  QVariant maximumValue() const override { return Spin()->Shown().Max; }
  QVariant minimumValue() const override { return Spin()->Shown().Min; }
  QVariant minimumStepSize() const override { return Spin()->Shown().Step; }

 private:
  SpinBox* Spin() const { return static_cast<SpinBox*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(SpinBox::staticMetaObject.className()))
    return new SpinBoxAccessible(static_cast<SpinBox*>(object));
  // Shown, a notification is spoken wherever the focus is.
  if (className == QLatin1String(Announcement::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  // A plain widget is announced as a "filler"; the main window is a frame, named by its
  // caption.
  if (className == QLatin1String(TfrmMain::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace telvane
