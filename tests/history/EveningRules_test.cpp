/*
 * Checks the rules that tell from daily traffic totals whether an evening is speed-limited, and
 * the Japanese and English texts made from the answer. The cases go through the same path: helpers
 * build a day table and a quota, EveningState turns them and a fixed "now" into a state, and the
 * text functions put that state into words. An evening is judged by the RecentDays days before its
 * own date, so "today" counts only for the next one. Verdicts are optional: true, false, or no
 * value when the records cannot tell. The tests share no state, and no case reads the real clock.
 */
#include "history/EveningRules.h"

#include <gtest/gtest.h>
#include <limits>

#include "support/EnglishWords.h"
#include "support/QtPrinters.h"
#include "support/UsageUnits.h"

namespace {

// Every moment in the tests is written out through this, so the results do not depend on the day
// the tests run.
QDateTime On(int AYear, int AMonth, int ADay, int AHour, int AMinute = 0) {
    return QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute));
}

// The limit is in MB and the totals are in bytes: 1024 here equals one GiB in the tables below.
// The default evening, 18:00 to 2:00, crosses midnight, so the cases from 0:00 to 1:59 fall in the
// evening of the day before.
TQuotaSettings Quota(int ADays, qint64 ARecentMB, QTime AFrom = QTime(18, 0),
                     QTime ATo = QTime(2, 0)) {
    TQuotaSettings q;
    q.RecentDays = ADays;
    q.RecentMB = ARecentMB;
    q.EveningFrom = AFrom;
    q.EveningTo = ATo;
    return q;
}

// WiMAX 2+ bytes per day; the limit counts them as it counts LTE's.
TDailyTotals Totals(std::initializer_list<std::pair<QDate, qint64>> ADays) {
    // Days that are not listed stay absent from the table, which is not the same as unknown: they
    // count as zero unless a span or a first read says otherwise.
    TDailyTotals t;
    for (const auto& [day, bytes] : ADays) {
        // The bytes are split over two counters that both count toward the limit, so a sum that
        // forgot one of them would give half. The second part is the remainder, not another half,
        // which keeps odd amounts whole: GiB - 1 must stay exactly one byte short of the limit.
        t.Add(day, {bytes / 2, 0, 0, bytes - bytes / 2, 0, 0});
    }
    return t;
}

// Adds bytes known only to have moved somewhere between two moments. Where such a span crosses the
// edge of an evening's days, the total becomes a range from Min to Max. The table is taken by
// value, so the caller's one stays as it was.
TDailyTotals WithSpan(TDailyTotals ADays, const QDateTime& AStart, const QDateTime& AEnd,
                      qint64 ABytes) {
    ADays.AddSpan({AStart, AEnd, {ABytes, 0, 0, 0, 0, 0}});
    return ADays;
}

}  // namespace

