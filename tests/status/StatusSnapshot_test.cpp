// What "roamlet --status" gathers: the usage with what is not booked yet, and tonight's evening.
#include "status/StatusSnapshot.h"

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

constexpr qint64 GB = 1024 * BytesPerMB;
const QDate Today(2026, 12, 16);

THistoryDay W2Day(const QDate& ADay, qint64 ABytes) {
    return THistoryDay{ADay, {ABytes, 0, 0, 0, 0, 0}};
}

TEST(StatusSnapshotTest, ARouterThatDidNotAnswerIsNoReading) {
    TStatusSnapshot s;
    s.Reading.Status = {true, NetWimax, 4, 55, 10000};
    EXPECT_FALSE(StatusFailure(s).has_value());
    s.Reading.Status = TStdStatus{};
    EXPECT_EQ(StatusFailure(s), QStringLiteral("ルータに接続できません"));
}

TEST(StatusSnapshotTest, TheUsageCountsTheUnbookedBytesToTodayAndItsEvenings) {
    TQuotaSettings quota;
    quota.RecentMB = 10240;
    const QList<THistoryDay> days = {W2Day(Today.addDays(-3), 3 * GB),
                                     W2Day(Today.addDays(-1), 3 * GB), W2Day(Today, 2 * GB)};
    // WiMAX 2+ only: the month's LTE figure stays where the history has it.
    const TTrafficCounters unbooked{GB, 0, 0, 0, 0, 0};
    struct Case {
        QDateTime Now;
        QDate Tonight;
        qint64 TonightBytes;
        qint64 NextBytes;
    };
    // At 01:00 tonight's evening is yesterday's, still running; at 21:30 it is today's.
    for (const Case& c : {Case{QDateTime(Today, QTime(1, 0)), Today.addDays(-1), 3 * GB, 6 * GB},
                          Case{QDateTime(Today, QTime(21, 30)), Today, 6 * GB, 6 * GB}}) {
        SCOPED_TRACE(c.Now.toString().toStdString());
        const TStatusUsage u = StatusUsageOf({5 * GB, GB / 2}, days, quota, c.Now, unbooked);
        EXPECT_EQ(u.TodayBytes, 3 * GB);
        EXPECT_EQ(u.Totals.RecentBytes, 6 * GB);
        EXPECT_EQ(u.Totals.MonthLteBytes, GB / 2);
        ASSERT_TRUE(u.Evening.has_value());
        EXPECT_EQ(u.Evening->Tonight, c.Tonight);
        EXPECT_EQ(u.Evening->TonightBytes, c.TonightBytes);
        EXPECT_EQ(u.Evening->NextBytes, c.NextBytes);
    }
}

TEST(StatusSnapshotTest, TheEveningNowFollowsTonightsVerdict) {
    struct Case {
        std::optional<bool> Tonight;  // none: the history cannot tell
        bool InEvening;
        bool Over;
        std::optional<bool> LimitedNow;
        bool Unknown;
    };
    const Case cases[] = {
        {true, true, false, true, false},
        {false, true, false, false, false},
        {std::nullopt, true, false, std::nullopt, true},
        {true, false, false, false, false},
        {std::nullopt, false, false, false, true},
        {std::nullopt, false, true, false, false},
        {true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        const TEveningNow now = EveningNow(c.Tonight, c.InEvening, c.Over);
        EXPECT_EQ(now.LimitedNow, c.LimitedNow);
        EXPECT_EQ(now.Unknown, c.Unknown);
    }
}

}  // namespace
