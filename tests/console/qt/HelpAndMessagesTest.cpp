// Help opens the user guide in the program's own window; message boxes speak the active
// language.
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "console/HelpTarget.h"
#include "console/qt/Help.h"
#include "console/qt/HelpWindow.h"
#include "console/qt/MessageBox.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

// Stands in for the desktop's web browser.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Q_INVOKABLE lets QDesktopServices call this method by the name given to setUrlHandler. Each
  // call appends one entry, so the size of opened counts the links sent outside the program.
  Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url); }
  std::vector<QUrl> opened;
};

// Each test gets a temporary folder holding the user guide and a second page, and any https link
// is routed to web_ instead of a real browser.
class HelpTest : public WindowFixture {
 protected:
  void SetUp() override {
    // Every Write and Folder call uses this directory, so a directory that could not be created
    // stops the test here.
    ASSERT_TRUE(folder_.isValid());
    QString filler;
    // Two hundred filler paragraphs push the "Keyboard keys" heading well below the first screen.
    // A jump to its anchor must then move the scroll bar off zero.
    for (int i = 0; i < 200; ++i) filler += QString("Line %1 of the guide.\n\n").arg(i);
    // The guide carries one link of each kind the browser tests follow: an in-page anchor, a
    // relative page and a web address.
    Write(UserGuideName,
          "# Telvane guide\n\n[Keys](#keyboard-keys), [other](other.md), "
          "[web](https://example.org/telvane)\n\n" +
              filler + "## Keyboard keys\n\nF5 finds the units.\n");
    Write("other.md", "# Other page\n\nElsewhere.\n");
    // The handler points at this fixture's recorder, which is destroyed with the fixture, so
    // TearDown has to unregister it again.
    QDesktopServices::setUrlHandler("https", &web_, "Open");
  }
  void TearDown() override { QDesktopServices::unsetUrlHandler("https"); }

  // An ASSERT failure here only returns from this helper, but gtest still marks the calling test
  // as failed.
  void Write(const QString& name, const QString& text) {
    QFile file(folder_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  std::string Folder() const { return folder_.path().toStdString() + "/"; }
  // Returns the HelpWindow child of the main window, or null when OpenHelp made none. Calling it
  // twice shows whether a second open reuses the first window.
  HelpWindow* Open() {
    OpenHelp(Folder(), model, &window);
    return window.findChild<HelpWindow*>();
  }

  QTemporaryDir folder_;
  UrlRecorder web_;
};

TEST_F(HelpTest, GuideOpensInTheProgramsOwnWindowOnceAndEscapeClosesIt) {
  window.show();
  HelpWindow* help = Open();
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->isVisible());
  // The window shows the guide's first heading without its "#" marker, and the same text becomes
  // the title.
  EXPECT_TRUE(help->findChild<QTextBrowser*>()->toPlainText().startsWith("Telvane guide"));
  EXPECT_EQ(help->windowTitle(), "Telvane guide");
  EXPECT_TRUE(messages.empty());

  // A second open must hand back the same object and leave exactly one HelpWindow child.
  EXPECT_EQ(Open(), help);
  EXPECT_EQ(window.findChildren<HelpWindow*>().size(), 1);

  help->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  // QPointer becomes null if Escape deletes the window instead of hiding it, so the check holds
  // either way without touching freed memory.
  QPointer<HelpWindow> closing = help;
  QTest::keyClick(help->findChild<QTextBrowser*>(), Qt::Key_Escape);
  EXPECT_FALSE(closing && closing->isVisible());
}

TEST_F(HelpTest, LinksToHeadingsAndPagesStayInsideWebLinksGoOutsideWhenClicked) {
  HelpWindow* help = Open();
  ASSERT_TRUE(help);
  QTextBrowser* browser = help->findChild<QTextBrowser*>();
  // Lets the browser finish laying out the document before the starting scroll position is read.
  QApplication::processEvents();
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(web_.opened.empty());

  // Emitting the signal directly stands for a click, without having to find the link's position on
  // screen.
  emit browser->anchorClicked(QUrl("#keyboard-keys"));
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);

  emit browser->anchorClicked(QUrl("https://example.org/telvane"));
  ASSERT_EQ(web_.opened.size(), 1u);
  EXPECT_EQ(web_.opened[0], QUrl("https://example.org/telvane"));

  // A relative page loads in the same browser, so the browser's source changes to that file.
  emit browser->anchorClicked(QUrl("other.md"));
  EXPECT_EQ(browser->source().fileName(), "other.md");
  EXPECT_TRUE(browser->toPlainText().startsWith("Other page"));

  // Another kind of link is not followed.
  emit browser->anchorClicked(QUrl("ftp://example.org/file"));
  // The ftp link is ignored, so the browser still shows the page loaded before it.
  EXPECT_EQ(browser->source().fileName(), "other.md");
}

TEST_F(HelpTest, WhatCannotBeShownIsToldInABox) {
  HelpWindow help;
  // For an unreadable file, ShowGuide returns an error text instead of showing anything.
  EXPECT_TRUE(help.ShowGuide(folder_.filePath("missing.md")).contains("cannot be read"));

  QFile::remove(folder_.filePath(UserGuideName));
  OpenHelp(Folder(), model, &window);
  EXPECT_FALSE(window.findChild<HelpWindow*>());
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 checks only the start of the string, so this is a starts-with test.
  EXPECT_EQ(messages[0].rfind("Neither ", 0), 0u) << messages[0];
}

TEST_F(HelpTest, MessageBoxesAreTitledAndButtonedInTheActiveLanguage) {
  languages.SetActiveLanguage(4);
  auto error = MakeMessageBox(model.siLangRT1, MessageKind::Error, "Fehler beim Öffnen von COM3",
                              "", &window);
  EXPECT_EQ(error->windowTitle(), "Fehler");
  EXPECT_EQ(error->text(), "Fehler beim Öffnen von COM3");
  EXPECT_EQ(error->button(QMessageBox::Ok)->text(), "OK");
  EXPECT_EQ(error->icon(), QMessageBox::Critical);

  // These texts replace the translation's entries for language 4, and the next box made picks them
  // up.
  model.siLangRT1.SetText(4, "MsgDlg.Information", "Hinweis");
  model.siLangRT1.SetText(4, "MsgDlg.OK", "Weiter");
  auto information =
      MakeMessageBox(model.siLangRT1, MessageKind::Information, "Text", "Grund", &window);
  EXPECT_EQ(information->windowTitle(), "Hinweis");
  EXPECT_EQ(information->button(QMessageBox::Ok)->text(), "Weiter");
  // The fourth argument becomes the box's informative text.
  EXPECT_EQ(information->informativeText(), "Grund");

  // A title a translation leaves empty is English.
  model.siLangRT1.SetText(4, "MsgDlg.Error", "");
  EXPECT_EQ(MakeMessageBox(model.siLangRT1, MessageKind::Error, "x", "", &window)->windowTitle(),
            "Error");
}

}  // namespace
}  // namespace telvane::testing

#include "HelpAndMessagesTest.moc"
