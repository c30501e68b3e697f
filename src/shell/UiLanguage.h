#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language the program speaks. Japanese is the source text and the default.
enum class TUiLanguage { Japanese, English };

// AChoice is the user's own (`[TaskTray] Language=`: empty follows the desktop, "ja", "en");
// otherwise the first of AUiLanguages (QLocale::system().uiLanguages(), most wanted first) that
// is English or Japanese decides. C/POSIX and every other language stay Japanese.
TUiLanguage ChooseUiLanguage(const QStringList& AUiLanguages, const QString& AChoice);

// Loads Qt's own translation of its words (context menus, standard buttons) for ALanguage into
// AApp. Japanese needs Qt's Japanese catalogue; English is Qt's source. False when the catalogue
// is not installed: Qt's words then stay English.
bool InstallQtTranslation(QCoreApplication& AApp, TUiLanguage ALanguage);

// Where our own English words are: built from translations/roamlet_en.ts into the program.
inline const QString EnglishWordsFile = QStringLiteral(":/i18n/roamlet_en.qm");

// Loads our own words for ALanguage into AApp (Japanese is the source text: nothing to load).
// False when they are not built in.
bool InstallRoamletTranslation(QCoreApplication& AApp, TUiLanguage ALanguage);

// Both of the above for the language that AChoice and the desktop choose; returns it.
TUiLanguage InstallUiLanguage(QCoreApplication& AApp, const QString& AChoice);
