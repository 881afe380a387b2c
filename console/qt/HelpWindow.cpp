#include "console/qt/HelpWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace telvane {

namespace {

// A heading's anchor as GitHub names it: lower case, punctuation dropped, blanks as hyphens.
QString Slug(const QString& heading) {
  QString slug = heading.toLower();
  slug.remove(QRegularExpression(QStringLiteral("[^\\w\\- ]")));
  slug.replace(QChar(' '), QChar('-'));
  return slug;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  // Within the screen, however large the scale factor makes the window.
  const QSize room = screen()->availableGeometry().size();
  resize(std::min(720, room.width()), std::min(640, room.height()));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpText");
  browser_->setAccessibleName("User guide");
  browser_->setOpenLinks(false);
  // A caret the arrow keys move, so a screen reader reads the guide line by line and from the
  // caret on (Say All); Tab still goes from link to link and Enter follows one.
  browser_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = NameHeadings();
    setWindowTitle(title.isEmpty() ? "Telvane" : title);
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QString HelpWindow::ShowGuide(const QString& markdownPath) {
  QFile guide(markdownPath);
  if (!guide.open(QIODevice::ReadOnly))
    return QString("The user guide %1 cannot be read: %2").arg(markdownPath, guide.errorString());
  browser_->setSource(QUrl::fromLocalFile(QFileInfo(markdownPath).absoluteFilePath()),
                      QTextDocument::MarkdownResource);
  return {};
}

// The guide's own links stay here; a web or mail link opens outside, any other kind nowhere.
void HelpWindow::Follow(const QUrl& link) {
  const QString scheme = link.scheme();
  if (scheme == "http" || scheme == "https" || scheme == "mailto") {
    QDesktopServices::openUrl(link);
    return;
  }
  if (!scheme.isEmpty() && scheme != "file") return;
  const QUrl target = browser_->source().resolved(link);
  if (target.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment)) {
    browser_->scrollToAnchor(target.fragment());
    return;
  }
  if (!QFileInfo(target.toLocalFile()).isReadable()) return;
  browser_->setSource(target);
}

QString HelpWindow::NameHeadings() {
  QString first;
  QTextDocument* document = browser_->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0) continue;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorNames({Slug(block.text())});
    cursor.mergeCharFormat(anchor);
    if (first.isEmpty()) first = block.text();
  }
  return first;
}

}  // namespace telvane
