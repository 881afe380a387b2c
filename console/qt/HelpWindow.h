#pragma once
// The program's own help window: the user guide, Markdown rendered, in a window beside the
// main window. Links to other local documents and to headings ("#keyboard", named as on
// GitHub) open in it; web and mail links go to the desktop's programs, only when clicked.
// Escape closes it.
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace telvane {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Empty when the guide was read and shown; otherwise why it could not be.
  QString ShowGuide(const QString& markdownPath);

 private:
  void Follow(const QUrl& link);
  // Names each heading for links to it; answers the first heading, the window's title.
  QString NameHeadings();

  QTextBrowser* browser_;
};

}  // namespace telvane
