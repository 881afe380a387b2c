#pragma once
// The window's end of the announcements: a notification that assistive technology is told
// of each time it appears, with the announced text as its name. Orca 43 speaks a notification
// when it starts showing, wherever the focus is, and leaves the focus where it was
// ("notification Port open: COM42."). Tried under Orca 43 with Qt 6.4, and not spoken: an
// alert shown, the Alert event (Qt does not pass it on to AT-SPI), the name or text of a label
// changing, and a new name or description of the focused control. The line
// draws nothing and has no room of its own on screen: what it says, the trace and the
// indicators already show.
#include <QLabel>

namespace telvane {

class Announcement : public QLabel {
  Q_OBJECT

 public:
  explicit Announcement(QWidget* parent);

  // Urgent and polite texts are said the same way: the notification is the only thing Orca
  // speaks, and the announcer has already let the urgent ones through first.
  void Say(const QString& text);

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace telvane
