#include "console/Startup.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "common/FileVerInf.h"
#include "common/PlainText.h"
#include "settings/DataPath.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kDefaultMask = "1001000000110100";
// A value shown in a trace line is cut here; the cut names the full length.
constexpr std::size_t MaxShownValueBytes = 80;

}  // namespace

Startup::Startup(MainModel& frmMain, TfrmMTEs& frmMTEs) : frmMain_(frmMain), frmMTEs_(frmMTEs) {
  siLangDispatcher1.Register("Main", frmMain.siLangRT1);
  siLangDispatcher1.Register("MTEs", frmMTEs.siLangRT2);
  siLangDispatcher1.SetOnChange([this] { frmMain_.Translated(); });
}

void Startup::ReadProgramFile(const std::string& programFile) {
  ProgramFolder = FolderOf(programFile);
  try {
    TFileVersionInfo FVInfo;
    FVInfo.SetVerFileName(programFile);
    VersionText = FVInfo.StrVerFileVersion();
    VersionProblem.clear();
  } catch (const std::exception& error) {
    VersionText.clear();
    VersionProblem = error.what();
  }
}

void Startup::FormCreate(int primaryLanguageId) {
  DataPath = DataPathIn(CommonAppDataFolder());
  if (DataPath.empty()) {
    // Nothing is translated yet, so the box is in English.
    frmMain_.ShowMessage(MessageKind::Error, frmMain_.Text("IDS_9") + frmMain_.Text("IDS_10"),
                         CommonAppDataFolderSought());
    KeepStoredState();
    return;
  }
  if (!VersionProblem.empty()) {
    frmMain_.ReportError(VersionProblem);
    KeepStoredState();
    return;
  }
  frmMain_.SetCaption("Telvane Utility v " + VersionText);
  IniFile.emplace(DataPath + SettingsFileName);
  for (const std::string& problem : IniFile->Problems()) frmMain_.Trace(problem);
  frmMTEs_.Loops = 10;
  frmMain_.ShowStartState();
  ReadSettings();
  while (Languages.size() < 16) Languages += '0';
  ShowLanguageItems();
  LoadTranslationFile();
  if (Language == 0) InitialiseLanguage(primaryLanguageId);
  siLangDispatcher1.SetActiveLanguage(Language);
}

// Without settings nothing is loaded: the values start from zero and no serial speed is
// known, so showing the window brings each interval to its spin edit's minimum.
void Startup::KeepStoredState() {
  frmMain_.BaudRate.clear();
  frmMain_.EchoIntervalValue = 0;
  frmMTEs_.FindInterval = 0;
  frmMTEs_.AwardInterval = 0;
  frmMTEs_.JudgeNoInterval = 0;
  frmMTEs_.NextDiveInterval = 0;
}

// A value the program cannot use is named once, with what is used instead, so a hand edit
// that did not take ("260 ; note", a typing slip) does not vanish without a word at close.
void Startup::ReadSettings() {
  const Settings& ini = *IniFile;
  auto number = [&](const char* key, int def) {
    const std::optional<std::string> text = ini.ReadValue(kGeneral, key);
    if (!text) return def;
    if (const std::optional<int> value = ParseSettingInteger(*text)) return *value;
    frmMain_.Trace(std::string(key) + ": '" + ReadableBytes(*text, MaxShownValueBytes) +
                   "' is not a number; " + std::to_string(def) + " is used");
    return def;
  };
  frmMain_.BaudRate = ini.ReadString(kGeneral, "BaudRate", "19200");
  frmMain_.EchoIntervalValue = number("EchoInterval", 150);
  frmMTEs_.FindInterval = number("FindInterval", 250);
  frmMTEs_.AwardInterval = number("AwardInterval", 230);
  frmMTEs_.JudgeNoInterval = number("JudgeNoInterval", 190);
  frmMTEs_.NextDiveInterval = number("NextDiveInterval", 120);
  Language = number("Language", 0);
  Languages = ini.ReadString(kGeneral, "Languages", kDefaultMask);
  // A mask that enables no language would leave the menu empty and be saved so.
  if (Languages.substr(0, 16).find('1') == std::string::npos) {
    frmMain_.Trace("Languages: '" + ReadableBytes(Languages, MaxShownValueBytes) +
                   "' enables no language; " + kDefaultMask + " is used");
    Languages = kDefaultMask;
  }
  frmMain_.SetSpeakNewTraceLines(ini.ReadInteger(kGeneral, "SpeakNewTraceLines", 0) != 0);
}

