/*
 * Checks ParseClearTime on text it must read and text it must refuse, and ZeroDateTime, the value
 * a refusal gives. The ok flag starts out as the opposite of what is expected, so a parser that
 * leaves it untouched fails.
 */
#include "router/ClearTime.h"

#include <gtest/gtest.h>

TEST(ClearTime, ReadsDateWithOptionalTime) {
    struct TCase {
        const char* Text;
        QDateTime Expected;
    };
    // Month, day and hour may have one digit, a date alone means midnight, and blanks around the
    // text or a T before the time do no harm.
    const TCase cases[] = {
        {"2015-06-01 00:00:00", QDateTime(QDate(2015, 6, 1), QTime(0, 0))},
        {"2015/06/01", QDateTime(QDate(2015, 6, 1), QTime(0, 0))},
        {"2015-6-1", QDateTime(QDate(2015, 6, 1), QTime(0, 0))},
        {"2015/6/1 9:05", QDateTime(QDate(2015, 6, 1), QTime(9, 5))},
        {"2015/12/31 23:59:59", QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59))},
        {"2016-02-29 07:08:09", QDateTime(QDate(2016, 2, 29), QTime(7, 8, 9))},
        {"2015-06-01T12:34:56", QDateTime(QDate(2015, 6, 1), QTime(12, 34, 56))},
        {" 2015/06/01 12:00 ", QDateTime(QDate(2015, 6, 1), QTime(12, 0))},
    };
    for (const TCase& c : cases) {
        bool ok = false;
        const QDateTime got = ParseClearTime(QString::fromUtf8(c.Text), &ok);
        EXPECT_TRUE(ok) << c.Text;
        EXPECT_EQ(got, c.Expected) << c.Text;
        EXPECT_EQ(got.timeSpec(), Qt::LocalTime) << c.Text;
    }
}

TEST(ClearTime, UnreadableTextGivesZeroDateTime) {
    // Near misses of the accepted forms: 29 February in a year without one, mixed separators, an
    // hour alone, a one-digit minute, two blanks before the time, full-width digits.
    const char* bad[] = {
        "",
        "   ",
        "yesterday",
        "2015/13/01",
        "2015/02/29",
        "2015/06/00",
        "2015/06-01",
        "15/06/01",
        "2015/006/01",
        "2015/06/01 24:00",
        "2015/06/01 12:60",
        "2015/06/01 12:00:60",
        "2015/06/01 12",
        "2015/06/01 12:5",
        "2015/06/01 12:00:00 JST",
        "2015/06/01  12:00",
        "２０１５/06/01",
        "2015/06/01 ９:00",
    };
    for (const char* text : bad) {
        bool ok = true;
        EXPECT_EQ(ParseClearTime(QString::fromUtf8(text), &ok), ZeroDateTime()) << text;
        EXPECT_FALSE(ok) << text;
    }
    EXPECT_EQ(ParseClearTime(QStringLiteral("junk")), ZeroDateTime());  // no flag wanted
}

TEST(ClearTime, ZeroDateTimeIsTheCalendarsDayZero) {
    const QDateTime zero = ZeroDateTime();
    EXPECT_EQ(zero.date(), QDate(1899, 12, 30));
    EXPECT_EQ(zero.time(), QTime(0, 0));
    EXPECT_EQ(zero.timeSpec(), Qt::LocalTime);
}
