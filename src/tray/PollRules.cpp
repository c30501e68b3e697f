#include "tray/PollRules.h"

TPollDrawing PollDrawing(const TTaskTraySettings& ASettings, const TStdStatus& AStatus) {
    TPollDrawing d;
    d.Signal = AStatus.Signal;
    d.BattLevel = AStatus.BattLevel;
    d.CurrentNet = AStatus.CurrentNet;
    d.NLBandWidth = AStatus.NLBandWidth;
    if (AStatus.Answered) {
        if (ASettings.SignalVisible) {
            d.BarCount = (AStatus.CurrentNet == NetWimax2 || AStatus.CurrentNet == NetLte) ? 4
                         : AStatus.CurrentNet == NetWimax                                  ? 5
                                                                                           : -1;
        }
        if (!ASettings.BattLevelVisible) {
            d.BattLevel = -1;
        }
    }
    return d;
}
