// The printed readiness report read back as a reader sees it (poppler's pdftotext and
// pdffonts), and its save flow with the dialog, the question and the failure box answered as
// an operator would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "reports/CheckReportTexts.h"
#include "reports/VerdictTexts.h"
#include "reports/qt/CheckReportPdf.h"
#include "reports/qt/SaveCheckReport.h"
#include "settings/TranslationFile.h"
#include "tests/support/SampleCheck.h"

namespace telvane::testing {
namespace {

constexpr int German = 4;

// Builds a translator for the report in the given language. The German verdict words are set here
// so the expectations below can name them. The language is chosen last, after every table is
// loaded.
Translator ReportTranslator(int language) {
  Translator translator;
  LoadVerdictTexts(translator);
  LoadCheckReportTexts(translator);
  LoadBuiltInTexts("Main", translator);
  // The verdict words as the translation tables give them.
  translator.SetText(German, "Check.Ready", "bereit");
  translator.SetText(German, "Check.Warning", "Warnung");
  translator.SetText(German, "Check.NotReady", "nicht bereit");
  translator.SetText(German, "Check.NotFound", "nicht gefunden");
  translator.SetLanguage(language);
  return translator;
}

// exitCode stays -1 when the tool did not end in time or did not exit normally.
struct ToolRun {
  int exitCode = -1;
  QString out;
};

ToolRun Poppler(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A tool that runs past 30 seconds yields exit code -1 and no output.
  if (!process.waitForFinished(30000)) return {};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput())};
}

// The text of the PDF with its layout kept, so a table row reads as one line.
QString TextOf(const QString& pdf) {
  // -layout keeps the columns in place, and "-" sends the text to standard output instead of a
  // file.
  const ToolRun run = Poppler("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  EXPECT_EQ(run.exitCode, 0) << pdf.toStdString();
  return run.out;
}

// The line holding every part, in order; empty when there is none.
QString LineWith(const QString& text, const QStringList& parts) {
  for (const QString& line : text.split('\n')) {
    qsizetype at = 0;
    bool all = true;
    for (const QString& part : parts) {
      at = line.indexOf(part, at);
      if (at < 0) {
        all = false;
        break;
      }
      at += part.size();
    }
    if (all) return line;
  }
  return {};
}

class CheckReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests read the PDF back with these tools and cannot run without them.
    for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo", "pdftoppm"})
      ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " missing: install poppler-utils";
  }
  // Writes into the temporary folder, which is removed with the fixture; an empty return means the
  // write worked.
  QString Write(const CheckResults& results, int language, const QString& name = "report.pdf") {
    const QString path = folder.filePath(name);
    EXPECT_EQ(WriteCheckReportPdf(results, ReportTranslator(language), path.toStdString()), "");
    return path;
  }
  QTemporaryDir folder;
};

