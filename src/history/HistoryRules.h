#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <initializer_list>

#include "router/TrafficLog.h"
#include "shell/QuotaSettings.h"

// What the usage history decides without a database: the bytes one read adds, the windows the
// limits look at, and the texts it writes and shows.

// The counters of the last read that was booked.
struct THistoryReading {
    TTrafficCounters Counters;
    QDateTime ResetDate;  // the router's last clear of its month counters
};

// The bytes that moved between two reads, per network and direction, never negative: a counter
// below the one before it was cleared by the router and counts from zero, as do the four month
// counters when the router's clear date changed. The WiMAX pair adds nothing when its answer
// failed (it then reads 0 only for that reason).
TTrafficCounters ReadingDelta(const THistoryReading& APrevious, const TTrafficRead& ARead);

// The reading to keep after ARead: the WiMAX pair of APrevious stays when its answer failed.
THistoryReading NextReading(const THistoryReading& APrevious, const TTrafficRead& ARead);

// One day of the history: the bytes booked to it, per network and direction.
struct THistoryDay {
    QDate Day;
    TTrafficCounters Bytes;
};

// Sums that stop at the 64-bit limits instead of wrapping round.
qint64 ClampedSum(std::initializer_list<qint64> AValues);
qint64 DayTotal(const TTrafficCounters& ABytes);  // all six
qint64 LteTotal(const TTrafficCounters& ABytes);

// The first day of the rolling window of ADays days that ends with AToday.
QDate RecentWindowStart(const QDate& AToday, int ADays);
QDate MonthStart(const QDate& AToday);

// The two totals the limits are about.
struct THistoryTotals {
    qint64 RecentBytes = 0;
    qint64 MonthLteBytes = 0;
};

inline constexpr qint64 BytesPerMB = 1024 * 1024;

// "8.0 GB": bytes in GB (1 GB = 1024 MB) with one decimal.
QString GBText(qint64 ABytes);
// An amount: in GB from 1 GB up ("8.0 GB"), else in whole MB ("819 MB").
QString AmountText(qint64 ABytes);
// A limit in MB as GB, without a trailing ".0": "10 GB", "7.5 GB"; under 1 GB in MB.
QString LimitGBText(qint64 AMB);

// A warning one total raises: its kind and window name it in the database, with its level.
struct TQuotaAlert {
    QString Key;    // "recent:2026-12-14+3", "month-lte:2026-12"
    int Level = 0;  // the percent it is about: AlertPercent or 100
    QString Text;
};

// The warnings due for the totals: for each limit set, the highest level reached (100, else
// AlertPercent), and every lower level with it, so that a later read does not raise them again.
// Levels already taken are for the caller to filter out. The recent window's at 100 % names the
// evening it slows down, when there is an evening.
QList<TQuotaAlert> DueQuotaAlerts(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                                  const QDate& AToday);

// The tray hint's second line with the totals of the limits set; empty when none is set.
QString QuotaHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota);

// The totals beside their limits, one line: "直近3日間 8.0 GB / 10 GB (80%)  今月の LTE ...".
QString QuotaTotalsText(const THistoryTotals& ATotals, const TQuotaSettings& AQuota);

// The day table: a heading line, then one line per day (yyyy/MM/dd and the six byte counts),
// cells joined by ASeparator, lines ended by CR LF.
QString HistoryDayTable(const QList<THistoryDay>& ADays, QChar ASeparator);
