/*
 * Combines booked days with bytes not booked yet: ReadUsageNow fetches the bounds from
 * UsageFirstDay to today, and UsageNowOf adds the unbooked bytes to its own copy before working
 * out the figures, so they all include them.
 */
#include "history/UsageNow.h"

#include <algorithm>

#include "history/UsageHistory.h"

QDate UsageFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow) {
    const QDate today = ANow.date();
    return std::min({MonthStart(today), RecentWindowStart(today, AQuota.RecentDays),
                     EveningFirstDay(AQuota, ANow)});
}

TUsageNow UsageNowOf(TDailyTotals ADays, const TQuotaSettings& AQuota, const QDateTime& ANow,
                     const THistorySpan& AUnbooked) {
    const QDate today = ANow.date();
    // Splits as Record does: 23:50 to 00:10 becomes a span, 10:10 to 10:40 counts for today.
    if (CrossesMidnight(AUnbooked.Start, ANow)) {
        ADays.AddSpan({AUnbooked.Start, ANow, AUnbooked.Bytes});
    } else {
        ADays.Add(today, AUnbooked.Bytes);
    }
    TUsageNow u;
    u.TodayBytes = ADays.Sum(today, today);
    u.Totals = HistoryTotals(ADays, AQuota, today);
    u.Evening = EveningState(ADays, AQuota, ANow);
    return u;
}

std::optional<TUsageNow> ReadUsageNow(TUsageHistory& AHistory, const TQuotaSettings& AQuota,
                                      const QDateTime& ANow, const THistorySpan& AUnbooked) {
    const auto days = AHistory.Bounds(UsageFirstDay(AQuota, ANow), ANow.date());
    if (!days) {
        return std::nullopt;
    }
    return UsageNowOf(*days, AQuota, ANow, AUnbooked);
}