// The 9 GiB on 12/12 lie one day outside tonight's window: a window of four days instead of three
// would give 19 GiB and fail. The days differ enough that a window shifted by one also shows.
TEST(EveningRules, TonightIsDecidedByTheDaysBeforeItAndTodayDecidesTomorrow) {
    // 12/13 to 12/15 make 10 GB, the limit: tonight (12/16) is limited; 12/14 to 12/16 make 7.
    const TDailyTotals days = Totals({{QDate(2026, 12, 12), 9 * GiB},
                                      {QDate(2026, 12, 13), 4 * GiB},
                                      {QDate(2026, 12, 14), 3 * GiB},
                                      {QDate(2026, 12, 15), 3 * GiB},
                                      {QDate(2026, 12, 16), 1 * GiB},
                                      {QDate(2026, 12, 17), 2 * GiB}});
    // Tonight is the date on which the running or coming evening starts, not the calendar date of
    // Now. NextBytes belongs to the evening one day later, and NextDecided tells whether all the
    // days that decide that one are already over.
    struct TCase {
        const char* Name;
        QDateTime Now;
        QDate Tonight;
        bool InEvening;
        qint64 TonightBytes;
        bool TonightLimited;
        qint64 NextBytes;
        bool NextDecided;
    };
    // The rows walk one clock across every edge of one evening. At 1:59 on 12/17 it is still the
    // evening of 12/16, with 4 + 3 + 3 = 10 GiB. At 2:00 the state moves on: 12/14 to 12/16 give 3
    // + 3 + 1 = 7 for tonight, and 12/15 to 12/17 give 3 + 1 + 2 = 6 for the next.
    const TCase cases[] = {
        {.Name = "morning",
         .Now = On(2026, 12, 16, 10),
         .Tonight = QDate(2026, 12, 16),
         .InEvening = false,
         .TonightBytes = 10 * GiB,
         .TonightLimited = true,
         .NextBytes = 7 * GiB,
         .NextDecided = false},
        {.Name = "just before",
         .Now = On(2026, 12, 16, 17, 59),
         .Tonight = QDate(2026, 12, 16),
         .InEvening = false,
         .TonightBytes = 10 * GiB,
         .TonightLimited = true,
         .NextBytes = 7 * GiB,
         .NextDecided = false},
        {.Name = "at the start",
         .Now = On(2026, 12, 16, 18),
         .Tonight = QDate(2026, 12, 16),
         .InEvening = true,
         .TonightBytes = 10 * GiB,
         .TonightLimited = true,
         .NextBytes = 7 * GiB,
         .NextDecided = false},
        {.Name = "before midnight",
         .Now = On(2026, 12, 16, 23, 59),
         .Tonight = QDate(2026, 12, 16),
         .InEvening = true,
         .TonightBytes = 10 * GiB,
         .TonightLimited = true,
         .NextBytes = 7 * GiB,
         .NextDecided = false},
        // Past midnight the evening that runs is still yesterday's, and the next one (today's)
        // is decided by days that are over.
        {.Name = "past midnight",
         .Now = On(2026, 12, 17, 1, 59),
         .Tonight = QDate(2026, 12, 16),
         .InEvening = true,
         .TonightBytes = 10 * GiB,
         .TonightLimited = true,
         .NextBytes = 7 * GiB,
         .NextDecided = true},
        {.Name = "at the end",
         .Now = On(2026, 12, 17, 2),
         .Tonight = QDate(2026, 12, 17),
         .InEvening = false,
         .TonightBytes = 7 * GiB,
         .TonightLimited = false,
         .NextBytes = 6 * GiB,
         .NextDecided = false},
    };
    // Three days and 10 GiB: tonight's sum of exactly 10 GiB counts as limited, since reaching the
    // limit is enough.
    const TQuotaSettings q = Quota(3, 10 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TEveningState> s = EveningState(days, q, c.Now);
        // A state is missing when the quota has no limit or no evening. The assertion ends the
        // test here, before the lines below dereference an empty optional.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Tonight, c.Tonight);
        EXPECT_EQ(s->TonightFrom, QDateTime(c.Tonight, QTime(18, 0)));
        // The end lies on the day after the evening's date because 2:00 comes before 18:00 on the
        // clock.
        EXPECT_EQ(s->TonightTo, QDateTime(c.Tonight.addDays(1), QTime(2, 0)));
        EXPECT_EQ(s->InEvening, c.InEvening);
        // An evening across midnight is never seen as over: at its end, 2:00, the state already
        // speaks of the evening that starts the same day.
        EXPECT_FALSE(s->TonightOver);
        // Min and Max are equal because each byte here is booked to a known day. They part only
        // when a span or an unseen day touches the window.
        EXPECT_EQ(s->TonightBytes.Min, c.TonightBytes);
        EXPECT_EQ(s->TonightBytes.Max, c.TonightBytes);
        EXPECT_EQ(s->TonightLimited, c.TonightLimited);
        EXPECT_EQ(s->NextBytes.Min, c.NextBytes);
        // Compared with false on purpose: EXPECT_FALSE on an optional would ask whether it is
        // empty, and would accept "unknown" while refusing a real false.
        EXPECT_EQ(s->NextLimited, false);
        // What may still be used before the next evening is limited: 10 - 7 = 3 GiB in most rows,
        // 10 - 6 = 4 in the last.
        EXPECT_EQ(s->NextLeft, 10 * GiB - c.NextBytes);
        EXPECT_EQ(s->NextDecided, c.NextDecided);
        // The first day whose totals the state needs, counted from the evening's date and not from
        // today: at 1:59 on 12/17 it is 12/13, three days before 12/16. Counting from today would
        // drop a day that still decides the running evening.
        EXPECT_EQ(EveningFirstDay(q, c.Now), c.Tonight.addDays(-3));
    }
}

