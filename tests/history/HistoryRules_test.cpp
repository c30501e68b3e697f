/*
 * Checks the arithmetic that leads from the router's traffic counters to the limits shown to the
 * user. Two readings give a delta; amounts are booked by day, or as a span where the reads lie on
 * either side of a midnight. TDailyTotals sums a window of days into a lower and an upper bound,
 * and these are held against the limits for the warnings, the hint line and the history tab's
 * totals. Several tests change one TQuotaSettings as they go, so their steps depend on the order
 * in which they stand.
 */
#include "history/HistoryRules.h"

#include <gtest/gtest.h>

#include "history/QuotaAlerts.h"
#include "router/ClearTime.h"
#include "support/EnglishWords.h"
#include "support/QtPrinters.h"
#include "support/UsageUnits.h"

namespace {

// A clear date other than June1 tells ReadingDelta that the month counters were cleared between
// two readings.
const QDateTime July1(QDate(2015, 7, 1), QTime(0, 0));

// The defaults describe an ordinary answer, with the clear date unchanged and the WiMAX counters
// present, so a case names just what differs.
TTrafficRead Read(TTrafficCounters ACounters, QDateTime AReset = June1, bool AWimax = true) {
    return TTrafficRead{ACounters, AReset, AWimax};
}

// As an array the six counters can be compared at once. They stand in the order in which the tests
// fill TTrafficCounters, so expected and given numbers line up.
std::array<qint64, 6> Six(const TTrafficCounters& c) {
    return {c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp};
}

// Equal bounds stand for an amount that is known to the byte.
TBoundedBytes Exact(qint64 ABytes) {
    return {ABytes, ABytes};
}

THistoryTotals Totals(qint64 ARecent, qint64 AMonthLte, qint64 AMonth = 0) {
    return {Exact(ARecent), Exact(AMonthLte), Exact(AMonth)};
}

// Bytes on WiMAX 2+ (AW2), LTE and WiMAX, down only.
TTrafficCounters Net(qint64 AW2, qint64 ALte = 0, qint64 AWimax = 0) {
    // The uploads stay 0, so a sum over such counters consists of the numbers given here and
    // nothing else.
    return {AW2, 0, ALte, 0, AWimax, 0};
}

}  // namespace

// ReadingDelta treats each counter by itself. One that grew adds the difference; one that fell was
// cleared and adds its whole new value, so LTE down going from 300 to 7 adds 7. A new clear date
// makes the four month counters add their whole value even where they grew, and a value below zero
// adds nothing.
TEST(HistoryRules, EachCounterAddsWhatItGrewAndACounterThatFellCountsFromZero) {
    // Six different starting values, so that a counter compared with its neighbour would show up
    // as a wrong delta.
    const TTrafficCounters before{100, 200, 300, 400, 500, 600};
    struct TCase {
        const char* Name;
        TTrafficRead Now;
        std::array<qint64, 6> Delta;
        QDateTime Before = June1;  // the clear date of the reading before
    };
    const TCase cases[] = {
        {.Name = "all grew",
         .Now = Read({110, 220, 330, 440, 550, 660}),
         .Delta = {10, 20, 30, 40, 50, 60}},
        {.Name = "nothing moved",
         .Now = Read({100, 200, 300, 400, 500, 600}),
         .Delta = {0, 0, 0, 0, 0, 0}},
        {.Name = "one cleared",
         .Now = Read({110, 220, 7, 440, 550, 660}),
         .Delta = {10, 20, 7, 40, 50, 60}},
        {.Name = "all six cleared", .Now = Read({1, 2, 3, 4, 5, 6}), .Delta = {1, 2, 3, 4, 5, 6}},
        {.Name = "cleared to zero", .Now = Read({0, 0, 0, 0, 0, 0}), .Delta = {0, 0, 0, 0, 0, 0}},
        // A new clear date: the month counters were cleared even where they are above the
        // last reading again; the WiMAX pair is a counter of its own.
        {.Name = "new clear date",
         .Now = Read({150, 250, 350, 450, 550, 660}, July1),
         .Delta = {150, 250, 350, 450, 50, 60}},
        // No clear date in an answer is no clearing.
        {.Name = "no clear date",
         .Now = Read({110, 220, 330, 440, 550, 660}, ZeroDateTime()),
         .Delta = {10, 20, 30, 40, 50, 60}},
        // No WiMAX answer reads 0 there: not a clearing.
        {.Name = "no clear date before, one now",
         .Now = Read({110, 220, 330, 440, 550, 660}),
         .Delta = {10, 20, 30, 40, 50, 60},
         .Before = ZeroDateTime()},
        {.Name = "an unreadable clear date before, one now",
         .Now = Read({110, 220, 330, 440, 550, 660}),
         .Delta = {10, 20, 30, 40, 50, 60},
         .Before = QDateTime()},
        {.Name = "no WiMAX answer",
         .Now = Read({110, 220, 330, 440, 0, 0}, June1, false),
         .Delta = {10, 20, 30, 40, 0, 0}},
        {.Name = "garbage below zero",
         .Now = Read({-5, 220, 330, 440, 550, 660}),
         .Delta = {0, 20, 30, 40, 50, 60}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Six(ReadingDelta({before, c.Before, {}}, c.Now)), c.Delta) << c.Name;
    }
}