TEST_F(CheckReportPdfTest, EveryUnitsRowTheLineAndTheVerdictReadBackInEachLanguage) {
  struct Case {
    const char* name;
    CheckResults results;
    int language;
    QStringList words;        // heading, verdict line, line figures, signature
    QString readyWord, warningWord, notReadyWord, notFoundWord;
  };
  const Case cases[] = {
      {"good, English", SampleGoodCheck(), Translator::English,
       {"Readiness check of the judges' units", "ready: 11 of 11 units ready", "Noise bytes 0",
        "Referee's signature"},
       "ready", "warning", "not ready", "not found"},
      {"failing, English", SampleCheck(), Translator::English,
       {"Readiness check of the judges' units", "not ready: 9 of 11 units ready", "Dropped packets 2",
        "Timed-out packets 1", "Noise bytes 17", "Operator's signature"},
       "ready", "warning", "not ready", "not found"},
      {"good, German", SampleGoodCheck(), German,
       {"Bereitschaftsprüfung der Kampfrichtergeräte", "11 von 11 Geräten bereit", "Störbytes 0",
        "Unterschrift des Schiedsrichters"},
       "bereit", "Warnung", "nicht bereit", "nicht gefunden"},
      {"failing, German", SampleCheck(), German,
       {"Bereitschaftsprüfung der Kampfrichtergeräte", "9 von 11 Geräten bereit", "Verworfene Pakete 2",
        "Störbytes 17", "Unterschrift des Bedieners"},
       "bereit", "Warnung", "nicht bereit", "nicht gefunden"},
  };
  // For each case, the fixed words must appear; then each unit's row is found and its verdict word
  // is checked.
  for (const Case& c : cases) {
    const QString text = TextOf(Write(c.results, c.language));
    for (const QString& word : c.words) EXPECT_TRUE(text.contains(word)) << c.name << ": " << word.toStdString();
    for (const CheckedUnit& unit : c.results.Units) {
      // Spaces around the number keep judge 1 from matching inside 11 or inside a figure.
      const QString judge = QString::number(unit.Link.Judge);
      if (!unit.Found) {
        // A unit never found has no serial code or battery, so its row is found by the judge and
        // the not-found words alone.
        EXPECT_NE(LineWith(text, {" " + judge + " ", c.notFoundWord}), "") << c.name << " judge " << unit.Link.Judge;
        continue;
      }
      // Judge, serial, battery, sent, replies and the verdict on one line, in that order.
      const QString row = LineWith(text, {" " + judge + " ", QString::fromStdString(unit.Link.Serial),
                                          QString::number(*unit.Link.Battery), "40"});
      ASSERT_NE(row, "") << c.name << " judge " << unit.Link.Judge << "\n" << text.toStdString();
      const QString word = unit.Result == Verdict::Ready     ? c.readyWord
                           : unit.Result == Verdict::Warning ? c.warningWord
                                                             : c.notReadyWord;
      // The verdict word must have a space before it and either a space after it or the end of the
      // line.
      EXPECT_TRUE(row.contains(" " + word + " ") || row.endsWith(" " + word))
          << c.name << ": " << row.toStdString();
    }
    // These header details come from the sample check and must appear in every language case.
    EXPECT_TRUE(text.contains("Aquatic Centre, pool 2")) << c.name;
    EXPECT_TRUE(text.contains("2026-12-13 09:15:02 +0100")) << c.name;
    EXPECT_TRUE(text.contains("/dev/ttyUSB0")) << c.name;
    EXPECT_TRUE(text.contains("FTDI FT232R USB UART (0403:6001)")) << c.name;
  }
  const QString failing = TextOf(Write(SampleCheck(), Translator::English));
  // A unit's reasons follow its verdict on the same row.
  EXPECT_NE(LineWith(failing, {"E8N114", "not ready", "wrong check characters: 40"}), "") << failing.toStdString();
  EXPECT_NE(LineWith(failing, {"E8N142", "35", "warning", "battery weak (35)"}), "") << failing.toStdString();

  // A unit that answered without being on the operator's list is said to be so, but only when
  // there was a list.
  CheckResults extra = SampleGoodCheck();
  // The eleventh unit answered but is not on a list of ten.
  extra.Units[10].Expected = false;
  extra.ExpectedCount = 10;
  EXPECT_NE(LineWith(TextOf(Write(extra, Translator::English, "extra.pdf")), {"E8N177", "ready", "not expected"}), "");
  // With no list (a count of 0), no unit is called unexpected, even though Expected is false on
  // every unit.
  extra.ExpectedCount = 0;
  for (CheckedUnit& unit : extra.Units) unit.Expected = false;
  EXPECT_FALSE(TextOf(Write(extra, Translator::English, "unlisted.pdf")).contains("not expected"));
}