// The date rows show that the window is counted in calendar days. On 2024-03-01 two days back are
// 2/28 and 2/29. At 1:00 on 12/1 the running evening is that of 11/30, decided by 11/28 and 11/29,
// while the next one is decided by 11/29 and 11/30, so both reach 2 GiB.
TEST(EveningRules, LimitsWindowsAndCalendarEdges) {
    struct TCase {
        const char* Name;
        TQuotaSettings Quota;
        TDailyTotals Days;
        QDateTime Now;
        // No value stands for an evening whose total may lie on either side of the limit. It must
        // not be read as "not limited".
        std::optional<bool> TonightLimited;
        std::optional<bool> NextLimited;
        // Zero both when the next evening is limited already and when its verdict is unknown, so
        // this number alone cannot tell the two apart.
        qint64 NextLeft;
    };
    // The span rows turn on where the window cuts the span. The 1 GiB from 12/13 20:00 to 12/15
    // 8:00 lies wholly within 12/13 to 12/15, so tonight is certainly limited. The next window
    // starts on 12/14 and cuts it, leaving 0 to 1 GiB against a limit of 1 GiB: unknown. A span of
    // half a GiB cannot reach the limit even at its most, so the verdict stays a plain false.
    const TCase cases[] = {
        {.Name = "the limit itself is reached",
         .Quota = Quota(1, 1024),
         .Days = Totals({{QDate(2026, 12, 15), GiB}}),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = true,
         .NextLimited = false,
         .NextLeft = GiB},
        {.Name = "a byte under it is not",
         .Quota = Quota(1, 1024),
         .Days = Totals({{QDate(2026, 12, 15), GiB - 1}}),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = false,
         .NextLimited = false,
         .NextLeft = GiB},
        // One day: tonight is yesterday alone, the next evening today alone.
        {.Name = "one day, today full",
         .Quota = Quota(1, 1024),
         .Days = Totals({{QDate(2026, 12, 14), 5 * GiB}, {QDate(2026, 12, 16), GiB}}),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = false,
         .NextLimited = true,
         .NextLeft = 0},
        {.Name = "days without data move nothing",
         .Quota = Quota(3, 1024),
         .Days = Totals({{QDate(2026, 12, 13), GiB}}),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = true,
         .NextLimited = false,
         .NextLeft = GiB},
        {.Name = "across the year",
         .Quota = Quota(3, 3 * 1024),
         .Days = Totals({{QDate(2026, 12, 29), GiB},
                         {QDate(2026, 12, 30), GiB},
                         {QDate(2026, 12, 31), GiB},
                         {QDate(2026, 12, 28), 9 * GiB}}),
         .Now = On(2027, 1, 1, 12),
         .TonightLimited = true,
         .NextLimited = false,
         .NextLeft = GiB},
        {.Name = "past a leap day",
         .Quota = Quota(2, 2 * 1024),
         .Days = Totals({{QDate(2024, 2, 28), GiB}, {QDate(2024, 2, 29), GiB}}),
         .Now = On(2024, 3, 1, 12),
         .TonightLimited = true,
         .NextLimited = false,
         .NextLeft = GiB},
        {.Name = "a month boundary in the small hours",
         .Quota = Quota(2, 2 * 1024),
         .Days = Totals(
             {{QDate(2026, 11, 28), GiB}, {QDate(2026, 11, 29), GiB}, {QDate(2026, 11, 30), GiB}}),
         .Now = On(2026, 12, 1, 1),
         .TonightLimited = true,
         .NextLimited = true,
         .NextLeft = 0},
        {.Name = "an evening that ends before midnight",
         .Quota = Quota(3, 1024, QTime(19, 0), QTime(23, 0)),
         .Days = Totals({{QDate(2026, 12, 15), GiB}}),
         .Now = On(2026, 12, 16, 23, 30),
         .TonightLimited = true,
         .NextLimited = true,
         .NextLeft = 0},
        // No-limit mode never counts, however much it moved.
        {.Name = "no-limit mode alone",
         .Quota = Quota(1, 1024),
         .Days =
             [] {
                 // Built by hand because the Totals helper fills only counters that count toward
                 // the limit.
                 TDailyTotals t;
                 // Twenty times the limit on the only day that decides tonight, in the two
                 // counters that must be left out: the sum has to stay zero, with the whole GiB
                 // left for the next evening.
                 t.Add(QDate(2026, 12, 15), {0, 0, 0, 0, 10 * GiB, 10 * GiB});
                 t.Add(QDate(2026, 12, 16), {0, 0, 0, 0, 10 * GiB, 0});
                 return t;
             }(),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = false,
         .NextLimited = false,
         .NextLeft = GiB},
        {.Name = "mixed with no-limit mode",
         .Quota = Quota(2, 1024),
         .Days =
             [] {
                 TDailyTotals t;
                 // Each day mixes counted and uncounted bytes. Tonight sees 12/14 and 12/15, half
                 // a GiB. The next evening sees 12/15 and 12/16, 1/2 + 1/4 = 3/4 GiB, which leaves
                 // GiB / 4.
                 t.Add(QDate(2026, 12, 15), {GiB / 2, 0, 0, 0, 10 * GiB, 0});
                 t.Add(QDate(2026, 12, 16), {0, 0, 0, GiB / 4, 0, 10 * GiB});
                 return t;
             }(),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = false,
         .NextLimited = false,
         .NextLeft = GiB / 4},
        // What the history cannot place: unknown where the bounds straddle the limit.
        {.Name = "a weekend read on Monday",
         .Quota = Quota(3, 1024),
         .Days = WithSpan(TDailyTotals(), On(2026, 12, 11, 23), On(2026, 12, 14, 8), 2 * GiB),
         .Now = On(2026, 12, 14, 12),
         .TonightLimited = std::nullopt,
         .NextLimited = std::nullopt,
         .NextLeft = 0},
        {.Name = "a span wholly inside the window",
         .Quota = Quota(3, 1024),
         .Days = WithSpan(TDailyTotals(), On(2026, 12, 13, 20), On(2026, 12, 15, 8), GiB),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = true,
         .NextLimited = std::nullopt,
         .NextLeft = 0},
        {.Name = "a span too small to matter",
         .Quota = Quota(3, 1024),
         .Days = WithSpan(TDailyTotals(), On(2026, 12, 12, 20), On(2026, 12, 13, 8), GiB / 2),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = false,
         .NextLimited = false,
         .NextLeft = GiB},
        {.Name = "certain days reach it whatever the span held",
         .Quota = Quota(1, 1024),
         .Days = WithSpan(Totals({{QDate(2026, 12, 15), GiB}}), On(2026, 12, 14, 20),
                          On(2026, 12, 15, 8), GiB),
         .Now = On(2026, 12, 16, 12),
         .TonightLimited = true,
         .NextLimited = false,
         .NextLeft = GiB},
        // Today's traffic still unbooked in the small hours, across midnight: the next evening
        // (today's) is unknown, tonight's is not touched.
        {.Name = "unbooked across midnight",
         .Quota = Quota(1, 1024),
         .Days = WithSpan(Totals({{QDate(2026, 12, 15), GiB}}), On(2026, 12, 16, 23),
                          On(2026, 12, 17, 1), GiB),
         .Now = On(2026, 12, 17, 1),
         .TonightLimited = true,
         .NextLimited = std::nullopt,
         .NextLeft = 0},
        // 24 hours from 13:00: at noon the evening that runs began yesterday.
        {.Name = "24 hours, before its time",
         .Quota = Quota(1, 1024, QTime(13, 0), QTime(13, 0)),
         .Days = Totals({{QDate(2026, 12, 15), 2 * GiB}}),
         .Now = On(2026, 12, 16, 12, 59),
         .TonightLimited = false,
         .NextLimited = true,
         .NextLeft = 0},
        {.Name = "24 hours, at its time",
         .Quota = Quota(1, 1024, QTime(13, 0), QTime(13, 0)),
         .Days = Totals({{QDate(2026, 12, 15), 2 * GiB}}),
         .Now = On(2026, 12, 16, 13),
         .TonightLimited = true,
         .NextLimited = false,
         .NextLeft = GiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TEveningState> s = EveningState(c.Days, c.Quota, c.Now);
        ASSERT_TRUE(s);
        // Both sides are optionals, so an unknown verdict matches only an unknown one and never
        // passes for false.
        EXPECT_EQ(s->TonightLimited, c.TonightLimited);
        EXPECT_EQ(s->NextLimited, c.NextLimited);
        EXPECT_EQ(s->NextLeft, c.NextLeft);
    }

    // Half an hour after an evening that ends before midnight. The state still names that evening
    // and marks it as over, where an evening across midnight would have given way to the next.
    const QDateTime late = On(2026, 12, 16, 23, 30);
    const std::optional<TEveningState> over =
        EveningState(TDailyTotals(), Quota(3, 1024, QTime(19, 0), QTime(23, 0)), late);
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->TonightOver);
    EXPECT_FALSE(over->InEvening);
    EXPECT_EQ(over->TonightTo, On(2026, 12, 16, 23));

    // Over at its exact end: not on and over at once, and no notice then.
    const TQuotaSettings early = Quota(3, 1024, QTime(19, 0), QTime(23, 0));
    // One GiB on 12/15 reaches the limit for 12/16, so tonight is limited in all four rows below
    // and only the clock decides whether there is a notice.
    const TDailyTotals full = Totals({{QDate(2026, 12, 15), GiB}});
    const struct {
        QDateTime Now;
        bool InEvening;
        bool Over;
    } edges[] = {{On(2026, 12, 16, 18, 59), false, false},
                 {On(2026, 12, 16, 19), true, false},
                 {On(2026, 12, 16, 22, 59), true, false},
                 {On(2026, 12, 16, 23), false, true}};
    // The start belongs to the evening and the end does not: 19:00 is in, 23:00 is out and over.
    for (const auto& e : edges) {
        SCOPED_TRACE(e.Now.toString().toStdString());
        const std::optional<TEveningState> s = EveningState(full, early, e.Now);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->InEvening, e.InEvening);
        EXPECT_EQ(s->TonightOver, e.Over);
        EXPECT_EQ(EveningNotice(*s, early).has_value(), e.InEvening);
    }

    // The 24-hour evening: from its time until the same time the next day.
    const TQuotaSettings allDay = Quota(3, 1024, QTime(13, 0), QTime(13, 0));
    // At noon on 12/16 the evening that runs began at 13:00 on 12/15. The next one, of 12/16, is
    // decided by 12/13 to 12/15, days already over, so NextDecided holds although it is not past
    // midnight in the usual sense.
    const std::optional<TEveningState> day = EveningState(full, allDay, On(2026, 12, 16, 12));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->TonightFrom, On(2026, 12, 15, 13));
    EXPECT_EQ(day->TonightTo, On(2026, 12, 16, 13));
    EXPECT_TRUE(day->InEvening);
    EXPECT_FALSE(day->TonightOver);
    EXPECT_TRUE(day->NextDecided);
    // Three days before 12/15, the date of the running evening, not before 12/16.
    EXPECT_EQ(EveningFirstDay(allDay, On(2026, 12, 16, 12)), QDate(2026, 12, 12));

    // Here EXPECT_FALSE does ask for an empty optional: with a limit of 0 there is no state at
    // all, not a state that says "not limited".
    EXPECT_FALSE(EveningState(TDailyTotals(), Quota(3, 0), late)) << "no limit";
    // A default QTime is null and differs from QTime(0, 0), which is a valid midnight and gives a
    // 24-hour evening in the captions further down.
    EXPECT_FALSE(EveningState(TDailyTotals(), Quota(3, 1024, QTime(), QTime()), late))
        << "no evening";
}

