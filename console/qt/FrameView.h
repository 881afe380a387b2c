#pragma once
// The byte view: the frame on the trace's caret line, byte by byte, in its own window beside
// the main one. Each field is a row with its name, position, bytes in hexadecimal and as
// text; a field that is not what it should be is marked in words, not only in colour. It
// follows the caret while it is open.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QTextBrowser;

namespace telvane {

class FrameView : public QWidget {
  Q_OBJECT

 public:
  // `text` gives a caption in the active language by its key.
  FrameView(std::function<QString(const char*)> text, QWidget* parent);

  // Shows a frame's bytes, or says that the line holds none.
  void ShowFrame(const std::optional<std::string>& bytes);
  void RetranslateUi();
  QString Shown() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<QString(const char*)> text_;
  QTextBrowser* view_;
  std::optional<std::string> bytes_;
};

}  // namespace telvane