// Chinese needs a font of its own beside the Latin one: each is embedded, so the page prints
// the same on a machine that lacks it, and its title reads back.
TEST_F(CheckReportPdfTest, EveryFontIsEmbeddedAndThePaperFollowsTheLocale) {
  constexpr int Chinese = 13;
  const struct {
    const char* name;
    int language;
    QLocale locale;
    QString paper, title;
  } cases[] = {
      {"german.pdf", German, QLocale(QLocale::German, QLocale::Germany), "(A4)",
       "Bereitschaftsprüfung der Kampfrichtergeräte"},
      {"english-us.pdf", Translator::English, QLocale(QLocale::English, QLocale::UnitedStates), "(letter)",
       "Readiness check of the judges' units"},
      {"english-ca.pdf", Translator::English, QLocale(QLocale::English, QLocale::Canada), "(letter)",
       "Readiness check of the judges' units"},
      {"chinese.pdf", Chinese, QLocale(QLocale::Chinese, QLocale::China), "(A4)",
       QString::fromUtf8("\xE8\xA3\x81\xE5\x88\xA4\xE7\xBB\x88\xE7\xAB\xAF")},
  };
  for (const auto& c : cases) {
    QFile file(folder.filePath(c.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The check goes straight to PDF bytes, with the locale passed in directly.
    file.write(CheckReportPdf(SampleCheck(), ReportTranslator(c.language), c.locale));
    file.close();
    const ToolRun fonts = Poppler("pdffonts", {file.fileName()});
    ASSERT_EQ(fonts.exitCode, 0);
    // pdffonts prints a heading line and a dashed line before one line per font, which is why the
    // loop below starts at the third line.
    const QStringList lines = fonts.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << fonts.out.toStdString();
    // The columns "emb sub uni" of each font: "yes" for embedded.
    const qsizetype embColumn = lines[0].indexOf("emb");
    for (qsizetype i = 2; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].mid(embColumn, 3), "yes") << c.name << ": " << lines[i].toStdString();
    const ToolRun info = Poppler("pdfinfo", {file.fileName()});
    EXPECT_TRUE(info.out.contains(c.paper)) << c.name << ": " << info.out.toStdString();
    // The whole report fits on one page.
    EXPECT_TRUE(info.out.contains("Pages:           1")) << c.name << ": " << info.out.toStdString();
    // The title must read back as text, not merely be drawn.
    EXPECT_TRUE(TextOf(file.fileName()).contains(c.title)) << c.name;
  }
}

TEST_F(CheckReportPdfTest, HostileOperatorTextIsPrintedShownSafelyAndCut) {
  CheckResults results = SampleCheck();
  // Control bytes, right-to-left and CJK letters, and far more than the page has room for.
  results.Operator = "Dana\x01\x1B[31m \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE8\xA3\x81\xE5\x88\xA4 " + std::string(10000, 'W');
  results.Event = std::string(3000, '\n') + "<b>&amp;</b>";
  results.Units[0].Link.Serial = std::string(500, 'S') + "\x07";
  const QString path = Write(results, Translator::English);
  // Even with these lengths, the PDF stays under 300 KiB.
  EXPECT_LT(QFile(path).size(), 300 * 1024);
  const ToolRun info = Poppler("pdfinfo", {path});
  ASSERT_EQ(info.exitCode, 0);
  const QString text = TextOf(path);
  // Control bytes are written out as <0xNN> rather than passed to the page as they are.
  EXPECT_TRUE(text.contains("Dana<0x01><0x1B>[31m")) << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("\xE8\xA3\x81\xE5\x88\xA4")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("\xE2\x80\xA6")));
  // The 10000 W's are cut well short of 200.
  EXPECT_FALSE(text.contains(QString(200, 'W')));
  EXPECT_FALSE(text.contains("<b>")) << "event text read as markup";
  // The 3000 line feeds are shown as <0x0A> and cut, so at most 120 of them reach the page.
  EXPECT_LE(text.count("<0x0A>"), 120);
}

TEST_F(CheckReportPdfTest, AFailedWriteGivesTheSystemsReasonAndLeavesNothingUnderTheName) {
  // A plain file stands where a folder is needed.
  QFile plain(folder.filePath("plain-file"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const Translator english = ReportTranslator(Translator::English);
  const std::string underAFile = folder.filePath("plain-file/report.pdf").toStdString();
  // Both failures return the reason as text.
  EXPECT_NE(WriteCheckReportPdf(SampleCheck(), english, underAFile), "");
  const std::string missing = folder.filePath("no-such-folder/report.pdf").toStdString();
  EXPECT_NE(WriteCheckReportPdf(SampleCheck(), english, missing), "");
  // A failed write does not create the missing folder.
  EXPECT_FALSE(QFile::exists(folder.filePath("no-such-folder")));
  // Hidden files are listed too, so any leftover partial file would show; only the plain file may
  // remain.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain-file"});
}

// Answers the next modal window with `answer` once it is up.
void WhenModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    timer->stop();
    timer->deleteLater();
    answer(modal);
  });
  timer->start();
}