// Characters beyond the 16th address no item. The check marks are set before a language is
// chosen from the locale, so a first start shows none checked although one is active.
void Startup::ShowLanguageItems() {
  std::array<bool, 16> enabled{};
  std::array<bool, 16> checked{};
  for (std::size_t i = 0; i < enabled.size(); ++i) {
    enabled[i] = Languages[i] == '1';
    checked[i] = static_cast<int>(i) + 1 == Language;
  }
  frmMain_.SetLanguageItems(enabled, checked);
}

// A faulty file is reported once; the built-in texts stay in force.
void Startup::LoadTranslationFile() {
  siLangDispatcher1.FileName = DataPath + "Telvane.sib";
  std::error_code error;
  if (!std::filesystem::exists(siLangDispatcher1.FileName, error)) return;
  std::string problem = siLangDispatcher1.LoadAllFromFile();
  if (!problem.empty()) frmMain_.ReportError(problem);
}

// The locale decides alone: a Spanish locale makes Spanish active although the default mask
// disables its item.
void Startup::InitialiseLanguage(int primaryLanguageId) {
  Language = LanguageFromPrimaryLanguageId(primaryLanguageId);
}

void Startup::FormShow() {
  frmMain_.SetSpinValue("seMTEInterval", frmMTEs_.FindInterval);
  frmMain_.SetSpinValue("seAwardInterval", frmMTEs_.AwardInterval);
  frmMain_.SetSpinValue("seJudgeNoInterval", frmMTEs_.JudgeNoInterval);
  frmMain_.SetSpinValue("seNextDive", frmMTEs_.NextDiveInterval);
  frmMain_.SetSpinValue("seEchoInterval", frmMain_.EchoIntervalValue);
}

// All keys go into the file in one save, so a failure leaves the old file whole rather than
// some keys written and some not.
void Startup::FormClose() {
  if (!IniFile) return;
  Settings& ini = *IniFile;
  ini.WriteString(kGeneral, "Languages", Languages);
  ini.WriteInteger(kGeneral, "Language", Language);
  ini.WriteString(kGeneral, "BaudRate", frmMain_.BaudRate);
  ini.WriteInteger(kGeneral, "EchoInterval", frmMain_.EchoIntervalValue);
  ini.WriteInteger(kGeneral, "FindInterval", frmMTEs_.FindInterval);
  ini.WriteInteger(kGeneral, "AwardInterval", frmMTEs_.AwardInterval);
  ini.WriteInteger(kGeneral, "JudgeNoInterval", frmMTEs_.JudgeNoInterval);
  ini.WriteInteger(kGeneral, "NextDiveInterval", frmMTEs_.NextDiveInterval);
  // Written once an operator has turned it on: a file that never had it keeps its lines.
  if (frmMain_.SpeakNewTraceLines || !ini.ReadString(kGeneral, "SpeakNewTraceLines", "").empty())
    ini.WriteInteger(kGeneral, "SpeakNewTraceLines", frmMain_.SpeakNewTraceLines ? 1 : 0);
  try {
    ini.Save();
  } catch (const SettingsSaveError& error) {
    frmMain_.ReportError(std::string(error.what()) + ": " + error.Reason);
    frmMain_.ShowMessage(MessageKind::Error, error.what(), error.Reason);
  }
}

void Startup::SpTBXLang1Click(int language) {
  Language = language;
  siLangDispatcher1.SetActiveLanguage(language);
  // The items form one exclusive group: the clicked one is checked, the others unchecked.
  std::array<bool, 16> checked{};
  if (language >= 1 && language <= 16) checked[static_cast<std::size_t>(language - 1)] = true;
  frmMain_.SetLanguageItems(frmMain_.LangEnabled, checked);
}

void Startup::SpTBXLangXClick() {
  frmMain_.ShowMessage(MessageKind::Information,
                       frmMain_.Text("IDS_7") + "\r\n" + frmMain_.Text("IDS_8"));
}

}  // namespace telvane
