#pragma once

#include <QProcessEnvironment>

// The desktop language a started program sees: ALang alone decides, so that a tester's own
// LANGUAGE or LC_ALL cannot turn the Japanese the tests expect into English.
inline void SetDesktopLanguage(QProcessEnvironment& varEnvironment,
                               const QString& ALang = QStringLiteral("C.UTF-8")) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        varEnvironment.remove(QString::fromLatin1(name));
    }
    varEnvironment.insert(QStringLiteral("LANG"), ALang);
}
