#include "tools/SetupRules.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(SetupRules, AboutTextCarriesTheVersionOnItsSecondLine) {
    const QStringList lines = AboutText(QStringLiteral("1.2.3")).split(u'\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("▼バージョン"));
    EXPECT_EQ(lines[1], QStringLiteral("1.2.3"));
    EXPECT_EQ(lines[3], QStringLiteral("▼免責"));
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
    EXPECT_EQ(SettingsFolder(QStringLiteral("/Roamlet.ini")), QStringLiteral("/"));
}

}  // namespace
