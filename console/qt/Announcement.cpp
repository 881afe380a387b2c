#include "console/qt/Announcement.h"

namespace telvane {

Announcement::Announcement(QWidget* parent) : QLabel(parent) {
  setObjectName("lblAnnouncement");
  setGeometry(0, 0, 1, 1);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

// Hidden and shown again, so that a text like the last one is announced again too: Orca
// speaks the notification on the change of its showing state, not on a change of its name.
void Announcement::Say(const QString& text) {
  hide();
  setText(text);
  setAccessibleName(text);
  show();
  raise();
}

}  // namespace telvane
