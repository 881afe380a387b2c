/*
 * Swaps Qt's own translator for the one matching a program language number. The translator
 * installed by an earlier call is removed and deleted first, so at most one is ever installed.
 * Numbers outside 1 to 16, empty table entries and failed loads leave none installed.
 */
#include "console/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>

namespace telvane {

namespace {

// Qt's file name suffix of each language, by the program's language number less one.
constexpr std::array<const char*, 16> QtLanguages = {
    "en", "nl", "fr", "de", "es", "it", "hr", "tr", "da", "", "ru", "pl", "zh_CN", "nn", "ca", "hu"};

}  // namespace

void UseQtTranslations(int language) {
  // Remembers the translator this function installed, across calls.
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (language < 1 || language > static_cast<int>(QtLanguages.size())) return;
  // Language 3, for example, gives index 2 and loads "qtbase_" plus that entry from Qt's
  // translations folder.
  const QString name = QtLanguages[static_cast<std::size_t>(language - 1)];
  if (name.isEmpty()) return;
  auto* translator = new QTranslator;
  if (!translator->load("qtbase_" + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

}  // namespace telvane