TEST_F(CheckReportPdfTest, SaveOffersADatedNameAsksBeforeReplacingAndShowsWhyASaveFailed) {
  const Translator english = ReportTranslator(Translator::English);
  const CheckResults results = SampleCheck();
  const QString pdf = folder.filePath("telvane-check-2026-12-13-0915.pdf");

  // First save: the dialog opens in the last folder with the dated name; all three files written.
  QString offered, offeredIn;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    offered = dialog->selectedFiles().value(0);
    offeredIn = dialog->directory().absolutePath();
    static_cast<QDialog*>(dialog)->accept();
  });
  // On success, SaveCheckReport returns the folder the report was saved to, here the same folder
  // that was passed in as the last one.
  EXPECT_EQ(SaveCheckReport(nullptr, results, english, folder.path().toStdString()), folder.path().toStdString());
  EXPECT_EQ(QFileInfo(offered).fileName(), "telvane-check-2026-12-13-0915.pdf");
  EXPECT_EQ(offeredIn, QDir(folder.path()).absolutePath());
  for (const char* name : {"telvane-check-2026-12-13-0915.pdf", "telvane-check-2026-12-13-0915.csv",
                           "telvane-check-2026-12-13-0915.json"})
    EXPECT_TRUE(QFile::exists(folder.filePath(name))) << name;

  // Second save to the same name: the question comes; keeping the files goes back to the
  // dialog, where the operator cancels. Nothing was touched.
  QFile::resize(folder.filePath("telvane-check-2026-12-13-0915.csv"), 3);
  QString question;
  WhenModal([&](QWidget* modal) {
    qobject_cast<QFileDialog*>(modal)->selectFile(pdf);
    static_cast<QDialog*>(modal)->accept();
    WhenModal([&](QWidget* box) {
      auto* message = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(message, nullptr);
      question = message->text() + "\n" + message->informativeText();
      // The default button keeps the files and goes back to the dialog.
      message->defaultButton()->click();
      WhenModal([](QWidget* again) { qobject_cast<QFileDialog*>(again)->reject(); });
    });
  });
  // An empty return means nothing was saved.
  EXPECT_EQ(SaveCheckReport(nullptr, results, english, folder.path().toStdString()), "");
  // The question names each file that would be replaced, the CSV as well as the PDF.
  EXPECT_TRUE(question.contains("telvane-check-2026-12-13-0915.pdf")) << question.toStdString();
  EXPECT_TRUE(question.contains("telvane-check-2026-12-13-0915.csv")) << question.toStdString();
  EXPECT_EQ(QFileInfo(folder.filePath("telvane-check-2026-12-13-0915.csv")).size(), 3);

  // A folder that cannot be written: the box names the file and the system's reason.
  QFile plain(folder.filePath("plain-file"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  QString failure;
  WhenModal([&](QWidget* modal) {
    // A path whose folder is a plain file, so the write must fail.
    qobject_cast<QFileDialog*>(modal)->selectFile(folder.filePath("plain-file/report.pdf"));
    static_cast<QDialog*>(modal)->accept();
    WhenModal([&](QWidget* box) {
      failure = qobject_cast<QMessageBox*>(box)->text() + "\n" + qobject_cast<QMessageBox*>(box)->informativeText();
      qobject_cast<QMessageBox*>(box)->accept();
    });
  });
  // A failed save also returns an empty string.
  EXPECT_EQ(SaveCheckReport(nullptr, results, english, folder.path().toStdString()), "");
  EXPECT_TRUE(failure.startsWith("The report could not be saved.")) << failure.toStdString();
  EXPECT_TRUE(failure.contains("plain-file/")) << failure.toStdString();
  // The reason is the system's own text for a path that runs through a file.
  EXPECT_TRUE(failure.contains(".pdf: Not a directory")) << failure.toStdString();
}

// The README's picture of page 1: written only when TELVANE_REPORT_PICTURE names the file.
TEST_F(CheckReportPdfTest, PageOnePicture) {
  const QString picture = qEnvironmentVariable("TELVANE_REPORT_PICTURE");
  if (picture.isEmpty()) GTEST_SKIP() << "TELVANE_REPORT_PICTURE names the picture to write";
  const QString pdf = Write(SampleCheck(), Translator::English);
  const QString stem = folder.filePath("page");
  // Renders page 1 only, at 90 dots per inch; -singlefile leaves the page number out of the name,
  // so the file is the stem plus ".png".
  ASSERT_EQ(Poppler("pdftoppm", {"-png", "-r", "90", "-f", "1", "-l", "1", "-singlefile", pdf, stem}).exitCode, 0);
  // QFile::copy does not overwrite, so an older picture is removed first.
  QFile::remove(picture);
  ASSERT_TRUE(QFile::copy(stem + ".png", picture)) << picture.toStdString();
}

}  // namespace
}  // namespace telvane::testing
