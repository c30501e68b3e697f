#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// The LANG that started programs see: C.UTF-8, or what a TDesktopLanguage scope names.
inline QString& StartedProgramsLang() {
    static QString lang = QStringLiteral("C.UTF-8");
    return lang;
}

// The desktop language a started program sees: ALang (else the scope's) alone decides, so that a
// tester's own LANGUAGE or LC_ALL cannot turn the Japanese the tests expect into English.
inline void SetDesktopLanguage(QProcessEnvironment& varEnvironment, const QString& ALang = {}) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        varEnvironment.remove(QString::fromLatin1(name));
    }
    varEnvironment.insert(QStringLiteral("LANG"), ALang.isEmpty() ? StartedProgramsLang() : ALang);
}

// ALang as the LANG of the programs started in this scope, as a plain desktop session has it.
class TDesktopLanguage {
public:
    explicit TDesktopLanguage(const char* ALang) : FSaved(StartedProgramsLang()) {
        StartedProgramsLang() = QString::fromLatin1(ALang);
    }
    ~TDesktopLanguage() { StartedProgramsLang() = FSaved; }
    TDesktopLanguage(const TDesktopLanguage&) = delete;
    TDesktopLanguage& operator=(const TDesktopLanguage&) = delete;

private:
    QString FSaved;
};
