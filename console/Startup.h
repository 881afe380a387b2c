#pragma once
// Start-up and shutdown of the main window, the settings it loads and saves, and the language
// menu. Holds the console values that live from start to end of the program. Start-up runs
// on the window model and the engine before the engine's own creation (the main window is
// created first), and before the window is shown.
#include <array>
#include <optional>
#include <string>

#include "settings/Languages.h"
#include "settings/Settings.h"

namespace telvane {

class MainModel;
class TfrmMTEs;

class Startup {
 public:
  // Registers both windows' translators with the dispatcher.
  Startup(MainModel& frmMain, TfrmMTEs& frmMTEs);

  // Reads the program's own file (full path) once: its folder and its version, or why the
  // version could not be read. The program notes the version before start-up runs.
  void ReadProgramFile(const std::string& programFile);
  // After ReadProgramFile. `primaryLanguageId` is the primary language identifier of the
  // user's locale in the Windows numbering (9 when unknown).
  void FormCreate(int primaryLanguageId);
  void FormShow();
  // Writes the settings back in one save. A failed save is shown as an error box with the
  // system's reason and goes to the error report; the window closes all the same.
  void FormClose();

  // Reads the window's values from IniFile, which must be set. The headless echo test reads
  // them this way without the rest of start-up.
  void ReadSettings();
  void InitialiseLanguage(int primaryLanguageId);
  // Language item n ("SpTBXLang" + n) was clicked.
  void SpTBXLang1Click(int language);
  // "Your language".
  void SpTBXLangXClick();

  LanguageDispatcher siLangDispatcher1;

  std::string ProgramFolder;
  std::string DataPath;
  std::string VersionText;
  // Empty when the version was read.
  std::string VersionProblem;
  std::optional<Settings> IniFile;
  int Language = 0;
  std::string Languages;

 private:
  void ShowLanguageItems();
  void LoadTranslationFile();
  void KeepStoredState();

  MainModel& frmMain_;
  TfrmMTEs& frmMTEs_;
};

}  // namespace telvane