// A failed WiMAX answer carries 0 in both counters. Had those been kept, the next answer would
// book 510 and 610 in full; with 500 and 600 kept it books 10 and 10.
TEST(HistoryRules, AFailedWimaxAnswerKeepsTheLastWimaxReading) {
    const THistoryReading before{{100, 200, 300, 400, 500, 600}, June1, {}};
    const THistoryReading kept =
        NextReading(before, Read({110, 220, 330, 440, 0, 0}, June1, false));
    EXPECT_EQ(Six(kept.Counters), (std::array<qint64, 6>{110, 220, 330, 440, 500, 600}));
    EXPECT_FALSE(kept.Time.isValid()) << "the history sets the booking's time";
    // The next answer counts from the last one that came, not from the failed one's 0.
    EXPECT_EQ(Six(ReadingDelta(kept, Read({110, 220, 330, 440, 510, 610}))),
              (std::array<qint64, 6>{0, 0, 0, 0, 10, 10}));
}

// Today is one of the window's days, so three days ending on 3/2 start two days back, on 2/29 in
// the leap year 2016. A length of 0 is treated like 1 and gives today.
TEST(HistoryRules, WindowsEndWithTodayAndMonthsStartOnTheFirst) {
    const QDate today(2016, 3, 2);
    EXPECT_EQ(RecentWindowStart(today, 3), QDate(2016, 2, 29));
    EXPECT_EQ(RecentWindowStart(today, 1), today);
    EXPECT_EQ(RecentWindowStart(today, 0), today);
    EXPECT_EQ(MonthStart(today), QDate(2016, 3, 1));
}

