/*
 * Checks how the quota limits and the evening hours are read from an ini file and written back to
 * it. The fixture puts raw content at FPath; the read settings are compared field by field, and
 * the written file byte by byte. Reading clamps or replaces bad values and leaves a missing file
 * missing. The evening has its own rules, because two empty times and two equal times each carry a
 * meaning.
 */
#include "shell/QuotaSettings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/IniFileFixture.h"

namespace {

using QuotaSettingsTest = TIniFileFixture;

// The evening times are left out here and are tested on their own.
struct TExpected {
    qint32 RecentDays;
    qint64 RecentMB;
    qint64 MonthLteMB;
    qint32 AlertPercent;
    // Last and with a default, so that rows which do not concern it can list four values only.
    qint64 MonthMB = 0;
};

// Takes the content only to print it, so that a failure tells which row it came from.
void ExpectSettings(const TQuotaSettings& AActual, const TExpected& AExpected,
                    const QByteArray& AContent) {
    EXPECT_EQ(AActual.RecentDays, AExpected.RecentDays) << AContent.constData();
    EXPECT_EQ(AActual.RecentMB, AExpected.RecentMB) << AContent.constData();
    EXPECT_EQ(AActual.MonthLteMB, AExpected.MonthLteMB) << AContent.constData();
    EXPECT_EQ(AActual.AlertPercent, AExpected.AlertPercent) << AContent.constData();
    EXPECT_EQ(AActual.MonthMB, AExpected.MonthMB) << AContent.constData();
}

TEST_F(QuotaSettingsTest, NoFileOrSectionGivesDefaultsAndCreatesNothing) {
    ExpectSettings(ReadQuotaSettings(FPath), {3, 0, 0, 80}, "<no file>");
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(FPath));
    // In the last content the keys stand in another section, so the defaults 3, 0, 0 and 80 still
    // hold.
    for (const QByteArray content : {"", "[Quota]\n", "[TaskTray]\nRecentDays=9\nRecentMB=5\n"}) {
        Put(content);
        ExpectSettings(ReadQuotaSettings(FPath), {3, 0, 0, 80}, content);
    }
}

TEST_F(QuotaSettingsTest, HandEditedValuesOutOfRangeGiveTheNearestEndAndGarbageTheDefault) {
    // Days stay in 1 to 31, percent in 1 to 100 and sizes in 0 to 10000000. RecentDays=4294967296
    // must give 31; cut to 32 bits it would be 0 and give 1. Fractions, separators and exponents
    // are garbage and give the default, while hexadecimal is read: 0x1F is 31 and $400 is 1024.
    // Section and key names ignore case.
    const struct {
        QByteArray Content;
        TExpected Expected;
    } cases[] = {
        {"[Quota]\nRecentDays=7\nRecentMB=5120\nMonthLteMB=7168\nAlertPercent=90\nMonthMB=7168\n",
         {7, 5120, 7168, 90, 7168}},
        {"[Quota]\nMonthMB=10000001\n", {3, 0, 0, 80, 10'000'000}},
        {"[Quota]\nMonthMB=-7\n", {3, 0, 0, 80, 0}},
        {"[Quota]\nRecentDays=1\nRecentMB=10000000\nMonthLteMB=10000000\nAlertPercent=1\n",
         {1, 10'000'000, 10'000'000, 1}},
        {"[Quota]\nRecentDays=0\nRecentMB=-1\nMonthLteMB=10000001\nAlertPercent=101\n",
         {1, 0, 10'000'000, 100}},
        {"[Quota]\nRecentDays=32\nAlertPercent=0\n", {31, 0, 0, 1}},
        // Past 32 bits, and at the very ends of 64.
        {"[Quota]\nRecentDays=4294967296\nAlertPercent=-4294967296\n", {31, 0, 0, 1}},
        {"[Quota]\nRecentMB=9223372036854775807\nMonthLteMB=-9223372036854775808\n",
         {3, 10'000'000, 0, 80}},
        {"[Quota]\nRecentDays=abc\nRecentMB=1.5\nMonthLteMB=\nAlertPercent=80%\n", {3, 0, 0, 80}},
        {"[Quota]\nRecentMB=1,024\nMonthLteMB=1e3\n", {3, 0, 0, 80}},
        {"[quota]\r\nrecentdays=0x1F\r\nRECENTMB=$400\r\n", {31, 1024, 0, 80}},
    };
    for (const auto& c : cases) {
        Put(c.Content);
        ExpectSettings(ReadQuotaSettings(FPath), c.Expected, c.Content);
    }
}

