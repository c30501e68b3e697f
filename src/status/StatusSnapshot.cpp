#include "status/StatusSnapshot.h"

#include <algorithm>

#include "history/UsageHistory.h"

QDate StatusFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow) {
    const QDate today = ANow.date();
    return std::min({MonthStart(today), RecentWindowStart(today, AQuota.RecentDays),
                     EveningFirstDay(AQuota, ANow)});
}

TStatusUsage StatusUsageOf(TDailyTotals ADays, const TQuotaSettings& AQuota, const QDateTime& ANow,
                           const THistorySpan& AUnbooked) {
    const QDate today = ANow.date();
    if (CrossesMidnight(AUnbooked.Start, ANow)) {
        ADays.AddSpan({AUnbooked.Start, ANow, AUnbooked.Bytes});
    } else {
        ADays.Add(today, AUnbooked.Bytes);
    }
    TStatusUsage u;
    u.TodayBytes = ADays.Sum(today, today);
    u.Totals = HistoryTotals(ADays, AQuota, today);
    u.Evening = EveningState(ADays, AQuota, ANow);
    return u;
}

std::optional<TStatusUsage> ReadStatusUsage(TUsageHistory& AHistory, const TQuotaSettings& AQuota,
                                            const QDateTime& ANow, const THistorySpan& AUnbooked) {
    const auto days = AHistory.Bounds(StatusFirstDay(AQuota, ANow), ANow.date());
    if (!days) {
        return std::nullopt;
    }
    return StatusUsageOf(*days, AQuota, ANow, AUnbooked);
}

std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot) {
    if (ASnapshot.Reading.Status.Answered) {
        return std::nullopt;
    }
    if (!ASnapshot.Reading.Failure.isEmpty()) {
        return ASnapshot.Reading.Failure;
    }
    return QStringLiteral("ルータに接続できません");
}

TEveningNow EveningNow(std::optional<bool> ATonightLimited, bool AInEvening, bool ATonightOver,
                       int AMode) {
    const bool noLimit = AMode == ModeNoLimit;
    TEveningNow now;
    now.LimitedNow = AInEvening && !noLimit ? ATonightLimited : std::optional<bool>(false);
    now.Unknown = !ATonightLimited.has_value() && !ATonightOver && !noLimit;
    return now;
}
