#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>
#include <limits>
#include <optional>

#include "router/TrafficLog.h"
#include "shell/QuotaSettings.h"

// What the usage history decides without a database: the bytes one read adds, the windows the
// limits look at, and the texts it writes and shows.

// The counters of the last read that was booked.
struct THistoryReading {
    TTrafficCounters Counters;
    QDateTime ResetDate;  // the router's last clear of its month counters
    QDateTime Time;       // when it was booked, local time; invalid when not known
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

qint64 DayTotal(const TTrafficCounters& ABytes);  // all six
// What the network's limits count: WiMAX 2+ and LTE, both directions. No-limit mode (WiMAX)
// never counts: escaping the limits is what it is for.
qint64 LimitedTotal(const TTrafficCounters& ABytes);
qint64 LteTotal(const TTrafficCounters& ABytes);

// The bytes of one booking whose read came on a later day than the read before it: the history
// cannot tell on which of the days they moved. Start is the read before, End the booking's own.
struct THistorySpan {
    QDateTime Start;
    QDateTime End;
    TTrafficCounters Bytes;
};

// Whether the bytes moved between two reads may belong to more than one day.
bool CrossesMidnight(const QDateTime& AStart, const QDateTime& AEnd);

// A total the history knows only within bounds: Min certainly moved in its window, Max at most.
struct TBoundedBytes {
    // The upper bound of a window that reaches back before counting started.
    static constexpr qint64 Unbounded = std::numeric_limits<qint64>::max();

    qint64 Min = 0;
    qint64 Max = 0;
    // A span covers a whole day of the window, or the window begins before the first read: a
    // day without any record.
    bool UnrecordedDay = false;

    bool Known() const { return Min == Max; }
    bool Bounded() const { return Max != Unbounded; }
    bool operator==(const TBoundedBytes&) const = default;
};

using TTrafficMeasure = qint64 (*)(const TTrafficCounters&);

// The history per day, as bounds. A day's certain bytes are those of bookings that stayed
// inside it. A span's bytes are certain for no single day, so they never go to a day's lower
// bound, only to the upper bound of every day they touch; a window holds them certainly only
// when the whole span lies inside it. They are never spread over the days: that would be a
// guess. Before the first read the history knows nothing at all: a window that reaches back
// before it is unknown and has no upper bound.
class TDailyTotals {
public:
    TDailyTotals() = default;
    explicit TDailyTotals(const QList<THistoryDay>& ADays, const QList<THistorySpan>& ASpans = {});
    void Add(const QDate& ADay, const TTrafficCounters& ABytes);
    void AddSpan(const THistorySpan& ASpan);
    // When counting started (the first read); invalid: every day was seen.
    void CountFrom(const QDateTime& AFirstRead);
    // The day of the first read; invalid when every day was seen.
    QDate FirstCountedDay() const { return FCountedFrom.date(); }
    // AFrom to ATo, both included; nothing when ATo is before AFrom.
    TBoundedBytes Sum(const QDate& AFrom, const QDate& ATo,
                      TTrafficMeasure AMeasure = LimitedTotal) const;

private:
    QMap<QDate, TTrafficCounters> FDays;
    QList<THistorySpan> FSpans;
    QDateTime FCountedFrom;
};

// Whether the bounded total reaches a limit in MB: true when its lower bound does, false when
// its upper bound stays below it, none (unknown) otherwise. A limit of 0 is never reached.
std::optional<bool> LimitReached(const TBoundedBytes& ABytes, qint64 ALimitMB);

// Why a total is not known: "記録のない日あり" or "日付をまたぐ記録あり"; empty when it is known.
QString UnknownReason(const TBoundedBytes& ABytes);

// The first day of the rolling window of ADays days that ends with AToday.
QDate RecentWindowStart(const QDate& AToday, int ADays);
QDate MonthStart(const QDate& AToday);

// The totals the limits are about.
struct THistoryTotals {
    TBoundedBytes Recent;    // the rolling window, WiMAX 2+ and LTE
    TBoundedBytes MonthLte;  // LTE since the first of the month
    TBoundedBytes Month;     // WiMAX 2+ and LTE since the first of the month
};

// The totals on AToday from what the history holds.
THistoryTotals HistoryTotals(const TDailyTotals& ADays, const TQuotaSettings& AQuota,
                             const QDate& AToday);

inline constexpr qint64 BytesPerMB = 1024 * 1024;

// "8.0 GB": bytes in GB (1 GB = 1024 MB) with one decimal.
QString GBText(qint64 ABytes);
// An amount: in GB from 1 GB up ("8.0 GB"), else in whole MB ("819 MB").
QString AmountText(qint64 ABytes);
// A bounded amount: "8.0 GB", or its bounds when they differ: "8.0～9.5 GB", "819 MB～1.2 GB";
// without an upper bound "819 MB 以上".
QString BoundsText(const TBoundedBytes& ABytes);
// A limit in MB as GB, without a trailing ".0": "10 GB", "7.5 GB"; under 1 GB in MB.
QString LimitGBText(qint64 AMB);
// A share of a limit, as the warnings and the guard's switch say it: "上限 7 GB の 95%".
QString LimitShareText(qint64 ALimitMB, int APercent);

// The parts of the hint's and the status line's words one after the other, the empty ones left
// out: "3日間 8.5/10 GB 今月LTE 1.0/7 GB" ("3 days 8.5/10 GB, LTE this month 1.0/7 GB").
QString JoinWords(QStringList AParts);

// The tray hint's second line with the totals of the limits set; empty when none is set.
QString QuotaHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota);

// The totals beside their limits, one line: "直近3日間 8.0 GB / 10 GB (80%)　今月の LTE ...", and
// the month's WiMAX 2+ and LTE when that limit is set.
QString QuotaTotalsText(const THistoryTotals& ATotals, const TQuotaSettings& AQuota);

// The day table: a heading line, then one line per day (yyyy/MM/dd and the six byte counts),
// cells joined by ASeparator, lines ended by CR LF.
QString HistoryDayTable(const QList<THistoryDay>& ADays, QChar ASeparator);
