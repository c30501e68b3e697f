#pragma once
// Amounts and times the usage history's tests share.
#include <QDateTime>

#include "history/HistoryRules.h"

inline constexpr qint64 MiB = BytesPerMB;
inline constexpr qint64 GiB = 1024 * MiB;

// The date the router's counters were last cleared, well before any test's days.
inline const QDateTime June1(QDate(2015, 6, 1), QTime(0, 0));

// A local time, in December 2026 unless told otherwise.
inline QDateTime At(int ADay, int AHour, int AMinute = 0, int AMonth = 12, int AYear = 2026) {
    return QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute));
}
