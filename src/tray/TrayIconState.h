#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

#include "router/RouterCodes.h"
#include "tray/PollRules.h"
#include "tray/TrayTexts.h"

// Everything one redraw of the tray icon changes.
struct TTrayIconUpdate {
    QImage Image;                        // opaque picture; TrayTransColor marks transparency
    QList<QImage> Images;                // the same at every size of TrayIconSizes, Image first
    QString Hint;                        // the hint to show (the present one when kept)
    std::optional<QString> BalloonText;  // show a balloon titled TrayBalloonTitle when set
};

// One redraw for the router state given: picture, hint and balloon. AHint is the hint shown
// now; FLastCurrentMode (the code drawn last, NoModeYet at first) becomes ADrawing's CurrentNet.
TTrayIconUpdate ComputeTrayIconUpdate(const TPollDrawing& ADrawing, int& FLastCurrentMode,
                                      const QString& AHint);
