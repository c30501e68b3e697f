/*
 * Checks plain functions that take strings or row numbers and return values, so no window or
 * settings file is needed. The language test ties two directions together: stored text to a row,
 * and a newly chosen row back to the text to store.
 */
#include "tools/SetupRules.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(SetupRules, AboutTextCarriesTheVersionOnItsSecondLine) {
    const QStringList lines = AboutText(QStringLiteral("1.2.3")).split(u'\n');
    // Stops the test here on a wrong count, because the indexing below reaches lines[8].
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("▼バージョン"));
    EXPECT_EQ(lines[1], QStringLiteral("1.2.3"));
    EXPECT_EQ(lines[3], QStringLiteral("▼免責"));
    // Joined before comparing, so the sentence may wrap at any point across its two lines.
    EXPECT_EQ(
        lines[4] + lines[5],
        QStringLiteral("このアプリケーションを利用して起こったいかなる損害も作者は負いません"));
    EXPECT_TRUE(lines[2].isEmpty() && lines[6].isEmpty());
    EXPECT_FALSE(lines[7].isEmpty() || lines[8].isEmpty());

    // Without a version the line stays, empty.
    EXPECT_EQ(AboutText(QString()).split(u'\n').value(1), QString());
}

TEST(SetupRules, SettingsFolderHasNoTrailingSlash) {
    EXPECT_EQ(SettingsFolder(QStringLiteral("/home/u/.config/Roamlet/Roamlet.ini")),
              QStringLiteral("/home/u/.config/Roamlet"));
    // A file directly under the root keeps the slash, which is the whole folder path there.
    EXPECT_EQ(SettingsFolder(QStringLiteral("/Roamlet.ini")), QStringLiteral("/"));
}

// The row shown is what the start makes of the file's value; anything else follows the desktop.
TEST(SetupRules, TheLanguageRowIsWhatTheStartReadsAndOnlyAnotherRowIsWritten) {
    struct TCase {
        const char* Value;
        int Row;
    };
    // Case and a region suffix don't matter, but a mere prefix isn't enough: "en_US" gives 2,
    // "english" gives 0.
    const TCase rows[] = {{"", 0},      {"ja", 1},    {"en", 2}, {"EN", 2},
                          {"en_US", 2}, {"ja-JP", 1}, {"fr", 0}, {"english", 0}};
    for (const TCase& c : rows) {
        EXPECT_EQ(UiLanguageRow(QString::fromLatin1(c.Value)), c.Row) << c.Value;
    }

    // Order matters: a row number is the index into this list.
    EXPECT_EQ(UiLanguageValues, QStringList({QString(), u"ja"_qs, u"en"_qs}));
    for (int shown = 0; shown < 3; ++shown) {
        for (int chosen = 0; chosen < 3; ++chosen) {
            const std::optional<QString> written = UiLanguageToWrite(shown, chosen);
            if (chosen == shown) {
                EXPECT_FALSE(written.has_value()) << shown;
            } else {
                // Must be an ASSERT, since the next line dereferences the optional.
                ASSERT_TRUE(written.has_value()) << shown << " " << chosen;
                EXPECT_EQ(*written, UiLanguageValues[chosen]) << shown << " " << chosen;
            }
        }
    }
    EXPECT_FALSE(UiLanguageToWrite(0, -1).has_value());  // a box with nothing chosen
}

}  // namespace
