#include "tray/TrayIconState.h"

#include "tray/TrayIconPainter.h"

TTrayIconUpdate ComputeTrayIconUpdate(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet,
                                      int ANLBandWidth, int& FLastCurrentMode,
                                      const QString& AHint) {
    TTrayIconUpdate update;
    update.Hint = TrayHintFor(ACurrentNet, ANLBandWidth).value_or(AHint);
    update.BalloonText = TrayBalloonText(FLastCurrentMode, ACurrentNet, update.Hint);
    FLastCurrentMode = ACurrentNet;
    update.Images = DrawTrayImages(ASignal, ABarCount, ABattLevel, ACurrentNet);
    update.Image = update.Images.constFirst();
    return update;
}
