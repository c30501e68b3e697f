#pragma once

#include <QString>

#include <optional>

// The words the tray shows beside its picture: the hint and the balloons. Widget-free, so that
// whatever else tells the same (the status line for bars) words it alike.

// Title of the balloon that announces a change of network.
inline const QString TrayBalloonTitle = QStringLiteral("Roamlet");

// Longest network line of the hint (the operator's name is the router's text), and the longest
// hint on a platform whose tray cuts there (TrayHintCutsAtMax). The trays of the other platforms
// show every line whole: the usage words and a failure's reason are never cut there.
inline constexpr qsizetype TrayHintMaxLength = 127;
#ifdef Q_OS_WIN
inline constexpr bool TrayHintCutsAtMax = true;
#else
inline constexpr bool TrayHintCutsAtMax = false;
#endif

// Hint naming network ACurrentNet (the WiMAX name carries ANLBandWidth in MHz when above
// 1000; a type code no table knows is named by its number) and, on a network, the operator
// AOperator when known, at most TrayHintMaxLength characters; nullopt for codes that keep the
// present hint.
std::optional<QString> TrayHintFor(int ACurrentNet, int ANLBandWidth,
                                   const QString& AOperator = QString());

// The hint with a second line when ASecondLine is not empty: the first line at most
// TrayHintMaxLength characters, and the whole at most that where TrayHintCutsAtMax.
QString JoinTrayHint(const QString& AFirstLine, const QString& ASecondLine);

// Balloon text announcing a change from ALastCurrentMode to ACurrentNet, whose hint is
// AHint; nullopt unless both codes are connected networks (0 and up) and differ.
std::optional<QString> TrayBalloonText(int ALastCurrentMode, int ACurrentNet, const QString& AHint);
