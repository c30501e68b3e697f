#include "history/QuotaAlerts.h"

#include <QCoreApplication>

#include "history/EveningRules.h"

namespace {

// The words' context: the unit's name.
struct TAlertWords {
    Q_DECLARE_TR_FUNCTIONS(QuotaAlerts)
};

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
QString WithEveningWarning(const QString& AText, const TQuotaSettings& AQuota) {
    const QString warning = EveningWarningText(AQuota);
    //: a limit's warning, then the evening it slows down: two sentences
    return warning.isEmpty() ? AText : TAlertWords::tr("%1。%2").arg(AText, warning);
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
         LevelsReached(ATotals.Recent.Min, AQuota.RecentMB, AQuota.AlertPercent)) {
        //: the rolling window's total and the share of its limit it reached ("上限 10 GB の 80%")
        const QString text =
            TAlertWords::tr("直近%n日間の通信量が %1 になり、%2 に達しました", nullptr,
                            AQuota.RecentDays)
                .arg(BoundsText(ATotals.Recent), LimitShareText(AQuota.RecentMB, level));
        alerts << TQuotaAlert{recentKey, level,
                              level == 100 ? WithEveningWarning(text, AQuota) : text};
    }
    const QString month = AToday.toString(QStringLiteral("yyyy-MM"));
    for (const int level :
         LevelsReached(ATotals.MonthLte.Min, AQuota.MonthLteMB, AQuota.AlertPercent)) {
        alerts << TQuotaAlert{
            QStringLiteral("month-lte:") + month, level,
            //: the month's LTE total and the share of its limit it reached ("上限 7 GB の 80%")
            TAlertWords::tr("今月の LTE 通信量が %1 になり、%2 に達しました")
                .arg(BoundsText(ATotals.MonthLte), LimitShareText(AQuota.MonthLteMB, level))};
    }
    for (const int level : LevelsReached(ATotals.Month.Min, AQuota.MonthMB, AQuota.AlertPercent)) {
        alerts << TQuotaAlert{
            QStringLiteral("month:") + month, level,
            //: the month's total and the share of its limit it reached ("上限 7 GB の 80%")
            TAlertWords::tr("今月の通信量 (WiMAX 2+ と LTE) が %1 になり、%2 に達しました")
                .arg(BoundsText(ATotals.Month), LimitShareText(AQuota.MonthMB, level))};
    }
    return alerts;
}
