/*
 * Checks that the guard settings survive an ini file edited by hand and a write followed by a
 * read. The fixture puts raw content into the file at FPath and gets its bytes back, so the tests
 * see both the parsed values and the exact text on disk.
 */
#include "shell/GuardSettings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/IniFileFixture.h"

namespace {

using GuardSettingsTest = TIniFileFixture;

// Only the [Quota] section counts, and a missing key takes its default: both guards off, 95
// percent.
TEST_F(GuardSettingsTest, BothGuardsAreOffUntilTurnedOnAndThePercentStaysInRange) {
    struct TCase {
        QByteArray Content;
        bool Lte;
        qint32 Percent;
        bool Evening;
    };
    // A percent out of range goes to the nearest end: 0 gives 1, 101 gives 100. Text that is no
    // number, like "95%", gives the default 95, and the words "yes" and "on" do not turn a guard
    // on.
    const TCase cases[] = {
        {.Content = "", .Lte = false, .Percent = 95, .Evening = false},
        {.Content = "[Quota]\nRecentMB=10240\n", .Lte = false, .Percent = 95, .Evening = false},
        {.Content = "[Quota]\nLteGuard=1\nLteGuardPercent=90\nEveningGuard=1\n",
         .Lte = true,
         .Percent = 90,
         .Evening = true},
        {.Content = "[Quota]\nLteGuard=0\nLteGuardPercent=0\nEveningGuard=0\n",
         .Lte = false,
         .Percent = 1,
         .Evening = false},
        {.Content = "[Quota]\nLteGuardPercent=101\n",
         .Lte = false,
         .Percent = 100,
         .Evening = false},
        {.Content = "[Quota]\nLteGuardPercent=-4294967296\n",
         .Lte = false,
         .Percent = 1,
         .Evening = false},
        {.Content = "[Quota]\nLteGuard=yes\nLteGuardPercent=95%\nEveningGuard=on\n",
         .Lte = false,
         .Percent = 95,
         .Evening = false},
        {.Content = "[TaskTray]\nLteGuard=1\nEveningGuard=1\n",
         .Lte = false,
         .Percent = 95,
         .Evening = false},
    };
    for (const auto& c : cases) {
        Put(c.Content);
        const TGuardSettings s = ReadGuardSettings(FPath);
        // The content is printed because all rows share these checks.
        EXPECT_EQ(s.LteGuard, c.Lte) << c.Content.constData();
        EXPECT_EQ(s.LteGuardPercent, c.Percent) << c.Content.constData();
        EXPECT_EQ(s.EveningGuard, c.Evening) << c.Content.constData();
    }
}

TEST_F(GuardSettingsTest, WritesItsKeysBesideTheLimitsAndReadsThemBack) {
    Put("[Quota]\r\nMonthLteMB=7168\r\n");
    WriteGuardSettings(FPath, {true, 90, false});
    // MonthLteMB belongs to other settings in the same section and must stay; the new keys follow
    // it, with CR LF line ends.
    EXPECT_EQ(Get(),
              "[Quota]\r\nMonthLteMB=7168\r\nLteGuard=1\r\nLteGuardPercent=90\r\n"
              "EveningGuard=0\r\n");
    const TGuardSettings s = ReadGuardSettings(FPath);
    EXPECT_TRUE(s.LteGuard);
    EXPECT_EQ(s.LteGuardPercent, 90);
    EXPECT_FALSE(s.EveningGuard);
}

}  // namespace
