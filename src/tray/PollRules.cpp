/*
 * Turns a router's answer and the tray settings into the values an icon is drawn from. PollDrawing
 * takes level and bars from SignalScaleOf, then applies the visibility settings if the router
 * answered.
 */
#include "tray/PollRules.h"

std::optional<TSignalScale> SignalScaleOf(const TStdStatus& AStatus) {
    if (AStatus.CurrentNet < 0) {
        return std::nullopt;
    }
    const int max = AStatus.MaxSignal;
    if (max <= 0) {
        return TSignalScale{AStatus.CurrentNet == NetWimax ? 5 : 4, AStatus.Signal};
    }
    // Negative levels leave here unscaled, so -1 still reaches the drawing as unknown.
    if (max == 4 || AStatus.Signal < 0) {
        return TSignalScale{max == 4 ? 4 : 5, AStatus.Signal};
    }
    // Nearest bar, halves up, in 64 bits so that no level the router sends can overflow.
    const qint64 scaled = (qint64{AStatus.Signal} * 10 + max) / (2 * qint64{max});
    // With a maximum of 10, level 5 gives (50 + 10) / 20 = 3; levels above the maximum stop at 5.
    return TSignalScale{5, static_cast<int>(qMin<qint64>(scaled, 5))};
}

TPollDrawing PollDrawing(const TTaskTraySettings& ASettings, const TStdStatus& AStatus) {
    TPollDrawing d;
    const std::optional<TSignalScale> scale = SignalScaleOf(AStatus);
    d.Signal = scale ? scale->Level : AStatus.Signal;
    d.BattLevel = AStatus.BattLevel;
    d.CurrentNet = AStatus.CurrentNet;
    d.NLBandWidth = AStatus.NLBandWidth;
    d.Operator = AStatus.Operator;
    if (AStatus.Answered) {
        if (ASettings.SignalVisible) {
            d.BarCount = scale ? scale->Bars : -1;
        }
        if (!ASettings.BattLevelVisible) {
            d.BattLevel = -1;
        }
    }
    return d;
}
