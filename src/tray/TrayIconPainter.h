#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>

// Side of the square tray picture, in pixels.
inline constexpr int TrayIconSize = 16;

// Colour that stands for "transparent" in a drawn tray picture.
inline constexpr QColor TrayTransColor{0, 0, 0};

// Colour in which the network with code ACurrentNet is drawn; black (so invisible once
// made transparent) for codes the program does not know.
QColor TrayModeColor(int ACurrentNet);

// Colour of the battery gauge's level part for ABattLevel percent (0 and up).
QColor TrayBattLevelColor(int ABattLevel);

// Number of gauge columns the level part covers for ABattLevel percent (0 and up), at most
// the picture's width.
int TrayBattLevelWidth(int ABattLevel);

// Bold font for the network letters, chosen once: the preferred Japanese UI gothic faces
// first, otherwise any face whose letters stay inside the picture. Needs a QGuiApplication.
const QFont& TrayTextFont();

// The 16 x 16 tray picture for one router state, opaque, black where nothing is drawn.
// ASignal: signal level (bars with a number up to it are lit; -1 draws the red cross);
// ABarCount: 4 for four bars, other positive values for five, 0 or less for letters;
// ABattLevel: battery percent, negative for no gauge; ACurrentNet: network code.
QImage DrawTrayImage(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet);

// ABitmap with every pixel exactly equal to ATransColor fully transparent and every other
// pixel fully opaque (ARGB32).
QImage TransparentImage(const QImage& ABitmap, QColor ATransColor);

// Gives AIcon a new icon whose picture is ABitmap, transparent where ABitmap is ATransColor.
void CopyIconFromTransBitmap(const QImage& ABitmap, QColor ATransColor, QIcon& AIcon);
