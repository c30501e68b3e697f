#include "history/EveningRules.h"

#include <QStringList>

#include <algorithm>

namespace {

// Equal times wrap too: the evening lasts until the same time the next day.
bool Wraps(const QTime& AFrom, const QTime& ATo) {
    return ATo <= AFrom;
}

qint64 Left(qint64 ABytes, qint64 ALimitMB) {
    const long double left = static_cast<long double>(ALimitMB) * BytesPerMB - ABytes;
    return left > 0 ? static_cast<qint64>(left) : 0;
}

// The RecentDays days before ADay.
TBoundedBytes DaysBefore(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                         const QDate& ADay) {
    return ATotals.Sum(ADay.addDays(-std::max(AQuota.RecentDays, 1)), ADay.addDays(-1));
}

}  // namespace

QDate EveningDay(const QTime& AFrom, const QTime& ATo, const QDateTime& ANow) {
    const QDate today = ANow.date();
    return Wraps(AFrom, ATo) && ANow.time() < ATo ? today.addDays(-1) : today;
}

QDateTime EveningStart(const QTime& AFrom, const QDate& ADay) {
    return QDateTime(ADay, AFrom);
}

QDateTime EveningEnd(const QTime& AFrom, const QTime& ATo, const QDate& ADay) {
    return QDateTime(Wraps(AFrom, ATo) ? ADay.addDays(1) : ADay, ATo);
}

std::optional<bool> EveningLimited(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                   const QDate& ADay) {
    return LimitReached(DaysBefore(ATotals, AQuota, ADay), AQuota.RecentMB);
}

std::optional<TEveningState> EveningState(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                          const QDateTime& ANow) {
    if (AQuota.RecentMB <= 0 || !AQuota.HasEvening()) {
        return std::nullopt;
    }
    TEveningState s;
    s.Tonight = EveningDay(AQuota.EveningFrom, AQuota.EveningTo, ANow);
    s.TonightFrom = EveningStart(AQuota.EveningFrom, s.Tonight);
    s.TonightTo = EveningEnd(AQuota.EveningFrom, AQuota.EveningTo, s.Tonight);
    s.InEvening = ANow >= s.TonightFrom && ANow < s.TonightTo;
    s.TonightOver = ANow >= s.TonightTo;
    s.TonightBytes = DaysBefore(ATotals, AQuota, s.Tonight);
    s.TonightLimited = LimitReached(s.TonightBytes, AQuota.RecentMB);
    const QDate next = s.Tonight.addDays(1);
    s.NextBytes = DaysBefore(ATotals, AQuota, next);
    s.NextLimited = LimitReached(s.NextBytes, AQuota.RecentMB);
    // Counted from the upper bound: what may still move whatever the spans held.
    s.NextLeft = s.NextLimited == false ? Left(s.NextBytes.Max, AQuota.RecentMB) : 0;
    s.NextDecided = s.Tonight < ANow.date();
    return s;
}

QDate EveningFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow) {
    const QDate today = ANow.date();
    const QDate tonight =
        AQuota.HasEvening() ? EveningDay(AQuota.EveningFrom, AQuota.EveningTo, ANow) : today;
    return tonight.addDays(-std::max(AQuota.RecentDays, 1));
}

QString EveningSpanText(const TQuotaSettings& AQuota) {
    const QString to = AQuota.EveningTo.toString(QStringLiteral("H:mm"));
    return AQuota.EveningFrom.toString(QStringLiteral("HH:mm")) + u'～' +
           (Wraps(AQuota.EveningFrom, AQuota.EveningTo) ? QStringLiteral("翌") + to : to);
}

QString EveningSpanCaption(const TQuotaSettings& AQuota) {
    const QString span = EveningSpanText(AQuota);
    return AQuota.EveningFrom == AQuota.EveningTo ? span + QStringLiteral(" (24時間)") : span;
}

