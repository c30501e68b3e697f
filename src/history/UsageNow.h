#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "history/EveningRules.h"
#include "history/HistoryRules.h"
#include "shell/QuotaSettings.h"

class TUsageHistory;

// What each guard shows (guard/GuardRules.h): off (turned off, or without the limit it watches),
// waiting, or acted (this month's switch made; the router held in no limit for an evening).
enum class TGuardState { Off, Waiting, Acted };
struct TGuardStates {
    TGuardState Lte = TGuardState::Off;
    TGuardState Evening = TGuardState::Off;
    // Why a guard is off: "設定でオフ", "今月の LTE 上限なし", "直近の上限なし", "夜の制限なし";
    // empty when it is not, or when nothing was read.
    QString LteOffReason;
    QString EveningOffReason;
};

// The usage figures now, as the tray hint, the history tab, the guards and "roamlet --status"
// all see them: one value, which the recorder keeps while the program runs and a start without
// an instance builds from the history file. WiMAX 2+ and LTE only, as the limits count.
struct TUsageNow {
    TBoundedBytes TodayBytes;
    THistoryTotals Totals;                 // the rolling window's and the month's, with bounds
    std::optional<TEveningState> Evening;  // tonight and the next evening; none without a recent
                                           // limit or an evening
    TGuardStates Guards;                   // as the guards last told them
};

// The days the value looks at: the month, the rolling window and the days EveningState reads.
QDate UsageFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow);

// The value from what the history holds from UsageFirstDay to ANow's date, plus AUnbooked: what
// moved since the last booked read, from its time to ANow, which counts as the next booking
// would (to today, or as a span when it crosses midnight). The guards' states are left off.
TUsageNow UsageNowOf(TDailyTotals ADays, const TQuotaSettings& AQuota, const QDateTime& ANow,
                     const THistorySpan& AUnbooked = {});

// The same, read from the history; none while it is paused.
std::optional<TUsageNow> ReadUsageNow(TUsageHistory& AHistory, const TQuotaSettings& AQuota,
                                      const QDateTime& ANow, const THistorySpan& AUnbooked = {});
