#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "history/HistoryRules.h"
#include "shell/QuotaSettings.h"

// The evening limit as the network applies it: once the WiMAX 2+ and LTE traffic of the
// RecentDays days before a day reaches RecentMB, that day's evening (EveningFrom until EveningTo,
// the next morning when it wraps, 24 hours when the two are equal) is slowed down. Today's
// traffic therefore decides tomorrow evening. Where the history holds a window's total only as
// bounds (TDailyTotals), the verdict may be unknown.

// The day whose evening is "tonight" at ANow: yesterday while yesterday's evening still runs
// past midnight, else today.
QDate EveningDay(const QTime& AFrom, const QTime& ATo, const QDateTime& ANow);

// The evening of ADay: its start and end in local time.
QDateTime EveningStart(const QTime& AFrom, const QDate& ADay);
QDateTime EveningEnd(const QTime& AFrom, const QTime& ATo, const QDate& ADay);

// Whether ADay's evening is limited: the RecentDays days before ADay reach RecentMB; none when
// the history cannot tell; never without a recent limit.
std::optional<bool> EveningLimited(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                   const QDate& ADay);

struct TEveningState {
    QDate Tonight;          // the day whose evening is tonight's (see EveningDay)
    QDateTime TonightFrom;  // tonight's evening, start and end
    QDateTime TonightTo;
    bool InEvening = false;      // ANow is inside tonight's evening
    bool TonightOver = false;    // ANow is past it
    TBoundedBytes TonightBytes;  // the RecentDays days before Tonight
    // Limited, not limited, or none: unknown (TonightReason() says why).
    std::optional<bool> TonightLimited;
    TBoundedBytes NextBytes;  // Tonight and the RecentDays - 1 days before it, so far
    // The next evening: true when it is limited already, false while it is not yet (its upper
    // bound is below the limit), none when the history cannot tell.
    std::optional<bool> NextLimited;
    qint64 NextLeft = 0;  // what may still move before it is, when NextLimited is false
    // In the small hours of tonight's evening the next one is today's, and the days that decide
    // it are all over: it can no longer change.
    bool NextDecided = false;

    QString TonightReason() const { return UnknownReason(TonightBytes); }
    QString NextReason() const { return UnknownReason(NextBytes); }
};

// The state at ANow; nothing without a recent limit or without an evening.
std::optional<TEveningState> EveningState(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                          const QDateTime& ANow);

// The days EveningState looks at, for a caller that reads them from the history.
QDate EveningFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow);

// "18:00～翌2:00" ("18:00～23:00" when the evening does not pass midnight, "13:00～翌13:00"
// for 24 hours), both times in one form: "3:30～5:00".
QString EveningSpanText(const TQuotaSettings& AQuota);
// The same, saying "(24時間)" when the two times are equal.
QString EveningSpanCaption(const TQuotaSettings& AQuota);

// The tray hint's evening part: "今夜 制限あり" (or "今夜 不明 (記録のない日あり)") while
// tonight's evening is ahead or on and not known to be free, then the next: "今日あと 1.5 GB で
// 明日の夜 制限", "明日の夜 制限あり", "明日の夜 不明 (…)" ("今日の夜 制限なし" and
// "今日の夜 制限あり" once decided); both unknown for one reason: "今夜・明日の夜 不明 (…)".
// A 24-hour limit is always on: "今 制限あり 今日13:00から 制限なし".
// ANoLimitNow (the router in ノーリミット, which the evening does not slow) adds so to a limited
// tonight: "今夜 制限あり (ノーリミット中)".
QString EveningHintText(const TEveningState& AState, bool ANoLimitNow = false);

// The hint's usage words: the totals against the limits set, then the evening's, when there is
// one: "3日間 8.2/10 GB 今夜 制限あり 明日の夜まで あと 1.8 GB"; empty when no limit is set.
QString UsageHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                      const std::optional<TEveningState>& AEvening, bool ANoLimitNow = false);

// The history tab's evening line: "今夜 18:00～翌2:00 制限あり (前日までの3日間 10.2 GB / 10 GB)
// 今日あと 1.5 GB で明日の夜 制限"; an unknown evening is "不明" alone, its reason in
// EveningReasonsText, so that the line stays one line of the window.
QString EveningTotalsText(const TEveningState& AState, const TQuotaSettings& AQuota);
// Why the unknown evenings of the line are unknown, one per line: "今夜: 記録のない日あり";
// empty when none is.
QString EveningReasonsText(const TEveningState& AState);

// What a full rolling window (today and the days before it) means: "明日 18:00～翌2:00
// は速度制限の見込みです"; empty without an evening.
QString EveningWarningText(const TQuotaSettings& AQuota);

// The one notification of an evening certainly limited, with the key the history remembers it
// under; none for an unknown one.
struct TEveningNotice {
    QString Key;  // "evening:2026-12-16"
    QString Text;
};
std::optional<TEveningNotice> EveningNotice(const TEveningState& AState,
                                            const TQuotaSettings& AQuota);
