// The program as main() builds it, with a real event loop, closing while its settings cannot
// be saved (the data folder does not exist): the failed save's box comes up while the window
// is still on screen, whichever way the window is closed, and the window closes after it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/qt/Program.h"
#include "tests/qt/EventLoop.h"

namespace telvane::testing {
namespace {

struct Box {
  std::string text;
  std::string detail;
  bool windowOnScreen;
};

class ProgramClose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(common_.isValid());
    // The machine-wide folder exists; Kelm/OstrelUtils below it does not.
    ASSERT_EQ(setenv("TELVANE_COMMON_APPDATA", common_.path().toLocal8Bit().constData(), 1), 0);
    iniPath_ = common_.path().toStdString() + "/Kelm/OstrelUtils/Telvane.ini";
    program_ = std::make_unique<Program>();
    program_->Start(QCoreApplication::applicationFilePath().toStdString());
    program_->Show();
    ASSERT_TRUE(RunEventsUntil([this] { return program_->frmMain.isVisible(); }));
  }
  void TearDown() override {
    program_.reset();
    unsetenv("TELVANE_COMMON_APPDATA");
  }

  // Runs `close` and whatever follows it. Each message box that comes up is recorded, with
  // whether the main window was on screen at that moment, and dismissed as an operator would.
  std::vector<Box> BoxesWhile(const std::function<void()>& close) {
    std::vector<Box> boxes;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      boxes.push_back({box->text().toStdString(), box->informativeText().toStdString(),
                       program_->frmMain.isVisible()});
      box->done(QMessageBox::Ok);
    });
    watch.start();
    close();
    // What main() does after the event loop ends: the settings are not saved a second time.
    program_->Close();
    return boxes;
  }

  void ExpectOneBoxOverTheWindowThenClosed(const std::vector<Box>& boxes) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to write to " + iniPath_);
    EXPECT_EQ(boxes[0].detail, "No such file or directory");
    EXPECT_TRUE(boxes[0].windowOnScreen);
    EXPECT_FALSE(program_->frmMain.isVisible());
    EXPECT_EQ(program_->model.mmo1.back(),
              "*** Unable to write to " + iniPath_ + ": No such file or directory");
  }

  QTemporaryDir common_;
  std::string iniPath_;
  std::unique_ptr<Program> program_;
};

TEST_F(ProgramClose, ExitShowsTheFailedSaveOverTheWindowThenCloses) {
  auto* exit = program_->frmMain.findChild<QAction*>("SpTBXExit");
  ASSERT_NE(exit, nullptr);
  ExpectOneBoxOverTheWindowThenClosed(BoxesWhile([&] { exit->trigger(); }));
}

// What the window system sends for the close box, Alt+F4 or the end of the session.
TEST_F(ProgramClose, CloseEventToTheWindowShowsTheFailedSaveOverTheWindowThenCloses) {
  QWindow* window = program_->frmMain.windowHandle();
  ASSERT_NE(window, nullptr);
  ExpectOneBoxOverTheWindowThenClosed(BoxesWhile([&] {
    QCloseEvent event;
    QApplication::sendEvent(window, &event);
  }));
}

}  // namespace
}  // namespace telvane::testing
