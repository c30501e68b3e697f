/*
 * Turns settings values into what a dialog can show and back, in functions that keep no state. A
 * stored language value becomes a row number, and a chosen row becomes the value to store, or
 * none. Both directions rely on the row order of UiLanguageValues.
 */
#include "tools/SetupRules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "common/CommonLib.h"
#include "shell/UiLanguage.h"

QString AboutText(const QString& AVersion) {
    const QStringList lines = {
        QCoreApplication::translate("SetupRules", "▼バージョン"),
        QStringLiteral("%VERSION%"),
        QString(),
        QCoreApplication::translate("SetupRules", "▼免責"),
        QCoreApplication::translate("SetupRules",
                                    "このアプリケーションを利用して起こったいかなる\n"
                                    "損害も作者は負いません"),
        QString(),
        QCoreApplication::translate("SetupRules", "▼作者"),
        QCoreApplication::translate("SetupRules", "Roamlet 開発チーム"),
    };
    return StrReplace(lines.join(u'\n'), QStringLiteral("%VERSION%"), AVersion, true, true);
}

QString SettingsFolder(const QString& AIniFileName) {
    return QFileInfo(AIniFileName).absolutePath();
}

int UiLanguageRow(const QString& AValue) {
    // A value that names a language wins over any desktop; one that does not gives way to both.
    const TUiLanguage overEnglish = ChooseUiLanguage({QStringLiteral("en")}, AValue);
    // Differing answers mean the desktop decided: an empty value follows "en" once and "ja" once,
    // hence row 0.
    if (overEnglish != ChooseUiLanguage({QStringLiteral("ja")}, AValue)) {
        return 0;
    }
    return overEnglish == TUiLanguage::English ? 2 : 1;
}

std::optional<QString> UiLanguageToWrite(int AShownRow, int AChosenRow) {
    // The range check also covers -1, a combo box's index without a selection.
    if (AChosenRow == AShownRow || AChosenRow < 0 || AChosenRow >= UiLanguageValues.size()) {
        return std::nullopt;
    }
    // Row 0 gives an empty string, still a value to write, unlike nullopt.
    return UiLanguageValues[AChosenRow];
}
