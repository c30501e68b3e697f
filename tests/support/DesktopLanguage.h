#pragma once
// The desktop's language as a started program reads it: the locale variables of this test
// process, which the program fixture hands on, set for one scope and restored after it.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <array>

class TDesktopLanguage {
public:
    // ALang as LANG; LANGUAGE, LC_ALL and LC_MESSAGES empty, as a plain desktop session has them.
    explicit TDesktopLanguage(const char* ALang) {
        for (size_t i = 0; i < Names.size(); ++i) {
            FWasSet[i] = qEnvironmentVariableIsSet(Names[i]);
            FSaved[i] = qgetenv(Names[i]);
            qputenv(Names[i], i == 0 ? QByteArray(ALang) : QByteArray());
        }
    }
    ~TDesktopLanguage() {
        for (size_t i = 0; i < Names.size(); ++i) {
            if (FWasSet[i]) {
                qputenv(Names[i], FSaved[i]);
            } else {
                qunsetenv(Names[i]);
            }
        }
    }
    TDesktopLanguage(const TDesktopLanguage&) = delete;
    TDesktopLanguage& operator=(const TDesktopLanguage&) = delete;

private:
    static constexpr std::array<const char*, 4> Names = {"LANG", "LANGUAGE", "LC_ALL",
                                                         "LC_MESSAGES"};
    std::array<bool, 4> FWasSet{};
    std::array<QByteArray, 4> FSaved;
};

// Whether AText holds a Japanese character (kana, kanji, full-width forms).
inline bool HasJapanese(const QString& AText) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return AText.contains(japanese);
}
