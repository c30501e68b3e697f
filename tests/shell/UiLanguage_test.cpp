/*
 * Checks which of the two interface languages is picked and which translators each one brings.
 * ChooseUiLanguage is tested as a plain function over a table, while the two install functions act
 * on the one QCoreApplication, so translators they add would be seen by later tests in the
 * program. For that reason the tests that install one fetch their translated text first, delete
 * the direct QTranslator children, and compare the text afterwards.
 */
#include "shell/UiLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

TEST(UiLanguageTest, TheChoiceAndTheDesktopsLanguages) {
    struct TCase {
        QStringList UiLanguages;
        QString Choice;
        TUiLanguage Expected;
    };
    const TCase cases[] = {
        // What QLocale::system().uiLanguages() gives for LANG / LANGUAGE.
        {.UiLanguages = {"en-US", "en"}, .Choice = "", .Expected = TUiLanguage::English},
        {.UiLanguages = {"en_GB"}, .Choice = "", .Expected = TUiLanguage::English},
        {.UiLanguages = {"ja-JP", "ja"}, .Choice = "", .Expected = TUiLanguage::Japanese},
        {.UiLanguages = {"C"}, .Choice = "", .Expected = TUiLanguage::Japanese},
        {.UiLanguages = {}, .Choice = "", .Expected = TUiLanguage::Japanese},
        {.UiLanguages = {"de-DE", "de"}, .Choice = "", .Expected = TUiLanguage::Japanese},
        // LANGUAGE=de:en:ja: the first of the two we speak wins.
        {.UiLanguages = {"de", "en", "ja"}, .Choice = "", .Expected = TUiLanguage::English},
        {.UiLanguages = {"fr", "ja", "en"}, .Choice = "", .Expected = TUiLanguage::Japanese},
        // English must be the language, not a part of another tag.
        {.UiLanguages = {"eng"}, .Choice = "", .Expected = TUiLanguage::Japanese},
        // The user's own choice goes first; a value we do not know follows the desktop.
        {.UiLanguages = {"en-US"}, .Choice = "ja", .Expected = TUiLanguage::Japanese},
        {.UiLanguages = {"ja-JP"}, .Choice = " EN ", .Expected = TUiLanguage::English},
        {.UiLanguages = {"en-US"}, .Choice = "xx", .Expected = TUiLanguage::English},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseUiLanguage(c.UiLanguages, c.Choice), c.Expected)
            << c.UiLanguages.join(',').toStdString() << " / " << c.Choice.toStdString();
    }
}

TEST(UiLanguageTest, JapaneseTranslatesQtsOwnWords) {
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_TRUE(InstallQtTranslation(*app, TUiLanguage::Japanese));
    // The text has to be fetched now, since a deleted QTranslator takes itself out of the
    // application and &Copy would come back untranslated.
    const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
    // The other tests of this program expect Qt's own words as they are.
    qDeleteAll(app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    EXPECT_NE(copy, QStringLiteral("&Copy"));
    EXPECT_TRUE(copy.contains(QStringLiteral("コピー"))) << copy.toStdString();
    // Qt's own words are English in the source, so success here goes with no translator being left
    // on the application.
    EXPECT_TRUE(InstallQtTranslation(*app, TUiLanguage::English));
    EXPECT_TRUE(app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
}

TEST(UiLanguageTest, EnglishBringsOurWordsJapaneseKeepsTheSource) {
    QCoreApplication* app = QCoreApplication::instance();
    // The program's own words are Japanese in the source, so this succeeds without adding a
    // translator.
    ASSERT_TRUE(InstallRoamletTranslation(*app, TUiLanguage::Japanese));
    EXPECT_TRUE(app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
    ASSERT_TRUE(InstallRoamletTranslation(*app, TUiLanguage::English));
    // The Japanese source text is the lookup key, together with the context THideForm; a change to
    // either leaves the lookup without a match.
    const QString exit = QCoreApplication::translate("THideForm", "終了(&X)");
    qDeleteAll(app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    EXPECT_EQ(exit, QStringLiteral("E&xit"));
}

}  // namespace
