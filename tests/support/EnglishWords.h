#pragma once

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

#include <gtest/gtest.h>

#include "shell/UiLanguage.h"

// The program's English words for one scope of a test (unless AEnglish is false: a loop over both
// languages): the other tests expect the Japanese source text, so the translator goes when the
// scope ends.
class TEnglishWords {
public:
    explicit TEnglishWords(bool AEnglish = true) : FInstalled(AEnglish) {
        if (FInstalled) {
            EXPECT_TRUE(FTranslator.load(EnglishWordsFile)) << "the English words are not built in";
            QCoreApplication::installTranslator(&FTranslator);
        }
    }
    ~TEnglishWords() {
        if (FInstalled) {
            QCoreApplication::removeTranslator(&FTranslator);
        }
    }
    TEnglishWords(const TEnglishWords&) = delete;
    TEnglishWords& operator=(const TEnglishWords&) = delete;

private:
    bool FInstalled;
    QTranslator FTranslator;
};

// Whether AText holds a Japanese character (kana, kanji, full-width forms).
inline bool HasJapanese(const QString& AText) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return AText.contains(japanese);
}
