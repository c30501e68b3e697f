#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

#include "router/RouterCodes.h"
#include "router/StdStatus.h"
#include "shell/TaskTraySettings.h"

// What one poll hands to the icon drawing, from the router's answer and the tray settings.
struct TPollDrawing {
    int Signal = -1;               // -1 unknown: the red cross
    int BarCount = -1;             // 4 or 5 bars; otherwise the network's letters
    int BattLevel = -1;            // battery percent; -1 draws no gauge
    int CurrentNet = NetNoStatus;  // CurrentNetwork code
    int NLBandWidth = 0;           // WiMAX channel bandwidth, for the hint
    QString Operator = {};         // the operator's name, for the hint; empty unknown

    bool operator==(const TPollDrawing&) const = default;
};

TPollDrawing PollDrawing(const TTaskTraySettings& ASettings, const TStdStatus& AStatus);

// The bars a connected network's signal is drawn against, and the level that lights them.
struct TSignalScale {
    int Bars = 4;
    int Level = -1;  // bars with a number up to it are lit; -1 unknown
};

// Four bars for "SignalIcon" as the HWD15 gives it, five for WiMAX's "single"; a router that
// gives "maxsignal" other than 4 is drawn against five, its level scaled to them. None while
// not connected.
std::optional<TSignalScale> SignalScaleOf(const TStdStatus& AStatus);

// What the icon shows while a mode switch is under way: no data, so that no balloon announces
// the network the router comes back on.
// Not constexpr: the drawing carries a QString.
inline const TPollDrawing ModeSwitchDrawing{
    .Signal = 1, .BarCount = -1, .BattLevel = -1, .CurrentNet = NetNoStatus, .NLBandWidth = 0};

// Why the mode items are greyed, and a mode word is not carried out, for a router without the
// WiMAX mode API (ModeUnsupported).
inline constexpr const char* NoModeApiReason =
    QT_TRANSLATE_NOOP("PollRules", "このルーターには通信モードの切り替えがありません");
inline QString NoModeApiReasonText() {
    return QCoreApplication::translate("PollRules", NoModeApiReason);
}
inline const QString NoModeApiLog = QStringLiteral(
    "the router has no WiMAX mode API (it answers \"not supported\"); the mode word /M is not "
    "carried out");

// Follow-up poll after a mode switch: no limit takes longer to settle.
inline quint32 ModeSwitchFollowUpMs(int AMode) {
    return AMode == ModeNoLimit ? 15000u : 5000u;
}
