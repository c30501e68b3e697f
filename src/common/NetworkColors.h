#pragma once

#include <QColor>

// The colour of each network wherever the program draws one: the tray icon, the usage chart.
inline constexpr QColor Wimax2Color{0, 0, 128};
inline constexpr QColor LteColor{128, 0, 0};
inline constexpr QColor WimaxColor{0, 128, 0};
