#pragma once

#include "router/RouterCodes.h"
#include "router/StdStatus.h"
#include "shell/TaskTraySettings.h"

// What one poll hands to the icon drawing, from the router's answer and the tray settings.
struct TPollDrawing {
    int Signal = -1;
    int BarCount = -1;
    int BattLevel = -1;
    int CurrentNet = NetNoStatus;
    int NLBandWidth = 0;
};

TPollDrawing PollDrawing(const TTaskTraySettings& ASettings, const TStdStatus& AStatus);

// Follow-up poll after a mode switch: no limit takes longer to settle.
inline quint32 ModeSwitchFollowUpMs(int AMode) {
    return AMode == ModeNoLimit ? 15000u : 5000u;
}
