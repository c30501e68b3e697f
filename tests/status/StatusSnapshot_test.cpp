// What "roamlet --status" gathers: the usage with what is not booked yet, and tonight's evening.
#include "status/StatusSnapshot.h"

#include <gtest/gtest.h>

#include "history/EveningRules.h"
#include "support/AppEnvironment.h"

namespace {

constexpr qint64 GB = 1024 * BytesPerMB;
const QDate Today(2026, 12, 16);

const QDateTime Evening(Today, QTime(21, 30));

THistoryDay W2Day(const QDate& ADay, qint64 ABytes) {
    return THistoryDay{ADay, {ABytes, 0, 0, 0, 0, 0}};
}

TQuotaSettings Limits(qint64 ARecentMB, qint64 AMonthLteMB) {
    TQuotaSettings q;
    q.RecentMB = ARecentMB;
    q.MonthLteMB = AMonthLteMB;
    return q;
}

TEST(StatusSnapshotTest, ARouterThatDidNotAnswerIsNoReading) {
    TStatusSnapshot s;
    s.Reading.Status = {true, NetWimax, 4, 55, 10000};
    EXPECT_FALSE(StatusFailure(s).has_value());
    s.Reading.Status = TStdStatus{};
    EXPECT_EQ(StatusFailure(s), QStringLiteral("ルータに接続できません"));
}

TEST(StatusSnapshotTest, TheUnbookedBytesCountAsTheNextBookingWould) {
    const TQuotaSettings quota = Limits(10240, 0);
    // 3 GB on 12/13 and 12/15, 2 GB today; no-limit mode's 5 GB never counts.
    const QList<THistoryDay> days = {W2Day(Today.addDays(-3), 3 * GB),
                                     W2Day(Today.addDays(-1), 3 * GB),
                                     {Today, {2 * GB, 0, 0, 0, 5 * GB, 0}}};
    const TTrafficCounters gb{GB, 0, 0, 0, 4 * GB, 0};
    struct TCase {
        const char* Name;
        QDateTime Now;
        QDateTime LastBooked;
        QDate Tonight;
        qint64 TodayMin, TodayMax;
        qint64 TonightMin, TonightMax;
        std::optional<bool> TonightLimited;
        qint64 NextMin, NextMax;
        const char* Evening;  // the line's evening words
    };
    const TCase cases[] = {
        // At 01:00 tonight's evening is yesterday's, still running; at 21:30 it is today's.
        {.Name = "small hours, booked today",
         .Now = QDateTime(Today, QTime(1, 0)),
         .LastBooked = QDateTime(Today, QTime(0, 30)),
         .Tonight = Today.addDays(-1),
         .TodayMin = 3 * GB,
         .TodayMax = 3 * GB,
         .TonightMin = 3 * GB,
         .TonightMax = 3 * GB,
         .TonightLimited = false,
         .NextMin = 6 * GB,
         .NextMax = 6 * GB,
         .Evening = "今日の夜 制限なし"},
        {.Name = "evening, booked today",
         .Now = Evening,
         .LastBooked = QDateTime(Today, QTime(9, 0)),
         .Tonight = Today,
         .TodayMin = 3 * GB,
         .TodayMax = 3 * GB,
         .TonightMin = 6 * GB,
         .TonightMax = 6 * GB,
         .TonightLimited = false,
         .NextMin = 6 * GB,
         .NextMax = 6 * GB,
         .Evening = "今日あと 4.0 GB で明日の夜 制限"},
        // Booked last yesterday evening: the bytes since may have moved on either day.
        {.Name = "booked before midnight",
         .Now = QDateTime(Today, QTime(1, 0)),
         .LastBooked = QDateTime(Today.addDays(-1), QTime(23, 0)),
         .Tonight = Today.addDays(-1),
         .TodayMin = 2 * GB,
         .TodayMax = 3 * GB,
         .TonightMin = 3 * GB,
         .TonightMax = 3 * GB,
         .TonightLimited = false,
         .NextMin = 6 * GB,
         .NextMax = 7 * GB,
         .Evening = "今日の夜 制限なし"},
        // Booked last three days ago: today's own evening cannot be told.
        {.Name = "booked days ago",
         .Now = Evening,
         .LastBooked = QDateTime(Today.addDays(-3), QTime(9, 0)),
         .Tonight = Today,
         .TodayMin = 2 * GB,
         .TodayMax = 3 * GB,
         .TonightMin = 6 * GB,
         .TonightMax = 7 * GB,
         .TonightLimited = false,
         .NextMin = 5 * GB,
         .NextMax = 6 * GB,
         .Evening = "今日あと 4.0 GB で明日の夜 制限"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStatusUsage u =
            StatusUsageOf(TDailyTotals(days), quota, c.Now, {c.LastBooked, {}, gb});
        EXPECT_EQ(u.TodayBytes.Min, c.TodayMin);
        EXPECT_EQ(u.TodayBytes.Max, c.TodayMax);
        // WiMAX 2+ and WiMAX since the last booking: the month's LTE figure stays as booked.
        EXPECT_EQ(u.Totals.MonthLte, (TBoundedBytes{0, 0, false}));
        ASSERT_TRUE(u.Evening.has_value());
        EXPECT_EQ(u.Evening->Tonight, c.Tonight);
        EXPECT_EQ(u.Evening->TonightBytes.Min, c.TonightMin);
        EXPECT_EQ(u.Evening->TonightBytes.Max, c.TonightMax);
        EXPECT_EQ(u.Evening->TonightLimited, c.TonightLimited);
        EXPECT_EQ(u.Evening->NextBytes.Min, c.NextMin);
        EXPECT_EQ(u.Evening->NextBytes.Max, c.NextMax);
        EXPECT_EQ(EveningHintText(*u.Evening), QString::fromUtf8(c.Evening));
    }
}

TEST(StatusSnapshotTest, TheEveningNowFollowsTonightsVerdict) {
    struct TCase {
        std::optional<bool> Tonight;  // none: the history cannot tell
        bool InEvening;
        bool Over;
        std::optional<bool> LimitedNow;
        bool Unknown;
    };
    const TCase cases[] = {
        {.Tonight = true, .InEvening = true, .Over = false, .LimitedNow = true, .Unknown = false},
        {.Tonight = false, .InEvening = true, .Over = false, .LimitedNow = false, .Unknown = false},
        {.Tonight = std::nullopt,
         .InEvening = true,
         .Over = false,
         .LimitedNow = std::nullopt,
         .Unknown = true},
        {.Tonight = true, .InEvening = false, .Over = false, .LimitedNow = false, .Unknown = false},
        {.Tonight = std::nullopt,
         .InEvening = false,
         .Over = false,
         .LimitedNow = false,
         .Unknown = true},
        {.Tonight = std::nullopt,
         .InEvening = false,
         .Over = true,
         .LimitedNow = false,
         .Unknown = false},
        {.Tonight = true, .InEvening = false, .Over = true, .LimitedNow = false, .Unknown = false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        const TEveningNow now = EveningNow(c.Tonight, c.InEvening, c.Over);
        EXPECT_EQ(now.LimitedNow, c.LimitedNow);
        EXPECT_EQ(now.Unknown, c.Unknown);
    }
}

}  // namespace
