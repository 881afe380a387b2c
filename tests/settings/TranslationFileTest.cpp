#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/Text.h"
#include "settings/BuiltInTranslations.h"
#include "settings/Languages.h"
#include "console/MainModel.h"
#include "settings/TranslationFile.h"
#include "engine/MTEs.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {
namespace {

TEST(TranslationFileTest, SectionsKeysCommentsQuotesAndLineEndsAreRead) {
  ParsedTranslations parsed = ParseTranslations(
      "\xEF\xBB\xBF; a translator's note\r\n[Main.3]\r\nSpTBXExit = Quitter\r\n# another note\r\n"
      "Label8 = \"Annuler tout\" arrête tout\r\n\r\n[MTEs.3]\r\nIDS_107 = \"Juge : \"\r\n");
  ASSERT_EQ(parsed.Error, "");
  ASSERT_EQ(parsed.Entries.size(), 3u);
  EXPECT_EQ(parsed.Entries[0].Window, "Main");
  EXPECT_EQ(parsed.Entries[0].Language, 3);
  EXPECT_EQ(parsed.Entries[0].Key, "SpTBXExit");
  EXPECT_EQ(parsed.Entries[0].Text, "Quitter");
  EXPECT_EQ(parsed.Entries[1].Text, "\"Annuler tout\" arrête tout");
  EXPECT_EQ(parsed.Entries[2].Window, "MTEs");
  EXPECT_EQ(parsed.Entries[2].Text, "Juge : ");
}

TEST(TranslationFileTest, MalformedTextsAreRejectedWhole) {
  const char* cases[] = {
      "[Main.3]\nSpTBXExit = Quitter\n[MTEs.3\nIDS_107 = Juge\n",  // unclosed section
      "[Main.3]\nSpTBXExit Quitter\n",                             // no "="
      "SpTBXExit = Quitter\n[Main.3]\n",                           // key before any section
      "[Main.3]\nSpTBXExit = Quitter\n[Help.3]\nA = B\n",          // no such window
      "[Main.17]\nSpTBXExit = Quitter\n",                          // no such language
      "[Main]\nSpTBXExit = Quitter\n",                             // no language
      "[Main.3]\nSpTBXExit = Quitter \xE9\n",                      // ISO 8859-1, not UTF-8
      "[Main.3]\nSpTBXExit = Quitter \xC0\xBA\n",                  // ":" in an overlong form
      "[Main.3]\nSpTBXExit = Quitter \xED\xA0\x80\n",              // a UTF-16 surrogate
      "[Main.3]\nSpTBXExit = Quitter \xF4\x90\x80\x80\n",          // past U+10FFFF
  };
  for (const char* text : cases) {
    ParsedTranslations parsed = ParseTranslations(text);
    EXPECT_NE(parsed.Error, "") << text;
    EXPECT_TRUE(parsed.Entries.empty()) << text;
  }
}

// The built-in tables, parsed: the keys each (window, language) section gives a text, and the
// judge labels by language.
struct BuiltIn {
  std::map<std::pair<std::string, int>, std::set<std::string>> keys;
  std::map<int, std::string> judgeLabels;
};

BuiltIn ParseBuiltIns() {
  BuiltIn builtIn;
  for (std::string_view table : BuiltInTranslationTexts()) {
    ParsedTranslations parsed = ParseTranslations(table);
    EXPECT_EQ(parsed.Error, "") << table.substr(0, 80);
    for (const TranslationEntry& entry : parsed.Entries) {
      EXPECT_NE(entry.Text, "") << entry.Window << "." << entry.Language << " " << entry.Key;
      builtIn.keys[{entry.Window, entry.Language}].insert(entry.Key);
      if (entry.Window == "MTEs" && entry.Key == "IDS_107") builtIn.judgeLabels[entry.Language] = entry.Text;
    }
  }
  return builtIn;
}

// Every language but English is built in, and each translates exactly the texts either window
// shows in English: a missing key would show English in the middle of the language, an extra
// one is a misspelt key that never shows.
TEST(TranslationFileTest, EveryBuiltInLanguageTranslatesExactlyTheEnglishTextsOfBothWindows) {
  VirtualClock clock;
  MemoryPort port{&clock};
  MainModel window;
  TfrmMTEs engine{port, clock, window};
  const std::map<std::string, std::vector<std::string>> english = {
      {"Main", window.siLangRT1.Keys()}, {"MTEs", engine.siLangRT2.Keys()}};
  const BuiltIn builtIn = ParseBuiltIns();
  for (const auto& [section, keys] : builtIn.keys) {
    EXPECT_GT(section.second, English) << "section [" << section.first << "." << section.second
                                       << "] would replace the English texts";
    EXPECT_EQ(english.count(section.first), 1u) << "no window " << section.first;
  }
  for (const auto& [name, englishKeys] : english) {
    ASSERT_FALSE(englishKeys.empty()) << name;
    const std::set<std::string> reference(englishKeys.begin(), englishKeys.end());
    for (int language = English + 1; language <= Translator::LanguageCount; ++language) {
      const auto found = builtIn.keys.find({name, language});
      ASSERT_NE(found, builtIn.keys.end()) << "language " << language << " has no [" << name << "."
                                           << language << "] section";
      for (const std::string& key : reference)
        EXPECT_EQ(found->second.count(key), 1u) << "language " << language << " lacks " << name << " " << key;
      for (const std::string& key : found->second)
        EXPECT_EQ(reference.count(key), 1u) << "language " << language << " has " << name << " " << key
                                            << ", which English does not";
    }
  }
}

// The judge label goes to the unit displays in ISO 8859-1, where every character outside that
// code page would show as "?"; it is followed by the judge number, so it ends in a blank, and
// it is no longer than the longest that is known to fit ("Richter: ").
TEST(TranslationFileTest, EveryBuiltInJudgeLabelReachesTheUnitsUnchangedAndShort) {
  const BuiltIn builtIn = ParseBuiltIns();
  EXPECT_EQ(builtIn.judgeLabels.size(), static_cast<std::size_t>(Translator::LanguageCount - 1));
  for (const auto& [language, label] : builtIn.judgeLabels) {
    const std::string wire = Utf8ToLatin1(label);
    EXPECT_EQ(Latin1ToUtf8(wire), label) << "language " << language;
    EXPECT_LE(wire.size(), std::string("Richter: ").size()) << "language " << language << " '" << label << "'";
    EXPECT_TRUE(!wire.empty() && wire.back() == ' ') << "language " << language << " '" << label << "'";
  }
}

TEST(LanguageDispatcherTest, ChangeRequestIgnoresTheActiveAndUnknownNumbers) {
  Translator main;
  main.SetText(English, "SpTBXExit", "Exit");
  LanguageDispatcher dispatcher;
  dispatcher.Register("Main", main);
  int changes = 0;
  dispatcher.SetOnChange([&] { ++changes; });
  for (int language : {1, 0, 17, -1}) dispatcher.SetActiveLanguage(language);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(main.Language(), English);
  dispatcher.SetActiveLanguage(Norwegian);
  dispatcher.SetActiveLanguage(Norwegian);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(main.Language(), Norwegian);
  EXPECT_EQ(main.Text("SpTBXExit"), "Avslutt");
}

TEST(LanguageDispatcherTest, LocaleLanguagesMapToTheirNumbersAndAllOthersToEnglish) {
  struct Case {
    int primaryLanguageId;
    int language;
  };
  const Case cases[] = {{10, Spanish}, {20, Norwegian}, {21, Polish}, {25, Russian},
                        {9, English},  {12, English},   {7, English}, {0, English}};
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFromPrimaryLanguageId(c.primaryLanguageId), c.language)
        << c.primaryLanguageId;
}

}  // namespace
}  // namespace telvane::testing
