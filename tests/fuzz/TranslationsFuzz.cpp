// Arbitrary bytes as a translation file ("Telvane.sib"): parsed, and what was understood put
// into both windows' translators and looked up in every language. Aborts when anything throws
// or crashes, when a rejected text still yields entries, or when an accepted one yields an
// entry no window could use: a window other than "Main" and "MTEs", a language outside 1 to
// 16, an empty key, or a key or text that is not UTF-8 or holds a line break.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/PlainText.h"
#include "common/Translator.h"
#include "settings/TranslationFile.h"

namespace telvane::fuzz {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "telvane-fuzz-translations: %s\n", what.c_str());
  std::abort();
}

void CheckEntry(const TranslationEntry& entry) {
  const std::string where =
      "[" + entry.Window + "." + std::to_string(entry.Language) + "] " + entry.Key;
  if (entry.Window != "Main" && entry.Window != "MTEs") Fail("entry for no window: " + where);
  if (entry.Language < 1 || entry.Language > Translator::LanguageCount)
    Fail("entry for no language: " + where);
  if (entry.Key.empty()) Fail("entry without key: " + where);
  for (const std::string& text : {entry.Key, entry.Text}) {
    if (!IsUtf8(text)) Fail("entry not UTF-8: " + where);
    if (text.find_first_of("\r\n") != std::string::npos) Fail("entry over two lines: " + where);
  }
}

}  // namespace
}  // namespace telvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace telvane;
  using namespace telvane::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedTranslations parsed = ParseTranslations(text);
  if (!parsed.Error.empty()) {
    if (!parsed.Entries.empty()) Fail("rejected (" + parsed.Error + ") with entries kept");
    return 0;
  }
  for (const TranslationEntry& entry : parsed.Entries) CheckEntry(entry);
  for (std::string_view window : {"Main", "MTEs"}) {
    Translator translator;
    ApplyTranslations(parsed.Entries, window, translator);
    for (int language = 1; language <= Translator::LanguageCount; ++language) {
      translator.SetLanguage(language);
      for (const std::string& key : translator.Keys()) (void)translator.Text(key);
    }
  }
  return 0;
}
