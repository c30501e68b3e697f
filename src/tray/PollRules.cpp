#include "tray/PollRules.h"

TPollDrawing PollDrawing(const TTaskTraySettings& ASettings, const TStdStatus& AStatus) {
    TPollDrawing d;
    d.Signal = AStatus.Signal;
    d.BattLevel = AStatus.BattLevel;
    d.CurrentNet = AStatus.CurrentNet;
    d.NLBandWidth = AStatus.NLBandWidth;
    if (AStatus.Answered) {
        if (ASettings.SignalVisible) {
            d.BarCount = NetworkBarCount(AStatus.CurrentNet);
        }
        if (!ASettings.BattLevelVisible) {
            d.BattLevel = -1;
        }
    }
    return d;
}
