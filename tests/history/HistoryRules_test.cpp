#include "history/HistoryRules.h"

#include <gtest/gtest.h>

#include "router/ClearTime.h"

namespace {

const QDateTime June1(QDate(2015, 6, 1), QTime(0, 0));
const QDateTime July1(QDate(2015, 7, 1), QTime(0, 0));
constexpr qint64 GiB = 1024 * BytesPerMB;

TTrafficRead Read(TTrafficCounters ACounters, QDateTime AReset = June1, bool AWimax = true) {
    return TTrafficRead{ACounters, AReset, AWimax};
}

std::array<qint64, 6> Six(const TTrafficCounters& c) {
    return {c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp};
}

}  // namespace

TEST(HistoryRules, EachCounterAddsWhatItGrewAndACounterThatFellCountsFromZero) {
    const TTrafficCounters before{100, 200, 300, 400, 500, 600};
    struct Case {
        const char* Name;
        TTrafficRead Now;
        std::array<qint64, 6> Delta;
        QDateTime Before = June1;  // the clear date of the reading before
    };
    const Case cases[] = {
        {"all grew", Read({110, 220, 330, 440, 550, 660}), {10, 20, 30, 40, 50, 60}},
        {"nothing moved", Read({100, 200, 300, 400, 500, 600}), {0, 0, 0, 0, 0, 0}},
        {"one cleared", Read({110, 220, 7, 440, 550, 660}), {10, 20, 7, 40, 50, 60}},
        {"all six cleared", Read({1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5, 6}},
        {"cleared to zero", Read({0, 0, 0, 0, 0, 0}), {0, 0, 0, 0, 0, 0}},
        // A new clear date: the month counters were cleared even where they are above the
        // last reading again; the WiMAX pair is a counter of its own.
        {"new clear date",
         Read({150, 250, 350, 450, 550, 660}, July1),
         {150, 250, 350, 450, 50, 60}},
        // No clear date in an answer is no clearing.
        {"no clear date",
         Read({110, 220, 330, 440, 550, 660}, ZeroDateTime()),
         {10, 20, 30, 40, 50, 60}},
        // No WiMAX answer reads 0 there: not a clearing.
        {"no clear date before, one now",
         Read({110, 220, 330, 440, 550, 660}),
         {10, 20, 30, 40, 50, 60},
         ZeroDateTime()},
        {"an unreadable clear date before, one now",
         Read({110, 220, 330, 440, 550, 660}),
         {10, 20, 30, 40, 50, 60},
         QDateTime()},
        {"no WiMAX answer", Read({110, 220, 330, 440, 0, 0}, June1, false), {10, 20, 30, 40, 0, 0}},
        {"garbage below zero", Read({-5, 220, 330, 440, 550, 660}), {0, 20, 30, 40, 50, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Six(ReadingDelta({before, c.Before}, c.Now)), c.Delta) << c.Name;
    }
}

TEST(HistoryRules, AFailedWimaxAnswerKeepsTheLastWimaxReading) {
    const THistoryReading before{{100, 200, 300, 400, 500, 600}, June1};
    const THistoryReading kept =
        NextReading(before, Read({110, 220, 330, 440, 0, 0}, June1, false));
    EXPECT_EQ(Six(kept.Counters), (std::array<qint64, 6>{110, 220, 330, 440, 500, 600}));
    // The next answer counts from the last one that came, not from the failed one's 0.
    EXPECT_EQ(Six(ReadingDelta(kept, Read({110, 220, 330, 440, 510, 610}))),
              (std::array<qint64, 6>{0, 0, 0, 0, 10, 10}));
}

TEST(HistoryRules, WindowsEndWithTodayAndMonthsStartOnTheFirst) {
    const QDate today(2016, 3, 2);
    EXPECT_EQ(RecentWindowStart(today, 3), QDate(2016, 2, 29));
    EXPECT_EQ(RecentWindowStart(today, 1), today);
    EXPECT_EQ(RecentWindowStart(today, 0), today);
    EXPECT_EQ(MonthStart(today), QDate(2016, 3, 1));
}

TEST(HistoryRules, WarningsNameTheTotalTheLimitAndTheLevel) {
    const QDate today(2026, 12, 16);
    TQuotaSettings quota;
    quota.RecentDays = 3;
    quota.RecentMB = 10240;
    quota.MonthLteMB = 7 * 1024 + 512;
    quota.AlertPercent = 80;

    const auto at80 = DueQuotaAlerts({8 * GiB, 0}, quota, today);
    ASSERT_EQ(at80.size(), 1);
    EXPECT_EQ(at80[0].Key, "recent:2026-12-14+3");
    EXPECT_EQ(at80[0].Level, 80);
    EXPECT_EQ(at80[0].Text, "直近3日間の通信量が 8.0 GB になりました (上限 10 GB の 80%)");

    EXPECT_TRUE(DueQuotaAlerts({8 * GiB - 1, 0}, quota, today).isEmpty());

    // Past the limit at once: both levels, lowest first, so that both are remembered.
    const auto both = DueQuotaAlerts({0, 8 * GiB}, quota, today);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].Key, "month-lte:2026-12");
    EXPECT_EQ(both[0].Level, 80);
    EXPECT_EQ(both[1].Level, 100);
    EXPECT_EQ(both[1].Text, "今月の LTE 通信量が 8.0 GB になりました (上限 7.5 GB の 100%)");

    // The full window slows down tomorrow's evening, and says so while there is an evening.
    quota.AlertPercent = 100;
    const auto full = DueQuotaAlerts({10 * GiB, 0}, quota, today);
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(full[0].Text,
              "直近3日間の通信量が 10.0 GB になりました (上限 10 GB の 100%)"
              " 明日 18:00〜翌 2:00 は速度制限の見込みです");
    quota.EveningFrom = quota.EveningTo = QTime();
    EXPECT_EQ(DueQuotaAlerts({10 * GiB, 0}, quota, today)[0].Text,
              "直近3日間の通信量が 10.0 GB になりました (上限 10 GB の 100%)");
    quota.RecentMB = 0;
    quota.MonthLteMB = 0;
    EXPECT_TRUE(DueQuotaAlerts({1000 * GiB, 1000 * GiB}, quota, today).isEmpty());
}