// The limits are tried in turn, with the quota changed in between. A key names the limit and its
// period while the level stands beside it, so the warnings at 80 and 100 % of one period share a
// key and differ in the level.
TEST(HistoryRules, WarningsNameTheTotalTheLimitAndTheLevel) {
    const QDate today(2026, 12, 16);
    TQuotaSettings quota;
    quota.RecentDays = 3;
    quota.RecentMB = 10240;
    // 7.5 GB, given in MB: a limit that is no whole number of GB has to keep its decimal in the
    // text.
    quota.MonthLteMB = 7 * 1024 + 512;
    quota.AlertPercent = 80;

    // 8 GB is exactly 80 % of 10 GB. The window of three days that ends on 12/16 starts on 12/14,
    // and both the start and the length go into the key.
    const auto at80 = DueQuotaAlerts(Totals(8 * GiB, 0), quota, today);
    ASSERT_EQ(at80.size(), 1);
    EXPECT_EQ(at80[0].Key, "recent:2026-12-14+3");
    EXPECT_EQ(at80[0].Level, 80);
    EXPECT_EQ(at80[0].Text, "直近3日間の通信量が 8.0 GB になり、上限 10 GB の 80% に達しました");

    // One byte short of the level raises nothing, so the share is not rounded up to it.
    EXPECT_TRUE(DueQuotaAlerts(Totals(8 * GiB - 1, 0), quota, today).isEmpty());

    // Past the limit at once: both levels, lowest first, so that both are remembered.
    const auto both = DueQuotaAlerts(Totals(0, 8 * GiB), quota, today);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].Key, "month-lte:2026-12");
    EXPECT_EQ(both[0].Level, 80);
    EXPECT_EQ(both[1].Level, 100);
    // 8 GB is more than 106 % of 7.5 GB, yet the text names the level that was reached, not the
    // actual share.
    EXPECT_EQ(both[1].Text, "今月の LTE 通信量が 8.0 GB になり、上限 7.5 GB の 100% に達しました");

    // The full window slows down tomorrow's evening, and says so while there is an evening.
    quota.AlertPercent = 100;
    const auto full = DueQuotaAlerts(Totals(10 * GiB, 0), quota, today);
    // With the alert level itself at 100 the two levels fall together, and the limit is reported
    // once instead of twice.
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(full[0].Text,
              "直近3日間の通信量が 10.0 GB になり、上限 10 GB の 100% に達しました。"
              "明日 18:00～翌2:00 は速度制限の見込みです");
    // Without evening hours the sentence about tomorrow is dropped and the rest of the text stays
    // as it was.
    quota.EveningFrom = quota.EveningTo = QTime();
    EXPECT_EQ(DueQuotaAlerts(Totals(10 * GiB, 0), quota, today)[0].Text,
              "直近3日間の通信量が 10.0 GB になり、上限 10 GB の 100% に達しました");
    // The month over WiMAX 2+ and LTE, under its own key.
    quota.MonthMB = 7 * 1024;
    const auto month = DueQuotaAlerts(Totals(0, 0, 7 * GiB), quota, today);
    // The window and the LTE limit are still set, but with nothing used they add no warning of
    // their own.
    ASSERT_EQ(month.size(), 1);
    EXPECT_EQ(month[0].Key, "month:2026-12");
    EXPECT_EQ(month[0].Level, 100);
    EXPECT_EQ(month[0].Text,
              "今月の通信量 (WiMAX 2+ と LTE) が 7.0 GB になり、上限 7 GB の 100% に達しました");
    // Only the lower bound raises a warning; the text gives both.
    EXPECT_TRUE(DueQuotaAlerts({{9 * GiB, 20 * GiB}, {}, {}}, quota, today).isEmpty());
    EXPECT_EQ(DueQuotaAlerts({{10 * GiB, 11 * GiB}, {}, {}}, quota, today)[0].Text,
              "直近3日間の通信量が 10.0～11.0 GB になり、上限 10 GB の 100% に達しました");
    // A limit of 0 is no limit, so even 1000 GB in all three totals raises nothing.
    quota.RecentMB = 0;
    quota.MonthLteMB = 0;
    quota.MonthMB = 0;
    EXPECT_TRUE(DueQuotaAlerts(Totals(1000 * GiB, 1000 * GiB, 1000 * GiB), quota, today).isEmpty());
}

// AmountText and BoundsText take bytes, LimitGBText takes MB. Amounts in GB keep one decimal even
// when it is zero, as in 1.0 GB, while a limit drops it, as in 1 GB.
TEST(HistoryRules, AmountsAreInGBFromOneGBAndInMBBelow) {
    EXPECT_EQ(AmountText(0), "0 MB");
    // 819.5 MB is shown as 820: amounts in MB are rounded to whole numbers.
    EXPECT_EQ(AmountText(819 * BytesPerMB + BytesPerMB / 2), "820 MB");
    // The unit is chosen from the bytes before rounding, so one byte under 1 GB reads 1024 MB and
    // not 1.0 GB.
    EXPECT_EQ(AmountText(GiB - 1), "1024 MB");
    EXPECT_EQ(AmountText(GiB), "1.0 GB");
    EXPECT_EQ(AmountText(8 * GiB + GiB / 2), "8.5 GB");
    EXPECT_EQ(LimitGBText(500), "500 MB");
    EXPECT_EQ(LimitGBText(1024), "1 GB");
    EXPECT_EQ(LimitGBText(7680), "7.5 GB");
    EXPECT_EQ(BoundsText(Exact(GiB)), "1.0 GB");
    EXPECT_EQ(BoundsText({GiB, 3 * GiB / 2}), "1.0～1.5 GB");
    EXPECT_EQ(BoundsText({100 * BytesPerMB, 200 * BytesPerMB}), "100～200 MB");
    // Bounds in the same unit write it once, at the end; bounds in different units need one each.
    EXPECT_EQ(BoundsText({100 * BytesPerMB, 2 * GiB}), "100 MB～2.0 GB");
    // Bounds closer than the figure shows: "8～8 MB" would say nothing more.
    EXPECT_EQ(BoundsText({8 * BytesPerMB, 8 * BytesPerMB + 100000}), "8 MB");
}

