#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include "shell/UiLanguage.h"

// The program's English words for one scope of a test: the other tests expect the Japanese source
// text, so the translator goes when the scope ends.
class TEnglishWords {
public:
    TEnglishWords() {
        EXPECT_TRUE(FTranslator.load(EnglishWordsFile)) << "the English words are not built in";
        QCoreApplication::installTranslator(&FTranslator);
    }
    ~TEnglishWords() { QCoreApplication::removeTranslator(&FTranslator); }
    TEnglishWords(const TEnglishWords&) = delete;
    TEnglishWords& operator=(const TEnglishWords&) = delete;

private:
    QTranslator FTranslator;
};
