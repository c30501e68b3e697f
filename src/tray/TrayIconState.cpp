/*
 * Turns one router state into the hint, balloon text and pictures to show, remembering the drawn
 * code for the next call.
 */
#include "tray/TrayIconState.h"

#include "tray/TrayIconPainter.h"

TTrayIconUpdate ComputeTrayIconUpdate(const TPollDrawing& ADrawing, int& FLastCurrentMode,
                                      const QString& AHint) {
    const TPollDrawing& d = ADrawing;
    TTrayIconUpdate update;
    update.Hint = TrayHintFor(d.CurrentNet, d.NLBandWidth, d.Operator).value_or(AHint);
    // Runs before the last code is overwritten; afterwards both codes would match and no balloon
    // appear.
    update.BalloonText = TrayBalloonText(FLastCurrentMode, d.CurrentNet, update.Hint);
    FLastCurrentMode = d.CurrentNet;
    update.Images = DrawTrayImages(d.Signal, d.BarCount, d.BattLevel, d.CurrentNet);
    update.Image = update.Images.constFirst();
    return update;
}