// Each limit set above 0 adds its part to the line and each one put back to 0 takes it out again.
// The parts keep their order: the window, the month's LTE, the month.
TEST(HistoryRules, TheHintLineShowsOnlyTheLimitsThatAreSet) {
    TQuotaSettings quota;
    const THistoryTotals totals = Totals(8 * GiB + GiB / 2, GiB, 2 * GiB);
    EXPECT_EQ(QuotaHintLine(totals, quota), "");
    quota.RecentMB = 10240;
    EXPECT_EQ(QuotaHintLine(totals, quota), "3日間 8.5/10 GB");
    quota.MonthLteMB = 7168;
    EXPECT_EQ(QuotaHintLine(totals, quota), "3日間 8.5/10 GB 今月LTE 1.0/7 GB");
    quota.RecentMB = 0;
    EXPECT_EQ(QuotaHintLine(totals, quota), "今月LTE 1.0/7 GB");
    quota.MonthMB = 7168;
    EXPECT_EQ(QuotaHintLine(totals, quota), "今月LTE 1.0/7 GB 今月 2.0/7 GB");
    quota.MonthMB = 0;
    quota.MonthLteMB = 500;
    // In MB the unit stands on both sides of the slash, whereas two amounts in GB share one.
    EXPECT_EQ(QuotaHintLine(Totals(0, 300 * BytesPerMB), quota), "今月LTE 300 MB/500 MB");
    quota.RecentMB = 10240;
    EXPECT_EQ(QuotaHintLine({{8 * GiB, 9 * GiB}, {}, {}}, quota),
              "3日間 8.0～9.0/10 GB 今月LTE 0 MB/500 MB");

    // The history tab's line: every total beside its limit, the month's when it is set.
    EXPECT_EQ(QuotaTotalsText({{8 * GiB, 9 * GiB}, Exact(GiB), Exact(2 * GiB)}, quota),
              "直近3日間 8.0～9.0 GB / 10 GB (80～90%)　今月の LTE 1.0 GB / 500 MB (204%)");
    // The hint line leaves out an LTE limit of 0, but this line keeps the LTE total and writes
    // 上限なし where the limit would stand. The month's part appears now that its limit is set.
    quota.MonthMB = 4096;
    quota.MonthLteMB = 0;
    EXPECT_EQ(QuotaTotalsText({Exact(0), Exact(GiB), Exact(2 * GiB)}, quota),
              "直近3日間 0 MB / 10 GB (0%)　今月の LTE 1.0 GB (上限なし)"
              "　今月 (WiMAX 2+ と LTE) 2.0 GB / 4 GB (50%)");
}

