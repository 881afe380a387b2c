#pragma once
// Qt's own texts (the file dialogs, standard buttons, the context menus of text fields) in the
// active language, from Qt's translations (Debian package qt6-translations-l10n). A language
// Qt has no translation for (Swedish) keeps Qt's English; Norwegian takes Qt's Nynorsk, the
// only Norwegian it has.
namespace telvane {

// `language` is the program's language number, 1 to 16.
void UseQtTranslations(int language);

}  // namespace telvane
