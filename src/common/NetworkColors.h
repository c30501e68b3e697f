#pragma once

#include <QColor>

// The colour of each network wherever the program draws one: the tray icon, the usage chart.
inline constexpr QColor Wimax2Color{0, 0, 128};
inline constexpr QColor LteColor{128, 0, 0};
inline constexpr QColor WimaxColor{0, 128, 0};
// Other routers of the same API: one colour per generation (LTE with carrier aggregation in
// LTE's), and one for a network the router does not name or no table knows.
inline constexpr QColor Net2GColor{128, 128, 0};
inline constexpr QColor Net3GColor{192, 96, 0};
inline constexpr QColor Net5GColor{128, 0, 128};
inline constexpr QColor OtherNetColor{64, 96, 160};