// English orders the figures its own way: each text is one template, days counted in the plural.
TEST(HistoryRules, InEnglishTheTotalsAndWarningsKeepTheirFiguresInPlace) {
    // Has to stand before the cases, because their texts are made while the array is being filled.
    const TEnglishWords english;
    TQuotaSettings quota;
    quota.RecentMB = 10240;
    quota.MonthLteMB = 500;
    quota.AlertPercent = 100;
    // Copied after the settings above, so it differs from quota in two things alone: a window of
    // one day and a limit for the month.
    TQuotaSettings oneDay = quota;
    oneDay.RecentDays = 1;
    oneDay.MonthMB = 4096;
    const QDate today(2026, 12, 16);
    struct TCase {
        const char* Name;
        QString Text;
        const char* English;
    };
    // An unbounded amount reads "at least" with its lower bound, and so does its share: 1 GB of 10
    // GB becomes at least 10%. A window of one day is written in the singular.
    const TCase cases[] = {
        {"the hint's totals", QuotaHintLine({{8 * GiB, 9 * GiB}, {}, {}}, quota),
         "3 days 8.0–9.0/10 GB, LTE this month 0 MB/500 MB"},
        {"the hint's totals, open", QuotaHintLine({{GiB, TBoundedBytes::Unbounded}, {}, {}}, quota),
         "3 days at least 1.0 GB/10 GB, LTE this month 0 MB/500 MB"},
        {"the tab's totals",
         QuotaTotalsText({{8 * GiB, 9 * GiB}, Exact(GiB), Exact(2 * GiB)}, quota),
         "Last 3 days: 8.0–9.0 GB / 10 GB (80–90%); LTE this month: 1.0 GB / 500 MB (204%)"},
        {"the tab's totals, one day and the month",
         QuotaTotalsText({{GiB, TBoundedBytes::Unbounded}, Exact(GiB), Exact(2 * GiB)}, oneDay),
         "Last 1 day: at least 1.0 GB / 10 GB (at least 10%); LTE this month: 1.0 GB / 500 MB "
         "(204%); this month (WiMAX 2+ and LTE): 2.0 GB / 4 GB (50%)"},
        {"the window's warning", DueQuotaAlerts(Totals(10 * GiB, 0), quota, today)[0].Text,
         "Data usage of the last 3 days is 10.0 GB and has reached 100% of the 10 GB cap. A "
         "slowdown is expected tomorrow, 18:00–02:00."},
        {"the LTE warning", DueQuotaAlerts(Totals(0, GiB), quota, today)[0].Text,
         "LTE data usage this month is 1.0 GB and has reached 100% of the 500 MB cap."},
        {"a reason", UnknownReason({0, GiB}), "records across midnight"},
    };
    for (const TCase& c : cases) {
        // Both sides are compared as UTF-8, since the expected ranges hold a dash that is not
        // ASCII.
        EXPECT_EQ(c.Text.toStdString(), c.English) << c.Name;
    }
}

// The totals take four of the six counters, WiMAX 2+ and LTE in both directions, and leave the
// WiMAX pair out. Recent covers the window that ends today; the other two cover the calendar
// month.
TEST(HistoryRules, OnlyWimax2AndLteCountAndNoLimitModeNeverFillsALimit) {
    TQuotaSettings quota;
    quota.RecentDays = 3;
    struct TCase {
        const char* Name;
        QList<THistoryDay> Days;
        qint64 Recent;
        qint64 MonthLte;
        qint64 Month;
    };
    const TCase cases[] = {
        {.Name = "no-limit mode alone",
         .Days = {{QDate(2026, 12, 16), Net(0, 0, 5 * GiB)}},
         .Recent = 0,
         .MonthLte = 0,
         .Month = 0},
        {.Name = "mixed days",
         .Days = {{QDate(2026, 12, 14), Net(400, 100, 2000)},
                  {QDate(2026, 12, 15), {1, 2, 3, 4, 5, 6}},
                  {QDate(2026, 12, 16), Net(300)}},
         .Recent = 400 + 100 + 1 + 2 + 3 + 4 + 300,
         .MonthLte = 100 + 3 + 4,
         .Month = 400 + 100 + 1 + 2 + 3 + 4 + 300},
        // The month reaches back past the window; the window past the month's first.
        {.Name = "windows apart",
         .Days = {{QDate(2026, 12, 1), Net(7, 11, 13)}, {QDate(2026, 11, 30), Net(17)}},
         .Recent = 0,
         .MonthLte = 11,
         .Month = 18},
    };
    // The mixed days give 400 + 100 + 10 + 300 = 810 for the window and 100 + 3 + 4 = 107 for LTE.
    // The 2000 and the 5 + 6 on WiMAX are in neither.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // With today at 12/16 the window starts on 12/14. In the last case 12/1 therefore counts
        // for the month alone, 7 + 11 = 18, and 11/30 counts for nothing.
        const THistoryTotals t = HistoryTotals(TDailyTotals(c.Days), quota, QDate(2026, 12, 16));
        EXPECT_EQ(t.Recent.Max, c.Recent);
        EXPECT_EQ(t.Recent.Min, c.Recent);
        EXPECT_EQ(t.MonthLte.Min, c.MonthLte);
        EXPECT_EQ(t.Month.Min, c.Month);
    }
    EXPECT_EQ(
        HistoryTotals(TDailyTotals({{QDate(2026, 12, 2), Net(0, 0, 1)}}), quota, QDate(2026, 12, 2))
            .Recent.Min,
        0);
    // Three days ending on 12/1 start on 11/29, so the 5 bytes of 11/30 are in the window although
    // they belong to another month.
    EXPECT_EQ(
        HistoryTotals(TDailyTotals({{QDate(2026, 11, 30), Net(5)}}), quota, QDate(2026, 12, 1))
            .Recent.Min,
        5);
}

