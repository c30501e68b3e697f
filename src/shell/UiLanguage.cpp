/*
 * Decides between English and Japanese and installs the translator that the choice needs. Qt's own
 * texts are English in the source and Roamlet's are Japanese, so each language loads just one of
 * the two translations. InstallUiLanguage runs the whole sequence.
 */
#include "shell/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <optional>

namespace {

// Compares the whole primary subtag: "en_GB" is cut to "en" and matches, while "eng" and an empty
// tag give no language.
std::optional<TUiLanguage> LanguageOf(const QString& ATag) {
    const QString lower = ATag.toLower();
    // "en", "en-US", "en_GB": the primary subtag decides.
    const QString primary = lower.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (primary == QLatin1String("en")) {
        return TUiLanguage::English;
    }
    if (primary == QLatin1String("ja")) {
        return TUiLanguage::Japanese;
    }
    return std::nullopt;
}

}  // namespace

// A known choice wins over the list. With the choice "fr" and the list "fr-FR", "en-US", both
// French tags are passed over and the result is English.
TUiLanguage ChooseUiLanguage(const QStringList& AUiLanguages, const QString& AChoice) {
    if (const std::optional<TUiLanguage> chosen = LanguageOf(AChoice.trimmed())) {
        return *chosen;
    }
    for (const QString& tag : AUiLanguages) {
        if (const std::optional<TUiLanguage> language = LanguageOf(tag)) {
            return *language;
        }
    }
    return TUiLanguage::Japanese;
}

bool InstallQtTranslation(QCoreApplication& AApp, TUiLanguage ALanguage) {
    if (ALanguage != TUiLanguage::Japanese) {
        // True means nothing is left to do, not that a translator was installed.
        return true;
    }
    // Parented to the application, so it lives as long as the words it translates.
    auto* translator = new QTranslator(&AApp);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application would otherwise keep the useless translator until it ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallRoamletTranslation(QCoreApplication& AApp, TUiLanguage ALanguage) {
    if (ALanguage != TUiLanguage::English) {
        return true;
    }
    auto* translator = new QTranslator(&AApp);
    if (!translator->load(EnglishWordsFile)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// The results of both installs are ignored: if a translation cannot be loaded, its texts stay in
// their source language and the chosen language is returned all the same.
TUiLanguage InstallUiLanguage(QCoreApplication& AApp, const QString& AChoice) {
    const TUiLanguage language = ChooseUiLanguage(QLocale::system().uiLanguages(), AChoice);
    InstallQtTranslation(AApp, language);
    InstallRoamletTranslation(AApp, language);
    return language;
}