TEST_F(QuotaSettingsTest, WritesTheKeysInOrderAfterTheOtherSections) {
    Put("[TaskTray]\r\nUpdateSec=10\r\n");
    TQuotaSettings written{7, 10'000'000, 0, 100};
    // Set by name because the values after the first four in the braces are the evening times.
    written.MonthMB = 7168;
    WriteQuotaSettings(FPath, written);
    // The evening was never set here, so its defaults 18:00 and 02:00 are written out. The other
    // section stays first and a blank line parts the two.
    EXPECT_EQ(Get(),
              "[TaskTray]\r\nUpdateSec=10\r\n\r\n"
              "[Quota]\r\nRecentDays=7\r\nRecentMB=10000000\r\nMonthLteMB=0\r\nMonthMB=7168\r\n"
              "AlertPercent=100\r\nEveningFrom=18:00\r\nEveningTo=02:00\r\n");
    ExpectSettings(ReadQuotaSettings(FPath), {7, 10'000'000, 0, 100, 7168}, Get());

    // No evening is written as two empty keys, and read back as none.
    WriteQuotaSettings(FPath, {7, 10'000'000, 0, 100, QTime(), QTime()});
    EXPECT_TRUE(Get().endsWith("EveningFrom=\r\nEveningTo=\r\n")) << Get().constData();
    EXPECT_FALSE(ReadQuotaSettings(FPath).HasEvening());
    // Equal times are a 24-hour evening, written and read back as such.
    WriteQuotaSettings(FPath, {7, 10'000'000, 0, 100, QTime(13, 0), QTime(13, 0)});
    EXPECT_TRUE(Get().endsWith("EveningFrom=13:00\r\nEveningTo=13:00\r\n")) << Get().constData();
    // Equal times must not be taken for an empty span, which would read as no evening.
    EXPECT_TRUE(ReadQuotaSettings(FPath).HasEvening());
}

TEST_F(QuotaSettingsTest, TheEveningIsTwoTimesBothEmptyForNoneAndEqualFor24Hours) {
    // A lone key is paired with the default of the other: EveningFrom=02:00 meets the default end
    // 02:00 and so makes a 24-hour evening. Only when both keys are present and blank is there no
    // evening. An hour of one digit is accepted, so 1:00 reads as 01:00, but a time with seconds
    // is not.
    const struct {
        QByteArray Content;
        const char* From;  // "" for none
        const char* To;
    } cases[] = {
        {"[Quota]\n", "18:00", "02:00"},
        {"[Quota]\nEveningFrom=19:30\nEveningTo=1:00\n", "19:30", "01:00"},
        {"[Quota]\nEveningFrom=12:00\nEveningTo=13:00\n", "12:00", "13:00"},
        {"[Quota]\nEveningFrom=\nEveningTo=\n", "", ""},
        {"[Quota]\nEveningFrom= \nEveningTo=\n", "", ""},
        // One empty or unreadable key alone takes its default.
        {"[Quota]\nEveningFrom=\nEveningTo=03:00\n", "18:00", "03:00"},
        {"[Quota]\nEveningFrom=25:00\nEveningTo=6pm\n", "18:00", "02:00"},
        {"[Quota]\nEveningFrom=17:00:30\n", "18:00", "02:00"},
        // Equal times: from that time until the same time the next day.
        {"[Quota]\nEveningFrom=02:00\n", "02:00", "02:00"},
        {"[Quota]\nEveningFrom=13:00\nEveningTo=13:00\n", "13:00", "13:00"},
        {"[Quota]\nEveningFrom=0:00\nEveningTo=00:00\n", "00:00", "00:00"},
    };
    for (const auto& c : cases) {
        Put(c.Content);
        const TQuotaSettings q = ReadQuotaSettings(FPath);
        // An invalid QTime prints as an empty string, so the rows without an evening compare equal
        // too.
        EXPECT_EQ(q.EveningFrom.toString(QStringLiteral("HH:mm")), QString::fromUtf8(c.From))
            << c.Content.constData();
        EXPECT_EQ(q.EveningTo.toString(QStringLiteral("HH:mm")), QString::fromUtf8(c.To))
            << c.Content.constData();
        // True when From has at least one character. Testing From alone is enough because each row
        // has both times or neither.
        EXPECT_EQ(q.HasEvening(), *c.From != 0) << c.Content.constData();
    }
}

}  // namespace
