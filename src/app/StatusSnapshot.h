#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "history/EveningRules.h"
#include "history/GuardRules.h"
#include "history/HistoryRules.h"
#include "router/RouterCodes.h"
#include "router/StdStatus.h"
#include "shell/QuotaSettings.h"

class TUsageHistory;

// What "roamlet --status" tells: the router's last status and the usage history's totals, built
// alike by the running instance (from what it holds) and by a start without one (from one read of
// the router). One formatting turns it into the line or the JSON, whoever built it.

// The router at one read.
struct TStatusReading {
    TStdStatus Status;
    int Mode = ModeUnknown;        // WimaxMode code; a running instance's menu's last read
    std::optional<bool> Charging;  // none when not read
    QDateTime ReadAt;
};

// The usage history at one moment, as the tray hint and the history tab see it; WiMAX 2+ and
// LTE only, as the limits count.
struct TStatusUsage {
    TBoundedBytes TodayBytes;
    THistoryTotals Totals;
    std::optional<TEveningState> Evening;  // none without a recent limit or an evening
};

struct TStatusSnapshot {
    QString Source;  // "instance" or "router"
    TStatusReading Reading;
    TQuotaSettings Quota;
    std::optional<TStatusUsage> Usage;  // none without a history, or while it is paused
    TGuardStates Guards;
};

// The days the usage looks at: the month, the rolling window and the days EveningState reads.
QDate StatusFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow);

// The usage from what the history holds from StatusFirstDay to ANow's date, plus AUnbooked:
// what moved since the last booked read, from its time to ANow, which counts as the next booking
// would (to today, or as a span when it crosses midnight).
TStatusUsage StatusUsageOf(TDailyTotals ADays, const TQuotaSettings& AQuota, const QDateTime& ANow,
                           const THistorySpan& AUnbooked = {});

// The same, read from the history; none when it has nothing to say.
std::optional<TStatusUsage> ReadStatusUsage(TUsageHistory& AHistory, const TQuotaSettings& AQuota,
                                            const QDateTime& ANow,
                                            const THistorySpan& AUnbooked = {});

// Why the snapshot has no reading to show; none when it has one.
std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot);

// One line for a status bar: "WiMAX2+ 電波 3/4 電池 80% ハイスピード 今日 1.2 GB 3日間 8.5/10 GB
// 今月LTE 3.0/7 GB 明日の夜まで あと 1.5 GB"; the usage and the evening as the tray's hint words
// them.
QString StatusLine(const TStatusSnapshot& ASnapshot);

// The JSON object: every key always there, null when unknown or not set; "text" is StatusLine.
QJsonObject StatusJson(const TStatusSnapshot& ASnapshot);

// A date and time as ISO 8601 with its offset from UTC: "2026-12-16T18:00:00+09:00".
QString IsoLocalText(const QDateTime& ATime);
