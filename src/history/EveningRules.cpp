#include "history/EveningRules.h"

#include <QStringList>

#include <algorithm>

TDailyTotals::TDailyTotals(const QList<THistoryDay>& ADays) {
    for (const THistoryDay& d : ADays) {
        Add(d.Day, DayTotal(d.Bytes));
    }
}

void TDailyTotals::Add(const QDate& ADay, qint64 ABytes) {
    qint64& bytes = FBytes[ADay];
    bytes = ClampedSum({bytes, ABytes});
}

qint64 TDailyTotals::Sum(const QDate& AFrom, const QDate& ATo) const {
    qint64 sum = 0;
    for (auto it = FBytes.lowerBound(AFrom); it != FBytes.end() && it.key() <= ATo; ++it) {
        sum = ClampedSum({sum, it.value()});
    }
    return sum;
}

namespace {

bool Wraps(const QTime& AFrom, const QTime& ATo) {
    return ATo <= AFrom;
}

// ABytes against a limit in MB, in bytes: reached at the limit itself.
bool Reached(qint64 ABytes, qint64 ALimitMB) {
    return static_cast<long double>(ABytes) >= static_cast<long double>(ALimitMB) * BytesPerMB;
}

qint64 Left(qint64 ABytes, qint64 ALimitMB) {
    const long double left = static_cast<long double>(ALimitMB) * BytesPerMB - ABytes;
    return left > 0 ? static_cast<qint64>(left) : 0;
}

// The RecentDays days before ADay.
qint64 DaysBefore(const TDailyTotals& ATotals, const TQuotaSettings& AQuota, const QDate& ADay) {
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

bool EveningLimited(const TDailyTotals& ATotals, const TQuotaSettings& AQuota, const QDate& ADay) {
    return AQuota.RecentMB > 0 && Reached(DaysBefore(ATotals, AQuota, ADay), AQuota.RecentMB);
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
    s.TonightLimited = Reached(s.TonightBytes, AQuota.RecentMB);
    const QDate next = s.Tonight.addDays(1);
    s.NextBytes = DaysBefore(ATotals, AQuota, next);
    s.NextLimited = Reached(s.NextBytes, AQuota.RecentMB);
    s.NextLeft = Left(s.NextBytes, AQuota.RecentMB);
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
    return AQuota.EveningFrom.toString(QStringLiteral("HH:mm")) + QStringLiteral("〜") +
           (Wraps(AQuota.EveningFrom, AQuota.EveningTo) ? QStringLiteral("翌 ") + to : to);
}

namespace {

QString NextName(const TEveningState& AState) {
    return AState.NextDecided ? QStringLiteral("今日の夜") : QStringLiteral("明日の夜");
}

// The next evening: limited, not limited (once decided), or what is left before it is.
QString NextText(const TEveningState& AState, const QString& ALeftWords) {
    if (AState.NextLimited) {
        return NextName(AState) + QStringLiteral(" 制限あり");
    }
    if (AState.NextDecided) {
        return NextName(AState) + QStringLiteral(" 制限なし");
    }
    return NextName(AState) + ALeftWords + AmountText(AState.NextLeft);
}

}  // namespace

QString EveningHintText(const TEveningState& AState) {
    QStringList parts;
    if (AState.TonightLimited && !AState.TonightOver) {
        parts << QStringLiteral("今夜 制限あり");
    }
    parts << NextText(AState, QStringLiteral("まで あと "));
    return parts.join(u' ');
}

QString EveningTotalsText(const TEveningState& AState, const TQuotaSettings& AQuota) {
    const QString tonight =
        AState.TonightOver
            ? QStringLiteral("終了")
            : (AState.TonightLimited ? QStringLiteral("制限あり") : QStringLiteral("制限なし"));
    return QStringLiteral("今夜 %1 %2 (前%3日間 %4 / %5)　%6")
        .arg(EveningSpanText(AQuota), tonight)
        .arg(AQuota.RecentDays)
        .arg(AmountText(AState.TonightBytes), LimitGBText(AQuota.RecentMB),
             NextText(AState, QStringLiteral(" あと ")));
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
    if (!AState.TonightLimited || !AState.InEvening) {
        return std::nullopt;
    }
    return TEveningNotice{
        QStringLiteral("evening:") + AState.Tonight.toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("今夜 %1 は速度制限の見込みです (前%2日間 %3 / 上限 %4)")
            .arg(EveningSpanText(AQuota))
            .arg(AQuota.RecentDays)
            .arg(AmountText(AState.TonightBytes), LimitGBText(AQuota.RecentMB))};
}
