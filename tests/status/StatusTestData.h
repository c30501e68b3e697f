#pragma once
// The day, the limits and the history rows the status tests build their snapshots from.
#include <QDateTime>

#include "history/HistoryRules.h"
#include "support/UsageUnits.h"

inline const QDate Today(2026, 12, 16);

// Made in the test, once the time zone is set.
inline QDateTime Evening() {
    return QDateTime(Today, QTime(21, 30));
}

inline THistoryDay W2Day(const QDate& ADay, qint64 ABytes) {
    return THistoryDay{ADay, {ABytes, 0, 0, 0, 0, 0}};
}

// AEvening false: no evening limit at all.
inline TQuotaSettings Limits(qint64 ARecentMB, qint64 AMonthLteMB, bool AEvening = true) {
    TQuotaSettings q;
    q.RecentMB = ARecentMB;
    q.MonthLteMB = AMonthLteMB;
    if (!AEvening) {
        q.EveningFrom = q.EveningTo = QTime();
    }
    return q;
}
