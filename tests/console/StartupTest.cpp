/*
 * Tests the program's start and close against a temporary machine-wide data folder, named through
 * the TELVANE_COMMON_APPDATA environment variable, and a program file that carries a version
 * block. The fixture builds the window model, the engine and Startup. It records every message box
 * through the window's message callback and counts retranslations. Start runs ReadProgramFile,
 * Startup's FormCreate, the engine's FormCreate and FormShow in that order. The tests read
 * settings from the settings file, clamp and correct them, choose a language from the locale or
 * the file, and check the file FormClose writes back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/FileVerInf.h"
#include "common/VersionBlockWriter.h"
#include "console/MainModel.h"
#include "console/Startup.h"
#include "engine/MTEs.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {
namespace {

namespace fs = std::filesystem;

// One message box as the window reports it.
struct Message {
  MessageKind kind;
  std::string text;
  std::string detail;
};

// The start-up finds the common data folder through this variable; the destructor passes an empty
// value to undo it.
void SetCommonAppData(const std::string& folder) {
#ifdef _WIN32
  _putenv_s("TELVANE_COMMON_APPDATA", folder.c_str());
#else
  setenv("TELVANE_COMMON_APPDATA", folder.c_str(), 1);
#endif
}

// Drops empty lines so that blank lines and the trailing newline do not matter in comparisons.
std::vector<std::string> IniLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// A folder as the start-up gives it: with the platform's separator at its end.
std::string FolderText(const fs::path& folder) { return (folder / "").string(); }

// Windows reads a version from a program's resources, so there the program file is a copy of
// this test program, which carries the project version.
#ifdef _WIN32
constexpr const char* ProgramVersion = TELVANE_PROJECT_VERSION;
#else
// Matches the FileVersion string WriteProgram puts in its version block.
constexpr const char* ProgramVersion = "7.0.7.4";
#endif

// The window model and the engine as the program builds them, with the machine-wide data
// folder in a temporary folder and a program file carrying a version.
class StartupTest : public ::testing::Test {
 protected:
  // The data folder and the variable are set up before any start. The program file is written with
  // a translation table, so that a plain Start succeeds.
  StartupTest() {
    fs::create_directories(dataFolder_);
    SetCommonAppData(common_.string());
    window.SetOnMessage(
        [this](MessageKind kind, const std::string& text, const std::string& detail) {
          messages.push_back({kind, text, detail});
        });
    window.SetOnChange([this](Change change, std::string_view, int) {
      if (change == Change::Translated) ++retranslations;
    });
    window.AttachEngine(engine);
    WriteProgram(true);
  }
  // Clears the variable so later tests do not inherit this test's folder, and removes everything
  // the test wrote.
  ~StartupTest() override {
    SetCommonAppData("");
    fs::remove_all(root_);
  }

  void WriteProgram(bool withTranslationTable) {
#ifdef _WIN32
    if (withTranslationTable) {
      fs::copy_file(TFileVersionInfo().VerFileName(), programFile_);
      return;
    }
#endif
    VersionBlockContent content;
    content.HasTranslation = withTranslationTable;
    content.FileVersion = {7, 0, 7, 4};
    content.Strings = {{"FileVersion", "7.0.7.4"}};
    std::vector<std::uint8_t> block = WriteVersionBlock(content);
    // Binary mode writes the block byte for byte.
    std::ofstream(programFile_, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()),
               static_cast<std::streamsize>(block.size()));
  }
  void WriteData(const std::string& name, const std::string& text) {
    // Binary mode keeps "\n" as written, so the file holds Unix line ends on every platform.
    std::ofstream(dataFolder_ / name, std::ios::binary) << text;
  }
  std::string IniText() const {
    std::ifstream in(dataFolder_ / "Telvane.ini");  // text mode: Windows line ends read as "\n"
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // FormCreate of both windows, main window first, then the window is shown.
  void Start(int primaryLanguageId = 9) {
    startup.ReadProgramFile(programFile_.string());
    startup.FormCreate(primaryLanguageId);
    engine.FormCreate();
    startup.FormShow();
  }
  // Position i is enabled only when character i is '1'. The text must have at least 16 characters.
  std::array<bool, 16> Mask(const char* mask) const {
    std::array<bool, 16> items{};
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = mask[i] == '1';
    return items;
  }

  // Each test gets a folder named after it; the destructor removes the whole folder.
  fs::path root_ = fs::path(::testing::TempDir()) /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::path common_ = root_ / "ProgramData";
  // The settings file and the translation file both live in this folder.
  fs::path dataFolder_ = common_ / "Kelm" / "OstrelUtils";
#ifdef _WIN32
  fs::path programFile_ = root_ / "Telvane.exe";
#else
  fs::path programFile_ = root_ / "Telvane";
#endif
  VirtualClock clock;
  MemoryPort port{&clock};
  MainModel window;
  // The virtual clock doubles as the engine's timer source.
  TfrmMTEs engine{port, clock, window};
  Startup startup{window, engine};
  std::vector<Message> messages;
  int retranslations = 0;
};

TEST_F(StartupTest, FirstStartUsesTheDefaultsAndTheLocaleAndCloseWritesAllEightKeys) {
  // Locale 25 picks Russian. No menu item is checked, because the language came from the locale
  // and not from the file.
  Start(25);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(window.Caption, std::string("Telvane Utility v ") + ProgramVersion);
  EXPECT_EQ(startup.ProgramFolder, FolderText(root_));
  EXPECT_EQ(startup.DataPath, FolderText(dataFolder_));
  EXPECT_EQ(window.BaudRate, "19200");
  EXPECT_EQ(window.EchoIntervalValue, 150);
  EXPECT_EQ(engine.FindInterval, 250);
  EXPECT_EQ(engine.AwardInterval, 230);
  EXPECT_EQ(engine.JudgeNoInterval, 190);
  EXPECT_EQ(engine.NextDiveInterval, 120);
  EXPECT_EQ(engine.Loops, 10);
  EXPECT_EQ(window.Spin("seEchoInterval").Text, "150");
  // 150 differs from the form's 110, so the estimate replaced the start text.
  EXPECT_NE(window.Label("lblTime"), "00:00:00");
  EXPECT_EQ(window.LEDs[0], LedColour::Silver);
  EXPECT_EQ(window.LangEnabled, Mask("1001000000110100"));
  EXPECT_EQ(window.LangChecked, (std::array<bool, 16>{}));
  EXPECT_EQ(window.siLangRT1.Language(), Russian);
  EXPECT_EQ(window.siLangRT1.Text("SpTBXExit"), "Выход");
  // Starting writes nothing; only FormClose creates the file.
  EXPECT_FALSE(fs::exists(dataFolder_ / "Telvane.ini"));

  startup.FormClose();
  // With no file to follow, the close writes the section and all eight keys. Language=11 is the
  // locale's Russian, and the mask enables items 1, 4, 11, 12 and 14.
  EXPECT_EQ(IniLines(IniText()),
            (std::vector<std::string>{"[General]", "Languages=1001000000110100", "Language=11",
                                      "BaudRate=19200", "EchoInterval=150", "FindInterval=250",
                                      "AwardInterval=230", "JudgeNoInterval=190",
                                      "NextDiveInterval=120"}));
}

TEST_F(StartupTest, LocaleLanguageIgnoresTheMaskAndAFrenchLocaleGivesEnglish) {
  // Locale 10 gives Spanish even though the mask disables Spanish's item.
  Start(10);
  EXPECT_EQ(startup.Language, Spanish);
  EXPECT_EQ(window.siLangRT1.Language(), Spanish);
  EXPECT_FALSE(window.LangEnabled[Spanish - 1]);
  EXPECT_EQ(window.Text("IDS_10"), "Este es un error crítico.");

  // 12 is the locale that the test's name calls French; it has no built-in language, so English is
  // used.
  startup.InitialiseLanguage(12);
  EXPECT_EQ(startup.Language, English);
}

TEST_F(StartupTest, StoredValuesAreBroughtIntoRangeAndSavedSo) {
  // Each value shows one correction. FindInterval 100 is raised to 200 and NextDiveInterval 900 is
  // lowered to 500. "0x118" is read as hex 280 and "$A0" as hex 160. "fast" falls back to 150.
  WriteData("Telvane.ini",
            "[General]\nFindInterval=100\nNextDiveInterval=900\nAwardInterval=0x118\n"
            "JudgeNoInterval=$A0\nEchoInterval=fast\nBaudRate=9600\nLanguages=1\nLanguage=16\n");
  Start();
  EXPECT_EQ(window.Spin("seMTEInterval").Text, "200");
  EXPECT_EQ(engine.FindInterval, 200);
  EXPECT_EQ(window.Spin("seNextDive").Text, "500");
  EXPECT_EQ(engine.NextDiveInterval, 500);
  EXPECT_EQ(engine.AwardInterval, 280);
  EXPECT_EQ(engine.JudgeNoInterval, 160);
  EXPECT_EQ(window.EchoIntervalValue, 150);
  EXPECT_EQ(window.BaudRate, "9600");
  EXPECT_EQ(window.LangEnabled, Mask("1000000000000000"));
  // Hungarian is checked and active although the mask disables its item.
  EXPECT_EQ(window.LangChecked, Mask("0000000000000001"));
  EXPECT_EQ(window.siLangRT1.Language(), Hungarian);

  startup.FormClose();
  // The save keeps the file's own key order and writes the corrected values in place of the stored
  // ones.
  EXPECT_EQ(IniLines(IniText()), (std::vector<std::string>{
                                  "[General]", "FindInterval=200", "NextDiveInterval=500",
                                  "AwardInterval=280", "JudgeNoInterval=160", "EchoInterval=150",
                                  "BaudRate=9600", "Languages=1000000000000000", "Language=16"}));
}

// "Speak new trace lines" is off until turned on; a file that never had it gets no line for
// it, and once written it is read back at the next start.
TEST_F(StartupTest, SpeakNewTraceLinesIsRememberedOnceTurnedOn) {
  // The file has no SpeakNewTraceLines key, so the setting starts off and the first close adds no
  // line for it.
  WriteData("Telvane.ini", "[General]\nLanguage=4\n");
  Start();
  EXPECT_FALSE(window.SpeakNewTraceLines);
  startup.FormClose();
  EXPECT_EQ(IniText().find("SpeakNewTraceLines"), std::string::npos);
  window.SetSpeakNewTraceLines(true);
  startup.FormClose();
  EXPECT_NE(IniText().find("SpeakNewTraceLines=1\n"), std::string::npos);
  window.SetSpeakNewTraceLines(false);
  // ReadSettings reads the file again, replacing the value set just before it with the saved "1".
  startup.ReadSettings();
  EXPECT_TRUE(window.SpeakNewTraceLines) << "read back from the file";
  window.SetSpeakNewTraceLines(false);
  startup.FormClose();
  EXPECT_NE(IniText().find("SpeakNewTraceLines=0\n"), std::string::npos) << "turned off again";
}

TEST_F(StartupTest, MaskCharacterOtherThanOneDisablesItsItemAndExtraCharactersAddressNothing) {
  // 'x' disables item 2, and the three characters after the sixteenth are ignored, which leaves
  // the default mask. Language=4 from the file is checked.
  WriteData("Telvane.ini", "[General]\nLanguages=1x01000000110100111\nLanguage=4\n");
  Start();
  EXPECT_EQ(window.LangEnabled, Mask("1001000000110100"));
  EXPECT_EQ(window.LangChecked, Mask("0001000000000000"));
}

// A file edited by hand the Windows way: quoted values read without their quotes and stay as
// written; what is not a number is named once with the value used instead, and the save keeps
// the operator's text only where the program's value is the same.
TEST_F(StartupTest, HandEditedValuesWorkOrSayWhy) {
  WriteData("Telvane.ini",
            "[General]\nBaudRate=\"9600\"\nFindInterval='300'\nEchoInterval=260 ; note\n"
            "AwardInterval=\nJudgeNoInterval=" + std::string(1000, '7') + "x\nLanguages=\n"
            "[General]\nLanguage=4\n");
  Start();
  EXPECT_EQ(window.BaudRate, "9600");
  EXPECT_EQ(engine.FindInterval, 300);
  EXPECT_EQ(window.EchoIntervalValue, 150);
  EXPECT_EQ(startup.Language, 1) << "the second [General] is not read; English from the locale";
  EXPECT_EQ(window.LangEnabled, Mask("1001000000110100"));
  EXPECT_THAT(window.mmo1,
              ::testing::IsSupersetOf(std::vector<std::string>{
                  "Telvane.ini line 8: '[General]' repeats a section; the keys under it are not "
                   "read, only those under its first header",
                   "EchoInterval: '260 ; note' is not a number; 150 is used",
                   "AwardInterval: '' is not a number; 230 is used",
                   "JudgeNoInterval: '" + std::string(80, '7') +
                       "... (1001 bytes)' is not a number; 190 is used",
                   "Languages: '' enables no language; 1001000000110100 is used"}));
  startup.FormClose();
  // The quoted texts stay because they mean the program's values, and the bad values are replaced.
  // The missing Language and NextDiveInterval keys go at the end of the first section, and the
  // second section is kept as written.
  EXPECT_EQ(IniLines(IniText()),
            (std::vector<std::string>{
                "[General]", "BaudRate=\"9600\"", "FindInterval='300'", "EchoInterval=150",
                "AwardInterval=230", "JudgeNoInterval=190", "Languages=1001000000110100",
                "Language=1", "NextDiveInterval=120", "[General]", "Language=4"}));
}

TEST_F(StartupTest, LanguageOutsideTheListKeepsEnglishAndIsWrittenBackUnchanged) {
  // 17 is beyond the 16 items.
  WriteData("Telvane.ini", "[General]\nLanguage=17\n");
  // Locale 25 would give Russian, but the stored number overrides it even though it names no
  // language.
  Start(25);
  EXPECT_EQ(window.siLangRT1.Language(), English);
  EXPECT_EQ(window.LangChecked, (std::array<bool, 16>{}));
  startup.FormClose();
  EXPECT_EQ(IniLines(IniText())[1], "Language=17");
}

TEST_F(StartupTest, CommentsAndSectionsTheProgramDoesNotKnowSurviveTheClose) {
  // A comment, a section the program does not know, and a key it does not know.
  WriteData(
      "Telvane.ini",
      "; Telvane settings\n[Ports]\nCOM3=/dev/ttyUSB0\n[General]\n; the hall's cable is long\n"
      "BaudRate=9600\nHall=North\n");
  Start();
  startup.FormClose();
  std::vector<std::string> lines = IniLines(IniText());
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + 7),
      (std::vector<std::string>{"; Telvane settings", "[Ports]", "COM3=/dev/ttyUSB0", "[General]",
                                "; the hall's cable is long", "BaudRate=9600", "Hall=North"}));
  // The seven lines come back unchanged, and seven known keys are added, since BaudRate was
  // already present.
  EXPECT_EQ(lines.size(), 7u + 7u);
}

TEST_F(StartupTest, MissingDataFolderOnCloseShowsTheErrorWritesNothingAndCreatesNoFolder) {
  // Removing this folder removes the data folder two levels under it.
  fs::remove_all(common_ / "Kelm");
  Start();
  startup.FormClose();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Error);
  EXPECT_EQ(messages[0].text, "Unable to write to " + (dataFolder_ / "Telvane.ini").string());
  // The close neither creates the folder nor writes anything.
  EXPECT_FALSE(fs::exists(common_ / "Kelm"));
#ifndef _WIN32
  // On other platforms the detail is the system's text for a missing path, and the trace repeats
  // the message with it.
  EXPECT_EQ(messages[0].detail, "No such file or directory");
  EXPECT_EQ(window.mmo1.back(), "*** " + messages[0].text + ": No such file or directory");
#endif
}

// The smallest file that made every close double the file: one missing "]".
TEST_F(StartupTest, BrokenHeaderIsNamedInTheTraceItsKeysAreNotUsedAndTheFileNeverGrows) {
  // "[General" lacks its ']', so the start does not read the FindInterval under it and the default
  // 250 stays.
  const std::string hand = "[General\nFindInterval=300\n;c\n";
  WriteData("Telvane.ini", hand);
  Start();
  EXPECT_EQ(window.mmo1, std::deque<std::string>{"Telvane.ini line 1: '[General' is not "
                                                 "understood; kept as it stands"});
  EXPECT_EQ(engine.FindInterval, 250);
  startup.FormClose();
  const std::string saved = IniText();
  // The hand-written text stays at the start of the file exactly as it was.
  EXPECT_EQ(saved.substr(0, hand.size()), hand);
  // Three more full start-and-close rounds on new windows and engines must leave the file byte for
  // byte as the first close saved it.
  for (int restart = 1; restart <= 3; ++restart) {
    MainModel window2;
    TfrmMTEs engine2{port, clock, window2};
    Startup startup2{window2, engine2};
    window2.AttachEngine(engine2);
    startup2.ReadProgramFile(programFile_.string());
    startup2.FormCreate(9);
    engine2.FormCreate();
    startup2.FormShow();
    startup2.FormClose();
    EXPECT_EQ(IniText(), saved) << "restart " << restart;
  }
}

TEST_F(StartupTest, MissingCommonFolderStopsTheStartWithTheStoredTexts) {
  // The variable names a folder that does not exist.
  SetCommonAppData((root_ / "absent").string());
  startup.ReadProgramFile(programFile_.string());
  // FormCreate stops at the error box and leaves the window as designed. The caption has no
  // version, the labels keep their design texts, LED 11 is red, there is no baud rate, and the
  // mask enables every item but the thirteenth.
  startup.FormCreate(25);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Error);
  EXPECT_EQ(messages[0].text,
            "Unable to locate Common Application Data folder.This is a Critical Error.");
  EXPECT_EQ(messages[0].detail, (root_ / "absent").string());
  EXPECT_EQ(startup.DataPath, "");
  EXPECT_EQ(window.Caption, "Telvane Utility");
  EXPECT_EQ(window.LEDs[10], LedColour::Red);
  EXPECT_EQ(window.Label("Awd11"), "0.0");
  EXPECT_EQ(window.Label("lblWriteB"), "11");
  EXPECT_EQ(window.Label("lblRead1"), "1");
  EXPECT_EQ(window.Label("lblTime"), "lblTime");
  EXPECT_EQ(window.LangEnabled, Mask("1111111111110111"));
  EXPECT_EQ(window.LangChecked, (std::array<bool, 16>{}));
  EXPECT_EQ(window.siLangRT1.Language(), English);
  EXPECT_EQ(window.BaudRate, "");

  // The rest of the start still runs, but the intervals are the form's own (200, 150, 150, 100,
  // 80) and not the settings defaults.
  engine.FormCreate();
  startup.FormShow();
  EXPECT_EQ(engine.FindInterval, 200);
  EXPECT_EQ(engine.AwardInterval, 150);
  EXPECT_EQ(engine.JudgeNoInterval, 150);
  EXPECT_EQ(engine.NextDiveInterval, 100);
  EXPECT_EQ(window.EchoIntervalValue, 80);
  startup.FormClose();
  // With no data folder, the close shows no second box.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StartupTest, VersionWithoutTranslationTableIsReportedAndStopsTheStart) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a program whose version resource has no translation table";
#endif
  // A program file whose version block has no translation table.
  WriteProgram(false);
  startup.ReadProgramFile(programFile_.string());
  startup.FormCreate(25);
  // The failure goes to the trace as an "*** Error #" line, not to a box.
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(window.mmo1.size(), 1u);
  EXPECT_EQ(window.mmo1[0].rfind("*** Error #", 0), 0u) << window.mmo1[0];
  EXPECT_EQ(window.Caption, "Telvane Utility");
  EXPECT_EQ(startup.ProgramFolder, FolderText(root_));
  EXPECT_EQ(startup.DataPath, FolderText(dataFolder_));
  // The folders are known, but the settings file was never opened.
  EXPECT_FALSE(startup.IniFile.has_value());
  EXPECT_EQ(window.siLangRT1.Language(), English);
}

TEST_F(StartupTest, LanguageItemSwitchesCaptionsAndTextsLiveAndLeavesTheUntranslatedAlone) {
  Start();
  // Switching language retranslates live, once, for both the main window's and the engine's texts.
  startup.SpTBXLang1Click(German);
  EXPECT_EQ(retranslations, 1);
  EXPECT_EQ(window.siLangRT1.Text("SpTBXExit"), "Beenden");
  EXPECT_EQ(window.siLangRT1.Text("Label13"), "Richter");
  EXPECT_EQ(window.Text("IDS_9"), "Der gemeinsame Anwendungsdatenordner wurde nicht gefunden.");
  EXPECT_EQ(engine.Text("IDS_107"), "Richter: ");
  EXPECT_EQ(window.siLangRT1.Text("MsgDlg.Error"), "Fehler");
  // "MTE", the judge numbers and the language names are no texts of the translator.
  for (const char* untranslated : {"Label14", "Label18", "SpTBXLang4", "lblTime"})
    EXPECT_EQ(window.siLangRT1.Text(untranslated), "") << untranslated;
  EXPECT_EQ(window.LangChecked, Mask("0001000000000000"));

  // Choosing the active language again does not retranslate.
  startup.SpTBXLang1Click(German);
  EXPECT_EQ(retranslations, 1);
  startup.FormClose();
  EXPECT_EQ(IniLines(IniText())[2], "Language=4");
}

TEST_F(StartupTest, YourLanguageShowsBothTextsOnTwoLinesInTheActiveLanguage) {
  Start();
  // The first message is in English and the second in Polish, each with the two texts joined by
  // CRLF.
  startup.SpTBXLangXClick();
  startup.SpTBXLang1Click(Polish);
  startup.SpTBXLangXClick();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].kind, MessageKind::Information);
  EXPECT_EQ(messages[0].text,
            "If you are willing to help translate this program\r\ninto your language, please send "
            "me an email.");
  EXPECT_EQ(
      messages[1].text,
      "Jeśli chcesz pomóc przetłumaczyć ten program\r\nna swój język, wyślij mi proszę e-mail.");
}

// A file corrects single texts of a built-in language; the texts it leaves out stay built in,
// and a text it empties shows in English.
TEST_F(StartupTest, TranslationFileReplacesSingleBuiltInTextsAndAnEmptyOneShowsEnglish) {
  WriteData("Telvane.ini", "[General]\nLanguage=3\n");
  // Sections are named per window and language number. IDS_8 is left empty, and the quotes keep
  // the trailing space of "J. ".
  WriteData("Telvane.sib", "[Main.3]\nSpTBXExit = Fermer\nIDS_8 =\n[MTEs.3]\nIDS_107 = \"J. \"\n");
  Start();
  EXPECT_EQ(window.siLangRT1.Text("SpTBXExit"), "Fermer");
  // btnStop and IDS_106 are not in the file, so their built-in French texts stay.
  EXPECT_EQ(window.siLangRT1.Text("btnStop"), "Tout annuler");
  EXPECT_EQ(window.Text("IDS_7"), "Si vous souhaitez aider à traduire ce programme");
  EXPECT_EQ(window.Text("IDS_8"), "into your language, please send me an email.");
  EXPECT_EQ(engine.Text("IDS_107"), "J. ");
  EXPECT_EQ(engine.Text("IDS_106"), "Fin de la recherche des MTE");
  // A well-formed translation file adds nothing to the trace.
  EXPECT_TRUE(window.mmo1.empty());
}

TEST_F(StartupTest, MalformedTranslationFileIsReportedOnceAndTheBuiltInTextsStay) {
  WriteData("Telvane.ini", "[General]\nLanguage=4\n");
  // "[MTEs.4" lacks its ']'. The whole file is set aside, so even the well-formed Main.4 entry is
  // not used.
  WriteData("Telvane.sib", "[Main.4]\nSpTBXExit = Raus\n[MTEs.4\nIDS_107 = Schiri\n");
  Start();
  ASSERT_EQ(window.mmo1.size(), 1u);
  EXPECT_NE(window.mmo1[0].find("Telvane.sib"), std::string::npos) << window.mmo1[0];
  EXPECT_EQ(window.siLangRT1.Text("SpTBXExit"), "Beenden");
  EXPECT_EQ(engine.Text("IDS_107"), "Richter: ");
}

}  // namespace
}  // namespace telvane::testing
