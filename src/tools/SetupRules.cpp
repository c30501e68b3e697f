#include "tools/SetupRules.h"

#include <QFileInfo>
#include <QStringList>

#include "common/CommonLib.h"

QString AboutText(const QString& AVersion) {
    const QStringList lines = {
        QStringLiteral("▼バージョン"),
        QStringLiteral("%VERSION%"),
        QString(),
        QStringLiteral("▼免責"),
        QStringLiteral("このアプリケーションを利用して起こったいかなる"),
        QStringLiteral("損害も作者は負いません"),
        QString(),
        QStringLiteral("▼作者"),
        QStringLiteral("Roamlet 開発チーム"),
    };
    return StrReplace(lines.join(u'\n'), QStringLiteral("%VERSION%"), AVersion, true, true);
}

QString SettingsFolder(const QString& AIniFileName) {
    return QFileInfo(AIniFileName).absolutePath();
}
