// Every built-in language fits the window: no text cut, no two controls over each other. CTest
// runs this program a second time with QT_SCALE_FACTOR=2, where glyphs are hinted at twice the
// size and round differently.
#include <QDir>

#include "tests/console/qt/TextFit.h"
#include "tests/console/qt/WindowFixture.h"

namespace telvane::testing {
namespace {

class TextFitTest : public WindowFixture {};

// Run with TELVANE_SCREENSHOT_DIR=<folder> (under xvfb-run with QT_QPA_PLATFORM=xcb) to save the
// window in each language as <language number>.png; the pictures in docs/ are made this way.
TEST_F(TextFitTest, EveryBuiltInLanguageFitsTheWindow) {
  window.show();
  PortItem(0)->click();
  Scan({{"01", "80"}, {"02", "45"}, {"03", "20"}});
  // Awards beside the judges, so the pictures show a filled table.
  for (const auto& [unit, award] : {std::pair{"01", "   7.5"}, {"02", "   8.0"}, {"03", "   7.0"}})
    port.Receive(AwardReply(unit, award));
  const QString screenshots = qEnvironmentVariable("TELVANE_SCREENSHOT_DIR");
  for (int language = 1; language <= Translator::LanguageCount; ++language) {
    languages.SetActiveLanguage(language);
    ASSERT_EQ(model.siLangRT1.Language(), language);
    QApplication::processEvents();
    for (const std::string& problem : FitProblems(window))
      ADD_FAILURE() << "language " << language << ": " << problem;
    if (!screenshots.isEmpty())
      window.grab().save(QDir(screenshots).filePath(QString("%1.png").arg(language)));
  }
}

}  // namespace
}  // namespace telvane::testing
