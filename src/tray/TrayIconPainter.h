#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QStringList>

#include <array>

// Side of the square tray picture, in pixels.
inline constexpr int TrayIconSize = 16;

// Every side the picture is drawn at, TrayIconSize first: the sizes trays use, so that a tray
// (or a HiDPI screen) finds a picture of its own size instead of a blurred scaled copy.
inline constexpr std::array<int, 10> TrayIconSizes{16, 20, 22, 24, 32, 36, 40, 44, 48, 64};

// Colour that stands for "transparent" in a drawn tray picture.
inline constexpr QColor TrayTransColor{0, 0, 0};

// Colour in which the network with code ACurrentNet is drawn; black (so invisible once
// made transparent) for codes the program does not know.
QColor TrayModeColor(int ACurrentNet);

// Colour of the battery gauge's level part for ABattLevel percent (0 and up).
QColor TrayBattLevelColor(int ABattLevel);

// Number of gauge columns the level part covers for ABattLevel percent (0 and up) on a picture
// ASize pixels wide, at most its width.
int TrayBattLevelWidth(int ABattLevel, int ASize = TrayIconSize);

// Bold font for the network letters on a picture of side ASize, chosen once per size: the
// preferred Japanese UI gothic faces first, otherwise any face whose letters stay inside the
// picture. Needs a QGuiApplication. The pictures of TrayIconSizes take their letters from masks
// drawn once in this font (see TrayLetterMasks.h) and never load it.
const QFont& TrayTextFont(int ASize = TrayIconSize);

// Every text the picture may carry in letters: the networks' and the one for no data.
QStringList TrayLetterTexts();

// AText drawn in TrayTextFont(ASize) from the top left corner of a picture of side ASize, as
// rows of bits: bit x of row y is set where the text inks that pixel.
QList<quint64> TrayLetterRows(int ASize, const QString& AText);

// The tray picture of side ASize (one of TrayIconSizes) for one router state, opaque, black
// where nothing is drawn; each size on its own pixel grid, never scaled from another.
// ASignal: signal level (bars with a number up to it are lit; -1 draws the red cross);
// ABarCount: 4 for four bars, other positive values for five, 0 or less for letters;
// ABattLevel: battery percent, negative for no gauge; ACurrentNet: network code.
QImage DrawTrayImage(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet,
                     int ASize = TrayIconSize);

// The pictures of every size in TrayIconSizes, in that order.
QList<QImage> DrawTrayImages(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet);

// ABitmap with every pixel exactly equal to ATransColor fully transparent and every other
// pixel fully opaque (ARGB32).
QImage TransparentImage(const QImage& ABitmap, QColor ATransColor);

// Gives varIcon a new icon whose picture is ABitmap, transparent where ABitmap is ATransColor.
void CopyIconFromTransBitmap(const QImage& ABitmap, QColor ATransColor, QIcon& varIcon);
// The same with one picture per bitmap, each at its own size.
void CopyIconFromTransBitmap(const QList<QImage>& ABitmaps, QColor ATransColor, QIcon& varIcon);
