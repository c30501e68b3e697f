#include "status/StatusSnapshot.h"

#include "history/UsageHistory.h"

TStatusUsage StatusUsageOf(const THistoryTotals& ATotals, const QList<THistoryDay>& ADays,
                           const TQuotaSettings& AQuota, const QDateTime& ANow,
                           const TTrafficCounters& AUnbooked) {
    const QDate today = ANow.date();
    const qint64 unbooked = DayTotal(AUnbooked);
    TStatusUsage u;
    u.Totals.RecentBytes = ClampedSum({ATotals.RecentBytes, unbooked});
    u.Totals.MonthLteBytes = ClampedSum({ATotals.MonthLteBytes, LteTotal(AUnbooked)});
    TDailyTotals daily(ADays);
    daily.Add(today, unbooked);
    u.TodayBytes = daily.Sum(today, today);
    u.Evening = EveningState(daily, AQuota, ANow);
    return u;
}

std::optional<TStatusUsage> ReadStatusUsage(TUsageHistory& AHistory, const TQuotaSettings& AQuota,
                                            const QDateTime& ANow,
                                            const TTrafficCounters& AUnbooked) {
    const QDate today = ANow.date();
    const auto totals = AHistory.Totals(AQuota, today);
    const auto days = AHistory.Days(EveningFirstDay(AQuota, ANow), today);
    if (!totals || !days) {
        return std::nullopt;
    }
    return StatusUsageOf(*totals, *days, AQuota, ANow, AUnbooked);
}

std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot) {
    if (ASnapshot.Reading.Status.Answered) {
        return std::nullopt;
    }
    return QStringLiteral("ルータに接続できません");
}

TEveningNow EveningNow(std::optional<bool> ATonightLimited, bool AInEvening, bool ATonightOver) {
    TEveningNow now;
    now.LimitedNow = AInEvening ? ATonightLimited : std::optional<bool>(false);
    now.Unknown = !ATonightLimited.has_value() && !ATonightOver;
    return now;
}
