#pragma once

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

    bool operator==(const TPollDrawing&) const = default;
};

TPollDrawing PollDrawing(const TTaskTraySettings& ASettings, const TStdStatus& AStatus);

// The bars the signal is drawn against on a network (CurrentNetwork code): four on WiMAX 2+ and
// LTE, five on WiMAX; -1 on none, which draws the network's letters.
inline int NetworkBarCount(int ACurrentNet) {
    return (ACurrentNet == NetWimax2 || ACurrentNet == NetLte) ? 4
           : ACurrentNet == NetWimax                           ? 5
                                                               : -1;
}

// What the icon shows while a mode switch is under way: no data, so that no balloon announces
// the network the router comes back on.
inline constexpr TPollDrawing ModeSwitchDrawing{
    .Signal = 1, .BarCount = -1, .BattLevel = -1, .CurrentNet = NetNoStatus, .NLBandWidth = 0};

// Follow-up poll after a mode switch: no limit takes longer to settle.
inline quint32 ModeSwitchFollowUpMs(int AMode) {
    return AMode == ModeNoLimit ? 15000u : 5000u;
}
