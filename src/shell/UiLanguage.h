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
