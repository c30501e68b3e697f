#pragma once

#include <QString>

#include <optional>

// The words the tray shows beside its picture: the hint and the balloons. Widget-free, so that
// whatever else tells the same (the status line for bars) words it alike.

// Title of the balloon that announces a change of network.
inline const QString TrayBalloonTitle = QStringLiteral("Roamlet");

// Longest hint the tray shows.
inline constexpr qsizetype TrayHintMaxLength = 127;

// Hint naming network ACurrentNet (the WiMAX name carries ANLBandWidth in MHz when above
// 1000; a type code no table knows is named by its number) and, on a network, the operator
// AOperator when known, at most TrayHintMaxLength characters; nullopt for codes that keep the
// present hint.
std::optional<QString> TrayHintFor(int ACurrentNet, int ANLBandWidth,
                                   const QString& AOperator = QString());

// The hint with a second line when ASecondLine is not empty, at most TrayHintMaxLength
// characters in all (the second line is cut first).
QString JoinTrayHint(const QString& AFirstLine, const QString& ASecondLine);

// Balloon text announcing a change from ALastCurrentMode to ACurrentNet, whose hint is
// AHint; nullopt unless both codes are connected networks (0 and up) and differ.
std::optional<QString> TrayBalloonText(int ALastCurrentMode, int ACurrentNet, const QString& AHint);
