/*
 * Keeps every registered window translator on the active language and loads translation files into
 * all of them.
 */
#include "settings/Languages.h"

#include <fstream>
#include <sstream>

#include "settings/TranslationFile.h"

namespace telvane {

void LanguageDispatcher::Register(std::string window, Translator& translator) {
  LoadBuiltInTexts(window, translator);
  // A translator registered after a switch starts on the current language, not on English.
  translator.SetLanguage(active_);
  // Only a pointer is kept, so each registered translator must stay alive while the dispatcher is
  // used.
  translators_.emplace_back(std::move(window), &translator);
}

void LanguageDispatcher::SetActiveLanguage(int language) {
  if (language == active_ || language < 1 || language > Translator::LanguageCount) return;
  active_ = language;
  for (auto& [window, translator] : translators_) translator->SetLanguage(language);
  if (onChange_) onChange_();
}

std::string LanguageDispatcher::LoadAllFromFile() {
  std::ifstream in(FileName, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) return "Unable to read the translation file " + FileName;
  ParsedTranslations parsed = ParseTranslations(text.str());
  if (!parsed.Error.empty()) return "Translation file " + FileName + " not used: " + parsed.Error;
  // Each translator is given the parsed entries together with the window name it was registered
  // under.
  for (auto& [window, translator] : translators_)
    ApplyTranslations(parsed.Entries, window, *translator);
  return {};
}

int LanguageFromPrimaryLanguageId(int primaryLanguageId) {
  switch (primaryLanguageId) {
    case 10:
      return Spanish;
    case 20:
      return Norwegian;
    case 21:
      return Polish;
    case 25:
      return Russian;
    // Any identifier not listed, including unknown ones, gives English.
    default:
      return English;
  }
}

}  // namespace telvane