// Two days of the largest qint64 cannot be added in 64 bits, and signed overflow is undefined in
// C++. The sum has to stop at the maximum: a wrapped one could turn negative and make the busiest
// evening look free.
TEST(EveningRules, TotalsStopAtTheLimitsOf64Bits) {
    const TDailyTotals days = Totals({{QDate(2026, 12, 14), std::numeric_limits<qint64>::max()},
                                      {QDate(2026, 12, 15), std::numeric_limits<qint64>::max()}});
    const std::optional<TEveningState> s =
        EveningState(days, Quota(3, QuotaMBMax), On(2026, 12, 16, 12));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->TonightBytes.Min, std::numeric_limits<qint64>::max());
    EXPECT_EQ(s->TonightLimited, true);
    EXPECT_EQ(EveningLimited(days, Quota(3, QuotaMBMax), QDate(2026, 12, 16)), true);
    // The days before 12/14 are 12/11 to 12/13, all empty: the huge total of 12/14 itself must not
    // count for its own evening.
    EXPECT_EQ(EveningLimited(days, Quota(3, QuotaMBMax), QDate(2026, 12, 14)), false);
    // Unlike EveningState, which gives no state without a limit, this function answers with a
    // definite false.
    EXPECT_EQ(EveningLimited(days, Quota(3, 0), QDate(2026, 12, 16)), false) << "no limit set";
}

