#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "guard/GuardRules.h"
#include "history/EveningRules.h"
#include "history/HistoryRules.h"
#include "router/RouterCodes.h"
#include "router/StdStatus.h"
#include "shell/QuotaSettings.h"

class TUsageHistory;

// What "roamlet --status" tells: the router's last status and the usage history's totals, built
// alike by the running instance (from what it holds) and by a start without one (from one read of
// the router). One formatting (status/StatusText.h) turns it into the line or the JSON, whoever
// built it.

// The router at one read.
struct TStatusReading {
    TStdStatus Status;
    int Mode = ModeUnknown;        // WimaxMode code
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

// Tonight's evening as a bar shows it, from its verdict: limited, not limited, or none where the
// history cannot tell.
struct TEveningNow {
    std::optional<bool> LimitedNow;  // false outside the evening; none while it is on, unknown
    bool Unknown = false;            // the verdict is unknown and the evening not over yet
};
TEveningNow EveningNow(std::optional<bool> ATonightLimited, bool AInEvening, bool ATonightOver);
