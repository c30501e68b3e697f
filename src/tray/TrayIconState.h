#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

#include "router/RouterCodes.h"
#include "tray/PollRules.h"

// Title of the balloon that announces a change of network.
inline const QString TrayBalloonTitle = QStringLiteral("Roamlet");

// Longest hint the tray shows.
inline constexpr qsizetype TrayHintMaxLength = 127;

// Hint naming network ACurrentNet (the WiMAX name carries ANLBandWidth in MHz when above
// 1000), at most TrayHintMaxLength characters; nullopt for codes that keep the present hint.
std::optional<QString> TrayHintFor(int ACurrentNet, int ANLBandWidth);

// The hint with a second line when ASecondLine is not empty, at most TrayHintMaxLength
// characters in all (the second line is cut first).
QString JoinTrayHint(const QString& AFirstLine, const QString& ASecondLine);

// Balloon text announcing a change from ALastCurrentMode to ACurrentNet, whose hint is
// AHint; nullopt unless both codes are connected networks (0 and up) and differ.
std::optional<QString> TrayBalloonText(int ALastCurrentMode, int ACurrentNet, const QString& AHint);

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
