#pragma once
// The window's end of the announcements: a notification that assistive technology is told
// of each time it appears, with the announced text as its name. Orca speaks a notification
// when it shows, wherever the focus is, and leaves the focus where it was; text changes and
// alert events of an ordinary label it does not speak. The line draws nothing and has no room
// of its own on screen: what it says, the trace and the indicators already show.
#include <QLabel>

#include "console/Announcer.h"

namespace telvane {

class Announcement : public QLabel {
  Q_OBJECT

 public:
  explicit Announcement(QWidget* parent);

  void Say(const QString& text, Urgency urgency);

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace telvane
