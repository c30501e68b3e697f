// What "roamlet --status" gathers: the usage with what is not booked yet, and tonight's evening.
#include "status/StatusSnapshot.h"

#include <gtest/gtest.h>

#include "history/EveningRules.h"
#include "status/StatusTestData.h"
#include "support/AppEnvironment.h"

namespace {

TEST(StatusSnapshotTest, ARouterThatDidNotAnswerIsNoReading) {
    TStatusSnapshot s;
    s.Reading.Status = {true, NetWimax, 4, 55, 10000};
    EXPECT_FALSE(StatusFailure(s).has_value());
    // A default TStdStatus counts as no answer; with Failure still empty the general sentence is
    // used, and once Failure is set it takes precedence.
    s.Reading.Status = TStdStatus{};
    EXPECT_EQ(StatusFailure(s), QStringLiteral("ルータに接続できません"));
    // The router client's own words where it has them.
    s.Reading.Failure = QStringLiteral("hwd15.home に接続できません (名前を解決できません)");
    EXPECT_EQ(StatusFailure(s), s.Reading.Failure);
}

TEST(StatusSnapshotTest, TheUnbookedBytesCountAsTheNextBookingWould) {
    // 10240 MB is the limit of 10 GiB against which the rows are worked out; 6 GiB used leaves the
    // 4.0 GB in the evening words.
    const TQuotaSettings quota = Limits(10240, 0);
    // 3 GiB on 12/13 and 12/15, 2 GiB today; no-limit mode's 5 GiB never counts.
    const QList<THistoryDay> days = {W2Day(Today.addDays(-3), 3 * GiB),
                                     W2Day(Today.addDays(-1), 3 * GiB),
                                     {Today, {2 * GiB, 0, 0, 0, 5 * GiB, 0}}};
    // Not booked yet: 1 GiB that counts and 4 GiB of no-limit traffic that does not, so only the 1
    // GiB shows up in the figures below.
    const TTrafficCounters gb{GiB, 0, 0, 0, 4 * GiB, 0};
    // Min and Max differ only where the unbooked 1 GiB may belong to one of several days: Min
    // leaves it out of the day or window in question, Max puts it in.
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
    // An evening is judged by the three days before it. At 01:00 tonight is still 12/15, judged by
    // 12/12 to 12/14 with 3 GiB, and the next evening by 12/13 to 12/15 with 6 GiB. At 21:30
    // tonight is 12/16 with those 6 GiB, and the next one takes 12/14 to 12/16: 3 GiB plus today's
    // 2 + 1.
    const TCase cases[] = {
        // At 01:00 tonight's evening is yesterday's, still running; at 21:30 it is today's.
        {.Name = "small hours, booked today",
         .Now = QDateTime(Today, QTime(1, 0)),
         .LastBooked = QDateTime(Today, QTime(0, 30)),
         .Tonight = Today.addDays(-1),
         .TodayMin = 3 * GiB,
         .TodayMax = 3 * GiB,
         .TonightMin = 3 * GiB,
         .TonightMax = 3 * GiB,
         .TonightLimited = false,
         .NextMin = 6 * GiB,
         .NextMax = 6 * GiB,
         .Evening = "今日の夜 制限なし"},
        {.Name = "evening, booked today",
         .Now = Evening(),
         .LastBooked = QDateTime(Today, QTime(9, 0)),
         .Tonight = Today,
         .TodayMin = 3 * GiB,
         .TodayMax = 3 * GiB,
         .TonightMin = 6 * GiB,
         .TonightMax = 6 * GiB,
         .TonightLimited = false,
         .NextMin = 6 * GiB,
         .NextMax = 6 * GiB,
         .Evening = "今日あと 4.0 GB で明日の夜 制限"},
        // Booked last yesterday evening: the bytes since may have moved on either day.
        {.Name = "booked before midnight",
         .Now = QDateTime(Today, QTime(1, 0)),
         .LastBooked = QDateTime(Today.addDays(-1), QTime(23, 0)),
         .Tonight = Today.addDays(-1),
         .TodayMin = 2 * GiB,
         .TodayMax = 3 * GiB,
         .TonightMin = 3 * GiB,
         .TonightMax = 3 * GiB,
         .TonightLimited = false,
         .NextMin = 6 * GiB,
         .NextMax = 7 * GiB,
         .Evening = "今日の夜 制限なし"},
        // Booked last three days ago: today's own evening cannot be told.
        {.Name = "booked days ago",
         .Now = Evening(),
         .LastBooked = QDateTime(Today.addDays(-3), QTime(9, 0)),
         .Tonight = Today,
         .TodayMin = 2 * GiB,
         .TodayMax = 3 * GiB,
         .TonightMin = 6 * GiB,
         .TonightMax = 7 * GiB,
         .TonightLimited = false,
         .NextMin = 5 * GiB,
         .NextMax = 6 * GiB,
         .Evening = "今日あと 4.0 GB で明日の夜 制限"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // In the last row the extra 1 GiB may lie anywhere from 12/13 to 12/16. Tonight's window
        // of 12/13 to 12/15 is then 6 to 7 GiB, the next one of 12/14 to 12/16 is 3 + 2 = 5 to 6,
        // and the hint counts from the larger figure: 10 - 6 = 4.0 GB.
        const TStatusUsage u = UsageNowOf(TDailyTotals(days), quota, c.Now, {c.LastBooked, {}, gb});
        EXPECT_EQ(u.TodayBytes.Min, c.TodayMin);
        EXPECT_EQ(u.TodayBytes.Max, c.TodayMax);
        // WiMAX 2+ and WiMAX since the last booking: the month's LTE figure stays as booked.
        EXPECT_EQ(u.Totals.MonthLte, (TBoundedBytes{0, 0, false}));
        // ASSERT stops the test when there is no evening, since the lines below dereference it.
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
    // Outside the evening hours LimitedNow is false whatever the verdict, and inside them it is
    // the verdict itself, none included. Unknown follows a missing verdict, unless the evening is
    // over, when the answer no longer matters.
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
        // The rows have no names, so the trace gives the index by pointer difference.
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        const TEveningNow now = EveningNow(c.Tonight, c.InEvening, c.Over);
        EXPECT_EQ(now.LimitedNow, c.LimitedNow);
        EXPECT_EQ(now.Unknown, c.Unknown);
    }
}

}  // namespace
