#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "history/EveningRules.h"
#include "history/UsageNow.h"
#include "router/RouterCodes.h"
#include "shell/GuardSettings.h"
#include "shell/QuotaSettings.h"

// The guards: mode switches the program makes on its own once the user turned them on. The LTE
// guard takes the router out of the LTE mode (high speed plus area) into high speed once the
// month's LTE traffic reaches its share of the month's LTE limit, once a month. The evening guard
// takes it from high speed into no limit for an evening the forecast calls limited, and back at
// the evening's end unless the mode was changed meanwhile. What a guard did for a month or an
// evening is remembered in the usage history under a key of its own, so that a restart, a second
// start or a clock set back never acts twice on one trigger.

// What a guard did for one month or evening: the highest level its key holds.
enum class TGuardDone {
    Nothing = 0,
    Switched = 1,  // switched; the evening guard holds the router in no limit until the end
    Finished = 2,  // nothing more for this month or evening
};

// Tonight's evening as the evening guard sees it.
struct TGuardEvening {
    QDate Day;  // the day whose evening is tonight's
    QDateTime From;
    QDateTime To;
    QDateTime PreviousTo;         // the end of the evening before tonight's
    std::optional<bool> Limited;  // the forecast for tonight; none when it cannot tell
};

// Tonight's evening by the quota's times, with the forecast the recorder holds; none without an
// evening. The one place where the guard reads the forecast.
std::optional<TGuardEvening> GuardEveningOf(const TQuotaSettings& AQuota,
                                            const std::optional<TEveningState>& AState,
                                            const QDateTime& ANow);

// The month's LTE traffic when the LTE guard last found the router out of the LTE mode. LTE
// traffic moves only in that mode, so the mode is worth reading again only once it grew.
struct TLteLook {
    QDate Month;  // the month's first day
    qint64 Bytes = 0;
};

struct TGuardFacts {
    QDateTime Now;
    TGuardSettings Settings;
    TQuotaSettings Quota;
    std::optional<qint64> MonthLteBytes;  // none without a usage history
    std::optional<TGuardEvening> Evening;
    TGuardDone LteDone = TGuardDone::Nothing;       // this month
    TGuardDone TonightDone = TGuardDone::Nothing;   // tonight's evening
    TGuardDone PreviousDone = TGuardDone::Nothing;  // the evening before
    std::optional<TLteLook> LteLook;                // in this run
    std::optional<int> Mode;                        // a fresh read of the mode; none before it
};

// The keys the history remembers the guards under: "lte-guard:2026-12",
// "evening-guard:2026-12-16".
QString LteGuardKey(const QDate& ADay);
QString EveningGuardKey(const QDate& AEveningDay);

enum class TGuardAction {
    None,
    ReadMode,   // read the mode, then decide again with it
    Switch,     // switch to ToMode; once it took, remember Done under Key and tell Text
    Remember,   // remember Done under Key, switching nothing
    LteLooked,  // the router is out of the LTE mode: look again once the month's LTE grew
};

struct TGuardStep {
    TGuardAction Action = TGuardAction::None;
    QString Key;
    TGuardDone Done = TGuardDone::Nothing;
    int ToMode = ModeUnknown;
    // A switch into a mode the guard must undo later: remembered before it is sent, so that a
    // program killed meanwhile still undoes it; other switches are remembered once they took.
    bool RememberFirst = false;
    QString Text;         // the notification of a switch
    QString Log;          // the log line of a switch or of what is remembered
    QString NotTakenLog;  // the log line of a switch the router did not take
};

// The next step: without a mode, whether one is due (ReadMode); with a fresh read of it, what
// to do. An evening the guard holds comes first, then tonight's start, then the LTE guard; one
// step at a time, and the caller decides again once a step was remembered. What is due is
// decided from now alone: the end of an evening the guard held that comes due inside tonight's
// limited evening keeps the router in no limit for tonight instead of switching it back and
// forth.
TGuardStep DecideGuards(const TGuardFacts& AFacts);

// Whether a switch took: the router no longer reports the mode it was read in. One that cannot
// be read after the switch is taken as switched, so that it is never sent twice.
bool GuardSwitchTook(int AModeBefore, int AModeAfter);

// The key to finish when the user chose a mode by hand: the evening the guard holds, else the
// evening now on; none when the evening guard is off or no evening is on.
std::optional<QString> HandSwitchKey(const TGuardFacts& AFacts);

// What each guard shows (TGuardStates, beside the usage now it is part of).
TGuardStates GuardStates(const TGuardFacts& AFacts);

// The status answer's keys: {"lte_guard": "off" | "waiting" | "acted", "evening_guard": ...,
// "lte_guard_off_reason": null or why, "evening_guard_off_reason": ...}.
QJsonObject GuardStatusJson(const TGuardStates& AStates);

// The tray hint's words for the guards that acted: "LTE 自動切替済み", "夜
// ノーリミットに自動切替中"; empty when none did.
QString GuardHintText(const TGuardStates& AStates);