// How a span divides among the days it touches is unknown. Sum adds it to both bounds if the
// window holds all those days, to the upper bound alone if the two just overlap, and to neither if
// they do not meet.
TEST(HistoryRules, ASpanAcrossMidnightIsCertainOnlyForAWindowThatHoldsItWhole) {
    // Certain days: 12/14 1 MB, 12/15 2 MB, 12/16 4 MB (in bytes as given).
    const QList<THistoryDay> days = {{QDate(2026, 12, 14), Net(1)},
                                     {QDate(2026, 12, 15), Net(2)},
                                     {QDate(2026, 12, 16), Net(4)}};
    // The day amounts 1, 2 and 4 give a different sum for each choice of days, and the span's 100
    // stands clear of them: 106 can only be 12/15 and 12/16 with the span.
    struct TCase {
        const char* Name;
        THistorySpan Span;
        QDate From, To;
        qint64 Min, Max;
        // Expected where the span leaves the sum uncertain and also covers a whole day of the
        // window. From 20:00 on the 13th to 8:00 on the 15th there is no read on the 14th; a span
        // that takes just part of a day leaves this false.
        bool UnrecordedDay;
    };
    const TCase cases[] = {
        {.Name = "across one midnight, window on its later day",
         .Span = {At(15, 20), At(16, 8), Net(100)},
         .From = QDate(2026, 12, 16),
         .To = QDate(2026, 12, 16),
         .Min = 4,
         .Max = 104,
         .UnrecordedDay = false},
        {.Name = "across one midnight, window on its earlier day",
         .Span = {At(15, 20), At(16, 8), Net(100)},
         .From = QDate(2026, 12, 15),
         .To = QDate(2026, 12, 15),
         .Min = 2,
         .Max = 102,
         .UnrecordedDay = false},
        {.Name = "across one midnight, both days",
         .Span = {At(15, 20), At(16, 8), Net(100)},
         .From = QDate(2026, 12, 15),
         .To = QDate(2026, 12, 16),
         .Min = 106,
         .Max = 106,
         .UnrecordedDay = false},
        {.Name = "across several, window inside it",
         .Span = {At(13, 20), At(17, 8), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 7,
         .Max = 107,
         .UnrecordedDay = true},
        {.Name = "wholly inside the window",
         .Span = {At(14, 20), At(16, 8), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 107,
         .Max = 107,
         .UnrecordedDay = false},
        // Bookings are stored to the second: a read at midnight starts such a span.
        {.Name = "starting at the window's first midnight",
         .Span = {At(14, 0), At(16, 8), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 107,
         .Max = 107,
         .UnrecordedDay = false},
        {.Name = "across the window's start",
         .Span = {At(13, 20), At(15, 8), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 7,
         .Max = 107,
         .UnrecordedDay = true},
        {.Name = "across its end only by its last day",
         .Span = {At(16, 20), At(17, 8), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 7,
         .Max = 107,
         .UnrecordedDay = false},
        {.Name = "ending at the window's first midnight",
         .Span = {At(13, 20), At(14, 0), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 7,
         .Max = 7,
         .UnrecordedDay = false},
        {.Name = "starting at its last midnight",
         .Span = {At(17, 0), At(18, 8), Net(100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 7,
         .Max = 7,
         .UnrecordedDay = false},
        {.Name = "no-limit mode only",
         .Span = {At(13, 20), At(17, 8), Net(0, 0, 100)},
         .From = QDate(2026, 12, 14),
         .To = QDate(2026, 12, 16),
         .Min = 7,
         .Max = 7,
         .UnrecordedDay = false},
        // A clock set back across midnight: the same days, read the other way round.
        {.Name = "a clock set back",
         .Span = {At(16, 8), At(15, 20), Net(100)},
         .From = QDate(2026, 12, 16),
         .To = QDate(2026, 12, 16),
         .Min = 4,
         .Max = 104,
         .UnrecordedDay = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // CountFrom is not called here, so the span is the one thing that can part the two bounds.
        const TBoundedBytes b = TDailyTotals(days, {c.Span}).Sum(c.From, c.To);
        EXPECT_EQ(b.Min, c.Min);
        EXPECT_EQ(b.Max, c.Max);
        // The sum is known when its bounds meet. A span with WiMAX traffic alone adds 0 to both,
        // so it leaves the sum known even when it reaches past the window.
        EXPECT_EQ(b.Known(), c.Min == c.Max);
        EXPECT_EQ(b.UnrecordedDay, c.UnrecordedDay);
    }
    // A window that ends before it starts holds no days and sums to 0.
    EXPECT_EQ(TDailyTotals(days).Sum(QDate(2026, 12, 16), QDate(2026, 12, 15)).Max, 0);
    // Midnight belongs to the day it begins, so 23:59 to 0:00 crosses it, while 0:00 to 23:59 of
    // one day does not.
    EXPECT_TRUE(CrossesMidnight(At(15, 23, 59), At(16, 0)));
    EXPECT_FALSE(CrossesMidnight(At(16, 0), At(16, 23, 59)));
    EXPECT_FALSE(CrossesMidnight(QDateTime(), At(16, 0))) << "a reading of unknown time";
}

// Nothing that moved before the first read was counted: a window reaching back before it is
// unknown and has no upper bound, a whole day or part of one.
TEST(HistoryRules, AWindowReachingBackBeforeTheFirstReadIsUnknown) {
    // This day lies inside the window in each case, so the lower bound stays at 1 GB and the first
    // read can move the upper one alone.
    const QList<THistoryDay> days = {{QDate(2026, 12, 15), Net(GiB)}};
    struct TCase {
        const char* Name;
        QDateTime FirstRead;
        QDate From;
        bool Known;
    };
    // The edge is 0:00 on the window's first day. A first read at that moment covers the window in
    // full; one at 9:00 the same day leaves the hours before it uncounted. An invalid first read
    // opens nothing.
    const TCase cases[] = {
        {.Name = "read first inside the window's first day",
         .FirstRead = At(14, 9),
         .From = QDate(2026, 12, 14),
         .Known = false},
        {.Name = "read first on a later day",
         .FirstRead = At(15, 9),
         .From = QDate(2026, 12, 14),
         .Known = false},
        {.Name = "read first at the window's first midnight",
         .FirstRead = At(14, 0),
         .From = QDate(2026, 12, 14),
         .Known = true},
        {.Name = "read first the day before",
         .FirstRead = At(13, 23),
         .From = QDate(2026, 12, 14),
         .Known = true},
        {.Name = "when counting started is not known",
         .FirstRead = QDateTime(),
         .From = QDate(2026, 12, 14),
         .Known = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDailyTotals totals(days);
        totals.CountFrom(c.FirstRead);
        const TBoundedBytes b = totals.Sum(c.From, QDate(2026, 12, 16));
        EXPECT_EQ(b.Min, GiB);
        EXPECT_EQ(b.Max, c.Known ? GiB : TBoundedBytes::Unbounded);
        EXPECT_EQ(UnknownReason(b), c.Known ? QString() : QStringLiteral("記録のない日あり"));
        // 2048 MB is more than the 1 GB booked. With a closed upper bound the limit is surely
        // missed; with an open one the uncounted traffic may have reached it, so there is no
        // answer.
        EXPECT_EQ(LimitReached(b, 2048), c.Known ? std::optional(false) : std::nullopt);
        EXPECT_EQ(LimitReached(b, 1024), true) << "what was booked reaches it all the same";
    }
    const TBoundedBytes open = {GiB, TBoundedBytes::Unbounded, true};
    EXPECT_EQ(BoundsText(open), QStringLiteral("1.0 GB 以上"));
    TQuotaSettings quota;
    quota.RecentMB = 10 * 1024;
    // An open amount keeps its own unit before 以上, unlike 8.5/10 GB, where one unit serves both
    // figures.
    EXPECT_EQ(QuotaHintLine({open, Exact(0), Exact(0)}, quota),
              QStringLiteral("3日間 1.0 GB 以上/10 GB"));
    EXPECT_TRUE(QuotaTotalsText({open, Exact(0), Exact(0)}, quota)
                    .startsWith(QStringLiteral("直近3日間 1.0 GB 以上 / 10 GB (10% 以上)")));
}

// LimitReached has three answers: true once the lower bound meets the limit, false while the upper
// bound is below it, and none in between. Meeting it exactly counts, so with a limit of 1 GB a
// range from 0 to one byte less is false, and a range from 0 to 1 GB is undecided.
TEST(HistoryRules, ALimitIsReachedByTheLowerBoundAndMissedByTheUpperOne) {
    const qint64 limit = GiB;
    struct TCase {
        TBoundedBytes Bytes;
        qint64 LimitMB;
        std::optional<bool> Reached;
        // The reason follows from the bounds, not from the limit: 1 to 2 GB has one even though
        // the limit is surely reached. A day without records changes its wording.
        const char* Reason;
    };
    const TCase cases[] = {
        {.Bytes = Exact(limit), .LimitMB = 1024, .Reached = true, .Reason = ""},
        {.Bytes = Exact(limit - 1), .LimitMB = 1024, .Reached = false, .Reason = ""},
        {.Bytes = {limit, 2 * limit},
         .LimitMB = 1024,
         .Reached = true,
         .Reason = "日付をまたぐ記録あり"},
        {.Bytes = {0, limit - 1},
         .LimitMB = 1024,
         .Reached = false,
         .Reason = "日付をまたぐ記録あり"},
        {.Bytes = {0, limit},
         .LimitMB = 1024,
         .Reached = std::nullopt,
         .Reason = "日付をまたぐ記録あり"},
        {.Bytes = {0, limit, true},
         .LimitMB = 1024,
         .Reached = std::nullopt,
         .Reason = "記録のない日あり"},
        {.Bytes = {5 * limit, 5 * limit}, .LimitMB = 0, .Reached = false, .Reason = ""},
    };
    for (const auto& c : cases) {
        // The cases have no names, so a failure is told apart by its bounds.
        SCOPED_TRACE(testing::Message() << c.Bytes.Min << ".." << c.Bytes.Max);
        // With LimitMB at 0 the answer is false even for 5 GB, where a plain comparison would call
        // the limit reached.
        EXPECT_EQ(LimitReached(c.Bytes, c.LimitMB), c.Reached);
        EXPECT_EQ(UnknownReason(c.Bytes), QString::fromUtf8(c.Reason));
    }
}

// The caller chooses the separator. Each line ends in CR LF, the last one too, and a day without
// traffic still gets its line of zeros.
TEST(HistoryRules, TheDayTableHasAHeadingAndOneLinePerDay) {
    const QList<THistoryDay> days = {{QDate(2026, 1, 31), {1, 2, 3, 4, 5, 6}},
                                     {QDate(2026, 2, 1), {}}};
    EXPECT_EQ(HistoryDayTable(days, u','),
              "Date,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n"
              "2026/01/31,1,2,3,4,5,6\r\n"
              "2026/02/01,0,0,0,0,0,0\r\n");
    // An empty list still gives the heading, so the columns are named even when there are no days.
    EXPECT_EQ(HistoryDayTable({}, u'\t'),
              "Date\tWimax2+Down\tWimax2+Up\tLteDown\tLteUp\tWimaxDown\tWimaxUp\r\n");
}
