#include "history/HistoryRules.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "history/EveningRules.h"
#include "router/ClearTime.h"

namespace {

qint64 Grown(qint64 APrevious, qint64 ACurrent) {
    APrevious = std::max<qint64>(APrevious, 0);
    ACurrent = std::max<qint64>(ACurrent, 0);
    return ACurrent >= APrevious ? ACurrent - APrevious : ACurrent;
}

// One decimal, "." whatever the locale, as the warning texts are written.
QString OneDecimal(double AValue) {
    return QString::number(AValue, 'f', 1);
}

}  // namespace

qint64 ClampedSum(std::initializer_list<qint64> AValues) {
    // Summed wide, so that the order of the terms cannot push a total against a limit early.
    __int128 sum = 0;
    for (qint64 v : AValues) {
        sum += v;
    }
    return static_cast<qint64>(std::clamp<__int128>(sum, std::numeric_limits<qint64>::min(),
                                                    std::numeric_limits<qint64>::max()));
}

TTrafficCounters ReadingDelta(const THistoryReading& APrevious, const TTrafficRead& ARead) {
    const TTrafficCounters& p = APrevious.Counters;
    const TTrafficCounters& c = ARead.Counters;
    // Cleared since the last read: the month counters count from zero.
    const bool cleared = ClearDateKnown(APrevious.ResetDate) && ClearDateKnown(ARead.ResetDate) &&
                         APrevious.ResetDate != ARead.ResetDate;
    const TTrafficCounters none;
    const TTrafficCounters& base = cleared ? none : p;
    TTrafficCounters d;
    d.W2Down = Grown(base.W2Down, c.W2Down);
    d.W2Up = Grown(base.W2Up, c.W2Up);
    d.LteDown = Grown(base.LteDown, c.LteDown);
    d.LteUp = Grown(base.LteUp, c.LteUp);
    if (ARead.WimaxAnswered) {
        d.WDown = Grown(p.WDown, c.WDown);
        d.WUp = Grown(p.WUp, c.WUp);
    }
    return d;
}

THistoryReading NextReading(const THistoryReading& APrevious, const TTrafficRead& ARead) {
    THistoryReading next{ARead.Counters, ARead.ResetDate};
    if (!ARead.WimaxAnswered) {
        next.Counters.WDown = APrevious.Counters.WDown;
        next.Counters.WUp = APrevious.Counters.WUp;
    }
    return next;
}

qint64 DayTotal(const TTrafficCounters& ABytes) {
    return ClampedSum(
        {ABytes.W2Down, ABytes.W2Up, ABytes.LteDown, ABytes.LteUp, ABytes.WDown, ABytes.WUp});
}

qint64 LteTotal(const TTrafficCounters& ABytes) {
    return ClampedSum({ABytes.LteDown, ABytes.LteUp});
}

QDate RecentWindowStart(const QDate& AToday, int ADays) {
    return AToday.addDays(1 - std::max(ADays, 1));
}

QDate MonthStart(const QDate& AToday) {
    return QDate(AToday.year(), AToday.month(), 1);
}

QString GBText(qint64 ABytes) {
    return OneDecimal(static_cast<double>(ABytes) / (1024.0 * BytesPerMB)) + QStringLiteral(" GB");
}

QString AmountText(qint64 ABytes) {
    if (ABytes >= 1024 * BytesPerMB) {
        return GBText(ABytes);
    }
    return QString::number(std::llround(static_cast<double>(ABytes) / BytesPerMB)) +
           QStringLiteral(" MB");
}

QString LimitGBText(qint64 AMB) {
    if (AMB < 1024) {
        return QString::number(AMB) + QStringLiteral(" MB");
    }
    QString text = OneDecimal(static_cast<double>(AMB) / 1024.0);
    if (text.endsWith(QLatin1String(".0"))) {
        text.chop(2);
    }
    return text + QStringLiteral(" GB");
}

namespace {

// The levels one total has reached, lowest first.
QList<int> LevelsReached(qint64 ABytes, qint64 ALimitMB, int AAlertPercent) {
    QList<int> levels;
    if (ALimitMB <= 0) {
        return levels;
    }
    // Compared in bytes x 100 as long double: a limit of 10,000,000 MB is 10^13 bytes.
    const long double used = static_cast<long double>(ABytes) * 100.0L;
    const long double limit = static_cast<long double>(ALimitMB) * BytesPerMB;
    for (const int level : {AAlertPercent, 100}) {
        if (used >= limit * level && !levels.contains(level)) {
            levels << level;
        }
    }
    return levels;
}

// The full window that reaches the limit slows down the evening it decides: tomorrow's.
QString EveningWarning(const TQuotaSettings& AQuota) {
    const QString text = EveningWarningText(AQuota);
    return text.isEmpty() ? text : u' ' + text;
}

}  // namespace

