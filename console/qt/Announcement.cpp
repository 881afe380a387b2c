#include "console/qt/Announcement.h"

#include <QAccessible>

namespace telvane {

Announcement::Announcement(QWidget* parent) : QLabel(parent) {
  setObjectName("lblAnnouncement");
  setGeometry(0, 0, 1, 1);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

// Hidden and shown again, so that a text like the last one is announced again too.
void Announcement::Say(const QString& text, Urgency urgency) {
  hide();
  setText(text);
  setAccessibleName(text);
  show();
  raise();
  if (urgency != Urgency::Urgent) return;
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace telvane