namespace {

QString NextName(const TEveningState& AState) {
    return AState.NextDecided ? QStringLiteral("今日の夜") : QStringLiteral("明日の夜");
}

QString UnknownText(const QString& AReason) {
    return QStringLiteral(" 不明 (%1)").arg(AReason);
}

// The next evening: limited, unknown, not limited (once decided), or what today may still move
// before it is.
QString NextText(const TEveningState& AState) {
    if (AState.NextLimited == true) {
        return NextName(AState) + QStringLiteral(" 制限あり");
    }
    if (!AState.NextLimited) {
        return NextName(AState) + UnknownText(AState.NextReason());
    }
    if (AState.NextDecided) {
        return NextName(AState) + QStringLiteral(" 制限なし");
    }
    return QStringLiteral("今日あと %1 で%2 制限")
        .arg(AmountText(AState.NextLeft), NextName(AState));
}

QString TonightVerdictText(const TEveningState& AState) {
    if (!AState.TonightLimited) {
        return UnknownText(AState.TonightReason());
    }
    return *AState.TonightLimited ? QStringLiteral(" 制限あり") : QStringLiteral(" 制限なし");
}

// "前日までの3日間", or "前日" for one day.
QString DaysBeforeText(const TQuotaSettings& AQuota) {
    return AQuota.RecentDays <= 1 ? QStringLiteral("前日")
                                  : QStringLiteral("前日までの%1日間").arg(AQuota.RecentDays);
}

}  // namespace

QString EveningHintText(const TEveningState& AState, bool ANoLimitNow) {
    const bool tonightShown = AState.TonightLimited != false && !AState.TonightOver;
    if (tonightShown && !AState.TonightLimited && !AState.NextLimited) {
        // Both unknown: said once, which keeps the tray's hint within its length.
        TBoundedBytes either = AState.TonightBytes;
        either.UnrecordedDay = either.UnrecordedDay || AState.NextBytes.UnrecordedDay;
        return QStringLiteral("今夜・") + NextName(AState) + UnknownText(UnknownReason(either));
    }
    QStringList parts;
    if (tonightShown) {
        const bool notSlowed = ANoLimitNow && AState.TonightLimited == true;
        parts << QStringLiteral("今夜") + TonightVerdictText(AState) +
                     (notSlowed ? QStringLiteral(" (ノーリミット中)") : QString());
    }
    parts << NextText(AState);
    return parts.join(u' ');
}

QString UsageHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                      const std::optional<TEveningState>& AEvening, bool ANoLimitNow) {
    QStringList parts{QuotaHintLine(ATotals, AQuota)};
    if (AEvening) {
        parts << EveningHintText(*AEvening, ANoLimitNow);
    }
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString EveningTotalsText(const TEveningState& AState, const TQuotaSettings& AQuota) {
    const QString tonight =
        AState.TonightOver ? QStringLiteral(" 終了") : TonightVerdictText(AState);
    return QStringLiteral("今夜 %1%2 (%3 %4 / %5)　%6")
        .arg(EveningSpanText(AQuota), tonight, DaysBeforeText(AQuota),
             BoundsText(AState.TonightBytes), LimitGBText(AQuota.RecentMB), NextText(AState));
}

QString EveningWarningText(const TQuotaSettings& AQuota) {
    if (!AQuota.HasEvening()) {
        return QString();
    }
    return QStringLiteral("明日 ") + EveningSpanText(AQuota) +
           QStringLiteral(" は速度制限の見込みです");
}

std::optional<TEveningNotice> EveningNotice(const TEveningState& AState,
                                            const TQuotaSettings& AQuota) {
    if (AState.TonightLimited != true || !AState.InEvening) {
        return std::nullopt;
    }
    return TEveningNotice{
        QStringLiteral("evening:") + AState.Tonight.toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("今夜 %1 は速度制限の見込みです (%2 %3 / 上限 %4)")
            .arg(EveningSpanText(AQuota), DaysBeforeText(AQuota), BoundsText(AState.TonightBytes),
                 LimitGBText(AQuota.RecentMB))};
}