QList<TQuotaAlert> DueQuotaAlerts(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                                  const QDate& AToday) {
    QList<TQuotaAlert> alerts;
    const QString recentKey =
        QStringLiteral("recent:%1+%2")
            .arg(
                RecentWindowStart(AToday, AQuota.RecentDays).toString(QStringLiteral("yyyy-MM-dd")))
            .arg(AQuota.RecentDays);
    for (const int level :
         LevelsReached(ATotals.RecentBytes, AQuota.RecentMB, AQuota.AlertPercent)) {
        alerts << TQuotaAlert{
            recentKey, level,
            QStringLiteral("直近%1日間の通信量が %2 になりました (上限 %3 の %4%)%5")
                .arg(AQuota.RecentDays)
                .arg(AmountText(ATotals.RecentBytes), LimitGBText(AQuota.RecentMB))
                .arg(level)
                .arg(level == 100 ? EveningWarning(AQuota) : QString())};
    }
    const QString monthKey =
        QStringLiteral("month-lte:") + AToday.toString(QStringLiteral("yyyy-MM"));
    for (const int level :
         LevelsReached(ATotals.MonthLteBytes, AQuota.MonthLteMB, AQuota.AlertPercent)) {
        alerts << TQuotaAlert{
            monthKey, level,
            QStringLiteral("今月の LTE 通信量が %1 になりました (上限 %2 の %3%)")
                .arg(AmountText(ATotals.MonthLteBytes), LimitGBText(AQuota.MonthLteMB))
                .arg(level)};
    }
    return alerts;
}

namespace {

// "8.5/10 GB" when both are in GB, else each with its unit: "819 MB/1 GB".
QString UsedOfLimit(qint64 ABytes, qint64 ALimitMB) {
    const QString used = AmountText(ABytes);
    const QString limit = LimitGBText(ALimitMB);
    const QString gb = QStringLiteral(" GB");
    if (used.endsWith(gb) && limit.endsWith(gb)) {
        return used.chopped(gb.size()) + u'/' + limit;
    }
    return used + u'/' + limit;
}

}  // namespace

QString QuotaHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota) {
    QStringList parts;
    if (AQuota.RecentMB > 0) {
        parts << QStringLiteral("%1日間 %2")
                     .arg(AQuota.RecentDays)
                     .arg(UsedOfLimit(ATotals.RecentBytes, AQuota.RecentMB));
    }
    if (AQuota.MonthLteMB > 0) {
        parts << QStringLiteral("今月LTE ") + UsedOfLimit(ATotals.MonthLteBytes, AQuota.MonthLteMB);
    }
    return parts.join(QStringLiteral(" "));
}

namespace {

QString TotalBesideLimit(qint64 ABytes, qint64 ALimitMB) {
    if (ALimitMB <= 0) {
        return AmountText(ABytes) + QStringLiteral(" (上限なし)");
    }
    const qint64 percent = static_cast<qint64>(static_cast<long double>(ABytes) * 100.0L /
                                               (static_cast<long double>(ALimitMB) * BytesPerMB));
    return QStringLiteral("%1 / %2 (%3%)")
        .arg(AmountText(ABytes), LimitGBText(ALimitMB))
        .arg(percent);
}

}  // namespace

QString QuotaTotalsText(const THistoryTotals& ATotals, const TQuotaSettings& AQuota) {
    return QStringLiteral("直近%1日間 %2　今月の LTE %3")
        .arg(AQuota.RecentDays)
        .arg(TotalBesideLimit(ATotals.RecentBytes, AQuota.RecentMB),
             TotalBesideLimit(ATotals.MonthLteBytes, AQuota.MonthLteMB));
}

QString HistoryDayTable(const QList<THistoryDay>& ADays, QChar ASeparator) {
    static const std::array<QString, 7> heading = {
        QStringLiteral("Date"),    QStringLiteral("Wimax2+Down"), QStringLiteral("Wimax2+Up"),
        QStringLiteral("LteDown"), QStringLiteral("LteUp"),       QStringLiteral("WimaxDown"),
        QStringLiteral("WimaxUp")};
    QString text;
    for (size_t i = 0; i < heading.size(); ++i) {
        text += (i ? QString(ASeparator) : QString()) + heading[i];
    }
    text += QStringLiteral("\r\n");
    for (const THistoryDay& d : ADays) {
        const TTrafficCounters& b = d.Bytes;
        text += d.Day.toString(QStringLiteral("yyyy/MM/dd"));
        for (const qint64 v : {b.W2Down, b.W2Up, b.LteDown, b.LteUp, b.WDown, b.WUp}) {
            text += ASeparator + QString::number(v);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}