TEST(HistoryRules, AmountsAreInGBFromOneGBAndInMBBelow) {
    EXPECT_EQ(AmountText(0), "0 MB");
    EXPECT_EQ(AmountText(819 * BytesPerMB + BytesPerMB / 2), "820 MB");
    EXPECT_EQ(AmountText(GiB - 1), "1024 MB");
    EXPECT_EQ(AmountText(GiB), "1.0 GB");
    EXPECT_EQ(AmountText(8 * GiB + GiB / 2), "8.5 GB");
    EXPECT_EQ(LimitGBText(500), "500 MB");
    EXPECT_EQ(LimitGBText(1024), "1 GB");
    EXPECT_EQ(LimitGBText(7680), "7.5 GB");
}

TEST(HistoryRules, TheHintLineShowsOnlyTheLimitsThatAreSet) {
    TQuotaSettings quota;
    const THistoryTotals totals{8 * GiB + GiB / 2, GiB};
    EXPECT_EQ(QuotaHintLine(totals, quota), "");
    quota.RecentMB = 10240;
    EXPECT_EQ(QuotaHintLine(totals, quota), "3日間 8.5/10 GB");
    quota.MonthLteMB = 7168;
    EXPECT_EQ(QuotaHintLine(totals, quota), "3日間 8.5/10 GB 今月LTE 1.0/7 GB");
    quota.RecentMB = 0;
    EXPECT_EQ(QuotaHintLine(totals, quota), "今月LTE 1.0/7 GB");
    quota.MonthLteMB = 500;
    EXPECT_EQ(QuotaHintLine({0, 300 * BytesPerMB}, quota), "今月LTE 300 MB/500 MB");
}

TEST(HistoryRules, TheDayTableHasAHeadingAndOneLinePerDay) {
    const QList<THistoryDay> days = {{QDate(2026, 1, 31), {1, 2, 3, 4, 5, 6}},
                                     {QDate(2026, 2, 1), {}}};
    EXPECT_EQ(HistoryDayTable(days, u','),
              "Date,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n"
              "2026/01/31,1,2,3,4,5,6\r\n"
              "2026/02/01,0,0,0,0,0,0\r\n");
    EXPECT_EQ(HistoryDayTable({}, u'\t'),
              "Date\tWimax2+Down\tWimax2+Up\tLteDown\tLteUp\tWimaxDown\tWimaxUp\r\n");
}
