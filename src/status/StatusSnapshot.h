#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "guard/GuardRules.h"
#include "history/EveningRules.h"
#include "history/HistoryRules.h"
#include "history/UsageNow.h"
#include "router/RouterCodes.h"
#include "router/StdStatus.h"
#include "shell/QuotaSettings.h"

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
    QString Failure;  // why the router did not answer, in the router client's words
};

// The usage now (history/UsageNow.h), as the tray hint and the history tab see it.
using TStatusUsage = TUsageNow;

struct TStatusSnapshot {
    QString Source;  // "instance" or "router"
    TStatusReading Reading;
    TQuotaSettings Quota;
    std::optional<TStatusUsage> Usage;  // none without a history, or while it is paused
    TGuardStates Guards;                // the usage's, or all off without it
};

// Why the snapshot has no reading to show (its reading's Failure, else a general reason); none
// when it has one.
std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot);

// Tonight's evening as a bar shows it, from its verdict: limited, not limited, or none where the
// history cannot tell. In no-limit mode (AMode ModeNoLimit) the line is not slowed, whatever the
// verdict: the three-day rule never counts WiMAX.
struct TEveningNow {
    std::optional<bool> LimitedNow;  // false outside the evening; none while it is on, unknown
    bool Unknown = false;            // the verdict is unknown and the evening not over yet
};
TEveningNow EveningNow(std::optional<bool> ATonightLimited, bool AInEvening, bool ATonightOver,
                       int AMode = ModeUnknown);
