#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "history/HistoryRules.h"
#include "shell/QuotaSettings.h"

// The evening limit as the network applies it: once the traffic of the RecentDays days before
// a day reaches RecentMB, that day's evening (EveningFrom until EveningTo, the next morning when
// it wraps) is slowed down. Today's traffic therefore decides tomorrow evening.

// Daily totals (all networks) by day; a day that is missing moved nothing.
class TDailyTotals {
public:
    TDailyTotals() = default;
    explicit TDailyTotals(const QList<THistoryDay>& ADays);
    void Add(const QDate& ADay, qint64 ABytes);
    // AFrom to ATo, both included; 0 when ATo is before AFrom.
    qint64 Sum(const QDate& AFrom, const QDate& ATo) const;

private:
    QMap<QDate, qint64> FBytes;
};

// The day whose evening is "tonight" at ANow: yesterday while yesterday's evening still runs
// past midnight, else today.
QDate EveningDay(const QTime& AFrom, const QTime& ATo, const QDateTime& ANow);

// The evening of ADay: its start and end in local time.
QDateTime EveningStart(const QTime& AFrom, const QDate& ADay);
QDateTime EveningEnd(const QTime& AFrom, const QTime& ATo, const QDate& ADay);

// Whether ADay's evening is limited: the RecentDays days before ADay reach RecentMB.
bool EveningLimited(const TDailyTotals& ATotals, const TQuotaSettings& AQuota, const QDate& ADay);

struct TEveningState {
    QDate Tonight;          // the day whose evening is tonight's (see EveningDay)
    QDateTime TonightFrom;  // tonight's evening, start and end
    QDateTime TonightTo;
    bool InEvening = false;    // ANow is inside tonight's evening
    bool TonightOver = false;  // ANow is past it
    qint64 TonightBytes = 0;   // the RecentDays days before Tonight
    bool TonightLimited = false;
    qint64 NextBytes = 0;      // Tonight and the RecentDays - 1 days before it, so far
    bool NextLimited = false;  // the next evening is limited already
    qint64 NextLeft = 0;       // what may still move before it is; 0 when it is
    // In the small hours of tonight's evening the next one is today's, and the days that decide
    // it are all over: it can no longer change.
    bool NextDecided = false;
};

// The state at ANow; nothing without a recent limit or without an evening.
std::optional<TEveningState> EveningState(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                          const QDateTime& ANow);

// The days EveningState looks at, for a caller that reads them from the history.
QDate EveningFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow);

// "18:00〜翌 2:00" (or "18:00〜23:00" when the evening does not pass midnight).
QString EveningSpanText(const TQuotaSettings& AQuota);

// The tray hint's evening part: "今夜 制限あり" while tonight's limited evening is ahead or on,
// then the next: "明日の夜まで あと 1.5 GB", "明日の夜 制限あり" ("今日の夜 制限なし" and
// "今日の夜 制限あり" once decided).
QString EveningHintText(const TEveningState& AState);

// The history tab's evening line: "今夜 18:00〜翌 2:00 制限あり (前3日間 10.2 GB / 10 GB)　明日の夜
// あと 1.5 GB".
QString EveningTotalsText(const TEveningState& AState, const TQuotaSettings& AQuota);

// What a full rolling window (today and the days before it) means: "明日 18:00〜翌 2:00
// は速度制限の 見込みです"; empty without an evening.
QString EveningWarningText(const TQuotaSettings& AQuota);

// The one notification of a limited evening, with the key the history remembers it under.
struct TEveningNotice {
    QString Key;  // "evening:2026-12-16"
    QString Text;
};
std::optional<TEveningNotice> EveningNotice(const TEveningState& AState,
                                            const TQuotaSettings& AQuota);