TEST(EveningRules, TextsForTheHintTheTotalsTheWarningAndTheNotice) {
    const TQuotaSettings q = Quota(3, 10 * 1024);
    // Made to serve several dates. On 12/16 tonight has the 10 GiB of 12/13, and the next evening
    // only the half GiB of 12/16, so 9.5 GiB are left. At 1:00 on 12/18 the 10 GiB have left both
    // windows.
    const TDailyTotals limitedTonight =
        Totals({{QDate(2026, 12, 13), 10 * GiB}, {QDate(2026, 12, 16), GiB / 2}});
    const TDailyTotals fullToday = Totals({{QDate(2026, 12, 16), 11 * GiB}});
    // Each row gives the state's three texts: the short hint, the longer totals line and the
    // reasons. The reasons stay empty unless a verdict is unknown.
    struct TCase {
        const char* Name;
        TDailyTotals Days;
        QDateTime Now;
        const char* Hint;
        const char* Totals;
        const char* Reasons = "";  // the totals line's tool tip
        bool AllDay = false;       // a 24-hour limit, 13:00 to 13:00
    };
    const TQuotaSettings allDay = Quota(3, 10 * 1024, QTime(13, 0), QTime(13, 0));
    // Ten GiB on 12/13 and again on 12/16 keep the evenings of 12/16, 12/17 and 12/18 limited, so
    // the rows before and after 13:00 on 12/17 differ only in how the next change is named: today
    // or tomorrow.
    const TDailyTotals allDayLimited =
        Totals({{QDate(2026, 12, 13), 10 * GiB}, {QDate(2026, 12, 16), 10 * GiB}});
    // In the small hours the next evening is called today's, and with its days over there is no
    // "so much more today" but a plain verdict. In the row with two reasons, tonight has 1 + 8.5 =
    // 9.5 GiB for certain and up to 11.5 with the span, and the next evening 8.5 to 10.5: both
    // straddle 10.
    const TCase cases[] = {
        {.Name = "nothing limited",
         .Days = Totals({{QDate(2026, 12, 16), GiB * 17 / 2}}),
         .Now = On(2026, 12, 16, 12),
         .Hint = "今日あと 1.5 GB で明日の夜 制限",
         .Totals = "今夜 18:00～翌2:00 制限なし (前日までの3日間 0 MB / 10 GB)　今日あと 1.5 GB "
                   "で明日の夜 "
                   "制限"},
        {.Name = "tonight limited",
         .Days = limitedTonight,
         .Now = On(2026, 12, 16, 12),
         .Hint = "今夜 制限あり 今日あと 9.5 GB で明日の夜 制限",
         .Totals = "今夜 18:00～翌2:00 制限あり (前日までの3日間 10.0 GB / 10 GB)　今日あと 9.5 GB "
                   "で明日の夜 "
                   "制限"},
        {.Name = "tomorrow limited",
         .Days = fullToday,
         .Now = On(2026, 12, 16, 12),
         .Hint = "明日の夜 制限あり",
         .Totals = "今夜 18:00～翌2:00 制限なし (前日までの3日間 0 MB / 10 GB)　明日の夜 制限あり"},
        {.Name = "small hours",
         .Days = fullToday,
         .Now = On(2026, 12, 17, 1),
         .Hint = "今日の夜 制限あり",
         .Totals = "今夜 18:00～翌2:00 制限なし (前日までの3日間 0 MB / 10 GB)　今日の夜 制限あり"},
        {.Name = "small hours, nothing ahead",
         .Days = limitedTonight,
         .Now = On(2026, 12, 18, 1),
         .Hint = "今日の夜 制限なし",
         .Totals =
             "今夜 18:00～翌2:00 制限なし (前日までの3日間 512 MB / 10 GB)　今日の夜 制限なし"},
        {.Name = "a weekend read on Monday",
         .Days = WithSpan(TDailyTotals(), On(2026, 12, 11, 23), On(2026, 12, 14, 8), 10 * GiB),
         .Now = On(2026, 12, 14, 12),
         .Hint = "今夜・明日の夜 不明 (記録のない日あり)",
         .Totals = "今夜 18:00～翌2:00 不明 (前日までの3日間 0 MB～10.0 GB / 10 GB)　明日の夜 不明",
         .Reasons = "今夜: 記録のない日あり\n明日の夜: 記録のない日あり"},
        // Two evenings unknown for two reasons: each keeps its own. The night's span crosses
        // into tonight's days and covers the whole of the next evening's last day.
        {.Name = "two reasons",
         .Days = WithSpan(Totals({{QDate(2026, 12, 13), GiB}, {QDate(2026, 12, 14), GiB * 17 / 2}}),
                          On(2026, 12, 15, 23), On(2026, 12, 17, 0, 30), 2 * GiB),
         .Now = On(2026, 12, 17, 1),
         .Hint = "今夜 不明 (日付をまたぐ記録あり) 今日の夜 不明 (記録のない日あり)",
         .Totals = "今夜 18:00～翌2:00 不明 (前日までの3日間 9.5～11.5 GB / 10 GB)　今日の夜 不明",
         .Reasons = "今夜: 日付をまたぐ記録あり\n今日の夜: 記録のない日あり"},
        // The night's span lies wholly inside the next evening's days: certain there.
        {.Name = "one night unread",
         .Days = WithSpan(Totals({{QDate(2026, 12, 14), 9 * GiB}}), On(2026, 12, 15, 23),
                          On(2026, 12, 16, 8), 2 * GiB),
         .Now = On(2026, 12, 16, 12),
         .Hint = "今夜 不明 (日付をまたぐ記録あり) 明日の夜 制限あり",
         .Totals =
             "今夜 18:00～翌2:00 不明 (前日までの3日間 9.0～11.0 GB / 10 GB)　明日の夜 制限あり",
         .Reasons = "今夜: 日付をまたぐ記録あり"},
        // A 24-hour limit is always on, and the next one starts when it ends: never "tonight"
        // and "this evening" for what reads as one evening.
        {.Name = "24 hours, before the change",
         .Days = allDayLimited,
         .Now = On(2026, 12, 17, 10),
         .Hint = "今 制限あり 今日13:00から 制限あり",
         .Totals =
             "今 13:00～翌13:00 制限あり (前日までの3日間 10.0 GB / 10 GB)　今日13:00から 制限あり",
         .AllDay = true},
        {.Name = "24 hours, after the change",
         .Days = allDayLimited,
         .Now = On(2026, 12, 17, 14),
         .Hint = "今 制限あり 明日13:00から 制限あり",
         .Totals =
             "今 13:00～翌13:00 制限あり (前日までの3日間 10.0 GB / 10 GB)　明日13:00から 制限あり",
         .AllDay = true},
        {.Name = "24 hours, nothing limited",
         .Days = Totals({{QDate(2026, 12, 17), GiB}}),
         .Now = On(2026, 12, 17, 14),
         .Hint = "今日あと 9.0 GB で明日13:00から 制限",
         .Totals = "今 13:00～翌13:00 制限なし (前日までの3日間 0 MB / 10 GB)　今日あと 9.0 GB "
                   "で明日13:00から 制限",
         .AllDay = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The state and its totals text must be given the same quota, since the text takes the
        // evening's times and the limit from it.
        const TQuotaSettings& quota = c.AllDay ? allDay : q;
        const std::optional<TEveningState> s = EveningState(c.Days, quota, c.Now);
        ASSERT_TRUE(s);
        EXPECT_EQ(EveningHintText(*s), QString::fromUtf8(c.Hint));
        EXPECT_EQ(EveningTotalsText(*s, quota), QString::fromUtf8(c.Totals));
        EXPECT_EQ(EveningReasonsText(*s), QString::fromUtf8(c.Reasons));
    }

    // The warning is made from the quota alone and always speaks of tomorrow, so the caller has to
    // have decided that tomorrow is limited.
    EXPECT_EQ(EveningWarningText(q), QStringLiteral("明日 18:00～翌2:00 は速度制限の見込みです"));
    EXPECT_EQ(EveningWarningText(Quota(3, 1024, QTime(19, 30), QTime(23, 0))),
              QStringLiteral("明日 19:30～23:00 は速度制限の見込みです"));
    // Span and caption differ only for equal start and end times, where the caption adds that it
    // is 24 hours. An end that is not later than the start is marked as the next day's, hence the
    // mark on 0:00 to 0:00 too.
    const struct {
        TQuotaSettings Quota;
        const char* Span;
        const char* Caption;
    } spans[] = {
        {q, "18:00～翌2:00", "18:00～翌2:00"},
        {Quota(3, 1024, QTime(19, 30), QTime(23, 0)), "19:30～23:00", "19:30～23:00"},
        {Quota(3, 1024, QTime(13, 0), QTime(13, 0)), "13:00～翌13:00", "13:00～翌13:00 (24時間)"},
        {Quota(3, 1024, QTime(0, 0), QTime(0, 0)), "0:00～翌0:00", "0:00～翌0:00 (24時間)"},
        // One form for both times, whatever their hours.
        {Quota(3, 1024, QTime(3, 30), QTime(5, 0)), "3:30～5:00", "3:30～5:00"},
        {Quota(3, 1024, QTime(9, 0), QTime(10, 30)), "9:00～10:30", "9:00～10:30"},
    };
    for (const auto& c : spans) {
        EXPECT_EQ(EveningSpanText(c.Quota), QString::fromUtf8(c.Span));
        EXPECT_EQ(EveningSpanCaption(c.Quota), QString::fromUtf8(c.Caption));
    }
    // One day before: the day before, by name.
    const std::optional<TEveningState> one =
        EveningState(limitedTonight, Quota(1, 1024), On(2026, 12, 14, 19));
    // At 19:00 on 12/14 a one-day window holds 12/13 alone, 10 GiB against 1, so the evening is
    // limited and has a notice to dereference below.
    ASSERT_TRUE(one);
    EXPECT_EQ(
        EveningNotice(*one, Quota(1, 1024))->Text,
        QStringLiteral("今夜 18:00～翌2:00 は速度制限の見込みです (前日 10.0 GB / 上限 1 GB)"));
    // Without an evening there is nothing to warn of, and the text is empty rather than one with
    // blank times.
    EXPECT_EQ(EveningWarningText(Quota(3, 1024, QTime(), QTime())), QString());

    // The notice only inside a limited evening, under that evening's own key.
    EXPECT_FALSE(EveningNotice(*EveningState(limitedTonight, q, On(2026, 12, 16, 17, 59)), q));
    // Both ends of the same evening, on two calendar dates. The key carries the date the evening
    // started, so it stays the same past midnight and one evening cannot look like two.
    for (const QDateTime& now : {On(2026, 12, 16, 18), On(2026, 12, 17, 1, 59)}) {
        const std::optional<TEveningNotice> n =
            EveningNotice(*EveningState(limitedTonight, q, now), q);
        ASSERT_TRUE(n) << now.toString().toStdString();
        EXPECT_EQ(n->Key, QStringLiteral("evening:2026-12-16"));
        EXPECT_EQ(n->Text, QStringLiteral("今夜 18:00～翌2:00 は速度制限の見込みです "
                                          "(前日までの3日間 10.0 GB / 上限 10 GB)"));
    }
    // The evening is running, but the 11 GiB of today count only for tomorrow, so tonight is not
    // limited and has no notice.
    EXPECT_FALSE(EveningNotice(*EveningState(fullToday, q, On(2026, 12, 16, 19)), q));
    // None for an evening the history cannot tell.
    EXPECT_FALSE(EveningNotice(
        *EveningState(WithSpan(TDailyTotals(), On(2026, 12, 11, 23), On(2026, 12, 14, 8), 10 * GiB),
                      q, On(2026, 12, 14, 19)),
        q));
}

// English puts the verdict before the evening it names and the figures where it wants them.
TEST(EveningRules, InEnglishEachVerdictIsOneTemplate) {
    // Has to come before the cases: their texts are made as the array below is filled, not in the
    // loop that compares them.
    const TEnglishWords english;
    const TQuotaSettings q = Quota(3, 10 * 1024);
    const TQuotaSettings allDay = Quota(3, 10 * 1024, QTime(13, 0), QTime(13, 0));
    const TDailyTotals limitedTonight =
        Totals({{QDate(2026, 12, 13), 10 * GiB}, {QDate(2026, 12, 16), GiB / 2}});
    // Ten GiB that may all lie in the window or not at all: 0 to 10 GiB against a limit of 10. The
    // upper bound just reaches the limit, which is enough to make the evening unknown.
    const TDailyTotals weekend =
        WithSpan(TDailyTotals(), On(2026, 12, 11, 23), On(2026, 12, 14, 8), 10 * GiB);
    const TDailyTotals allDayLimited =
        Totals({{QDate(2026, 12, 13), 10 * GiB}, {QDate(2026, 12, 16), 10 * GiB}});
    // The states can be dereferenced unchecked because both quotas have a limit and an evening.
    const TEveningState tonight = *EveningState(limitedTonight, q, On(2026, 12, 16, 19));
    const TEveningState unknown = *EveningState(weekend, q, On(2026, 12, 14, 12));
    // The 11 GiB of 12/16 limit only the evening of 12/17, so at 1:00 the hint leaves out the free
    // evening still running and names the coming one.
    const TEveningState smallHours =
        *EveningState(Totals({{QDate(2026, 12, 16), 11 * GiB}}), q, On(2026, 12, 17, 1));
    const TEveningState allDayNow = *EveningState(allDayLimited, allDay, On(2026, 12, 17, 10));
    struct TCase {
        const char* Name;
        QString Text;
        const char* English;
    };
    // The one-day notice pairs a state worked out for three days with a one-day quota. It shows
    // which part comes from where: the 10.0 GB from the state, the number of days and the cap from
    // the quota passed in.
    const TCase cases[] = {
        {"hint", EveningHintText(tonight),
         "slowed tonight, 9.5 GB more today slows tomorrow night"},
        {"hint in no-limit mode", EveningHintText(tonight, true),
         "slowed tonight (but not in No Limit), 9.5 GB more today slows tomorrow night"},
        {"hint, both unknown", EveningHintText(unknown),
         "slowdown tonight and tomorrow night unknown (days without records)"},
        {"hint, small hours", EveningHintText(smallHours), "slowed this evening"},
        {"hint, 24 hours", EveningHintText(allDayNow), "slowed now, slowed from 13:00 today"},
        {"tab", EveningTotalsText(tonight, q),
         "Tonight 18:00–02:00: slowed (3 days before: 10.0 GB / 10 GB); 9.5 GB more today slows "
         "tomorrow night"},
        {"tab, unknown", EveningTotalsText(unknown, q),
         "Tonight 18:00–02:00: unknown (3 days before: 0 MB–10.0 GB / 10 GB); slowdown "
         "tomorrow night unknown"},
        {"tab, 24 hours", EveningTotalsText(allDayNow, allDay),
         "Now 13:00–13:00: slowed (3 days before: 10.0 GB / 10 GB); slowed from 13:00 today"},
        {"tab's tool tip", EveningReasonsText(unknown),
         "tonight: days without records\ntomorrow night: days without records"},
        {"notice", EveningNotice(tonight, q)->Text,
         "A slowdown is expected tonight, 18:00–02:00 (3 days before: 10.0 GB / cap 10 GB)."},
        {"notice, one day", EveningNotice(tonight, Quota(1, 1024))->Text,
         "A slowdown is expected tonight, 18:00–02:00 (the day before: 10.0 GB / cap 1 GB)."},
        {"warning", EveningWarningText(Quota(3, 1024, QTime(19, 30), QTime(23, 0))),
         "A slowdown is expected tomorrow, 19:30–23:00."},
        {"caption", EveningSpanCaption(allDay), "13:00–13:00 (24 hours)"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Text.toStdString(), c.English) << c.Name;
    }
}

TEST(EveningRules, TheHintsUsageWordsAreTheTotalsThenTheEvening) {
    // Filled by hand instead of by EveningState, so that this test looks only at how the line is
    // put together.
    TEveningState limitedTonight;
    limitedTonight.TonightLimited = true;
    limitedTonight.NextLimited = false;
    limitedTonight.NextLeft = GiB;
    struct TCase {
        // A limit of 0 hides its total from the line even though traffic was counted: each row
        // passes the same totals, 2 GiB for the recent days and 1 GiB for the month's LTE.
        qint64 RecentMB;
        qint64 MonthLteMB;
        std::optional<TEveningState> Evening;
        const char* Words;
        bool NoLimitNow = false;
    };
    // With tonight free there is no slowdown to qualify, so the remark on no-limit mode must stay
    // out even when that mode is on.
    TEveningState freeTonight = limitedTonight;
    freeTonight.TonightLimited = false;
    const TCase cases[] = {
        {.RecentMB = 0, .MonthLteMB = 0, .Evening = std::nullopt, .Words = ""},
        // In no-limit mode a limited tonight says that the line is not slowed now.
        {.RecentMB = 0,
         .MonthLteMB = 0,
         .Evening = limitedTonight,
         .Words = "今夜 制限あり (ノーリミット中) 今日あと 1.0 GB で明日の夜 制限",
         .NoLimitNow = true},
        {.RecentMB = 0,
         .MonthLteMB = 0,
         .Evening = freeTonight,
         .Words = "今日あと 1.0 GB で明日の夜 制限",
         .NoLimitNow = true},
        // No total to show: the evening's words alone, with no blank before them.
        {.RecentMB = 0,
         .MonthLteMB = 0,
         .Evening = limitedTonight,
         .Words = "今夜 制限あり 今日あと 1.0 GB で明日の夜 制限"},
        {.RecentMB = 0, .MonthLteMB = 7168, .Evening = std::nullopt, .Words = "今月LTE 1.0/7 GB"},
        {.RecentMB = 10240, .MonthLteMB = 0, .Evening = std::nullopt, .Words = "3日間 2.0/10 GB"},
        {.RecentMB = 10240,
         .MonthLteMB = 7168,
         .Evening = limitedTonight,
         .Words = "3日間 2.0/10 GB 今月LTE 1.0/7 GB 今夜 制限あり 今日あと 1.0 GB で明日の夜 制限"},
    };
    for (const TCase& c : cases) {
        // RecentDays is left at its default, so the three days in the expected words rest on that
        // default.
        TQuotaSettings quota;
        quota.RecentMB = c.RecentMB;
        quota.MonthLteMB = c.MonthLteMB;
        EXPECT_EQ(
            UsageHintLine({{2 * GiB, 2 * GiB}, {GiB, GiB}, {}}, quota, c.Evening, c.NoLimitNow),
            QString::fromUtf8(c.Words));
    }
}

// Days before the first read were never seen: the evenings they decide are unknown, as after days
// without the program, and only an evening decided by days read whole is certain.
TEST(EveningRules, AFreshHistoryLeavesTheEveningsItsFirstDaysDecideUnknown) {
    // FirstRead is when counting began. A day that began before it was seen only in part, so its
    // total is a lower bound at best.
    struct TCase {
        const char* Name;
        QDateTime FirstRead;
        qint64 BookedToday;  // on 12/16, after the first read
        QDateTime Now;
        std::optional<bool> TonightLimited, NextLimited;
        const char* Hint;
    };
    // The window for tonight is 12/13 to 12/15, for the next evening 12/14 to 12/16. A first read
    // at 23:00 on 12/13 spoils only the first of them. One at 0:01 on 12/14 spoils both, as a
    // single unseen minute may have moved any amount. With 12 GiB booked today the next evening is
    // limited whatever the unseen days held, as more traffic can only raise the total.
    const TCase cases[] = {
        {.Name = "the first day",
         .FirstRead = On(2026, 12, 16, 10),
         .BookedToday = 0,
         .Now = On(2026, 12, 16, 20),
         .TonightLimited = std::nullopt,
         .NextLimited = std::nullopt,
         .Hint = "今夜・明日の夜 不明 (記録のない日あり)"},
        {.Name = "the first day, over the limit already",
         .FirstRead = On(2026, 12, 16, 10),
         .BookedToday = 12 * GiB,
         .Now = On(2026, 12, 16, 20),
         .TonightLimited = std::nullopt,
         .NextLimited = true,
         .Hint = "今夜 不明 (記録のない日あり) 明日の夜 制限あり"},
        {.Name = "a first read just after midnight leaves that day unknown",
         .FirstRead = On(2026, 12, 14, 0, 1),
         .BookedToday = 0,
         .Now = On(2026, 12, 16, 20),
         .TonightLimited = std::nullopt,
         .NextLimited = std::nullopt,
         .Hint = "今夜・明日の夜 不明 (記録のない日あり)"},
        {.Name = "three whole days read decide tomorrow",
         .FirstRead = On(2026, 12, 13, 23),
         .BookedToday = 0,
         .Now = On(2026, 12, 16, 20),
         .TonightLimited = std::nullopt,
         .NextLimited = false,
         .Hint = "今夜 不明 (記録のない日あり) 今日あと 10.0 GB で明日の夜 制限"},
        {.Name = "a first read at midnight misses nothing of its day",
         .FirstRead = On(2026, 12, 13, 0),
         .BookedToday = 0,
         .Now = On(2026, 12, 16, 20),
         .TonightLimited = false,
         .NextLimited = false,
         .Hint = "今日あと 10.0 GB で明日の夜 制限"},
    };
    const TQuotaSettings q = Quota(3, 10 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDailyTotals days = Totals({{QDate(2026, 12, 16), c.BookedToday}});
        // Marks what lies before the first read as unseen. Without this call the empty days would
        // count as zero and the evenings would wrongly come out as free.
        days.CountFrom(c.FirstRead);
        const std::optional<TEveningState> s = EveningState(days, q, c.Now);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->TonightLimited, c.TonightLimited);
        EXPECT_EQ(s->NextLimited, c.NextLimited);
        EXPECT_EQ(EveningHintText(*s), QString::fromUtf8(c.Hint));
        // All the rows are at 20:00, inside the evening, so the clock does not hold the notice
        // back: it is missing because tonight is unknown or, in the last row, free.
        EXPECT_FALSE(EveningNotice(*s, q)) << "no notice for an evening nobody can tell";
        // Asks whether the verdict is missing, not whether it is false: the last row expects a
        // known false and so skips the check of the reason.
        if (!c.TonightLimited) {
            EXPECT_EQ(s->TonightReason(), QStringLiteral("記録のない日あり"));
        }
    }
}
