#include "tray/TrayIconPainter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <utility>

#include "common/NetworkColors.h"
#include "router/RouterCodes.h"
#include "tray/TrayLetterMasks.h"

namespace {

constexpr QColor UnlitBarColor{128, 128, 128};
constexpr QColor CrossColor{255, 0, 0};
constexpr QColor GaugeBackColor{32, 32, 32};

// A filled bar, by its inclusive column and row ranges.
struct TBar {
    int Number;  // lit when the signal level is at least this
    int Left, Right, Top, Bottom;
};

// Where everything falls on the pixel grid of one size. The 16 px grid is the designed one;
// the others keep its proportions with whole-pixel edges, and every bar of a scale keeps one
// width, so no size looks like a resampled copy.
struct TTrayLayout {
    int Size;
    std::array<TBar, 4> FourBars;
    std::array<TBar, 5> FiveBars;
    int GaugeTop;    // the gauge covers the rows from here to the bottom
    int GaugeRight;  // the last column of the gauge's background
    int CrossPen;
    QPoint CrossDown[2];  // the stroke falling to the right
    QPoint CrossUp[2];    // the stroke rising to the right
};

int Scaled(int ALength, int ASize) {
    return qRound(double(ALength) * ASize / TrayIconSize);
}

// A row of ACount bars of one width, their tops at ATops16 (rows of the 16 px scale, whose bars
// reach row 14) in proportion, ending at column ARight and row ABottom.
template <size_t N>
std::array<TBar, N> BarRow(int AWidth, int AGap, int ARight, int ABottom,
                           const std::array<int, N>& ATops16) {
    std::array<TBar, N> bars{};
    int left = ARight + 1 - int(N) * AWidth - (int(N) - 1) * AGap;
    for (size_t i = 0; i < N; ++i) {
        // Rounded to the nearest row, halves down, so that the 16 px rows stay as designed.
        const int top = (2 * ATops16[i] * (ABottom + 1) + 14) / 30;
        bars[i] = {int(i) + 1, left, left + AWidth - 1, top, ABottom};
        left += AWidth + AGap;
    }
    return bars;
}

// Bar width and gap near the 16 px proportions that fit ACount bars into AColumns columns.
std::pair<int, int> FitBars(int ACount, int AWidth16, int ASize, int AColumns) {
    int width = Scaled(AWidth16, ASize);
    int gap = std::max(1, Scaled(1, ASize));
    while (ACount * width + (ACount - 1) * gap > AColumns) {
        if (gap > 1) {
            --gap;
        } else {
            --width;
        }
    }
    return {width, gap};
}

TTrayLayout MakeLayout(int ASize) {
    TTrayLayout layout{};
    layout.Size = ASize;
    const int gaugeRows = Scaled(2, ASize);
    layout.GaugeTop = ASize - gaugeRows;
    // The rows under the bars that only the gauge covers (one at 16 px).
    const int barBottom = ASize - 1 - Scaled(1, ASize);
    // The four-bar scale leaves the last column free, as at 16 px.
    const auto [width4, gap4] = FitBars(4, 3, ASize, ASize - 1);
    const int right = 4 * width4 + 3 * gap4 - 1;
    layout.FourBars = BarRow<4>(width4, gap4, right, barBottom, {9, 7, 3, 0});
    const auto [width5, gap5] = FitBars(5, 2, ASize, right + 1);
    layout.FiveBars = BarRow<5>(width5, gap5, right, barBottom, {10, 8, 6, 3, 0});
    layout.GaugeRight = right;
    layout.CrossPen = Scaled(2, ASize);
    const auto at = [ASize](int AX, int AY) {
        return QPoint(Scaled(AX, ASize), Scaled(AY, ASize));
    };
    layout.CrossDown[0] = at(0, 5);
    layout.CrossDown[1] = at(5, 11);
    layout.CrossUp[0] = at(0, 11);
    layout.CrossUp[1] = at(5, 5);
    return layout;
}

const TTrayLayout& LayoutFor(int ASize) {
    static std::map<int, TTrayLayout> layouts;
    auto found = layouts.find(ASize);
    if (found == layouts.end()) {
        found = layouts.emplace(ASize, MakeLayout(ASize)).first;
    }
    return found->second;
}

const QString NoDataText = QStringLiteral("--");
const QString UnnamedNetText = QStringLiteral("??");

// The network's letters; none while not connected. Other routers' networks go by their
// generation, as their colours do, and one that no table names by "??".
QString LettersFor(int ACurrentNet) {
    switch (ACurrentNet) {
        case NetWimax2:
            return QStringLiteral("2+");
        case NetLte:
            return QStringLiteral("au");
        case NetWimax:
            return QStringLiteral("wx");
        case Net2G:
            return QStringLiteral("2G");
        case Net3G:
        case NetCdma:
            return QStringLiteral("3G");
        case NetLteCa:
            return QStringLiteral("4G");
        case Net5G:
            return QStringLiteral("5G");
        case NetConnectedUntyped:
            return UnnamedNetText;
        default:
            return ACurrentNet >= NetUnknownTypeBase ? UnnamedNetText : QString();
    }
}

// Text with the top left corner of its cell at AOrigin, on a black cell background.
void DrawText(QPainter& APainter, const QFont& AFont, QPoint AOrigin, const QColor& AColor,
              const QString& AText) {
    APainter.save();
    APainter.setFont(AFont);
    APainter.setPen(AColor);
    APainter.setBackgroundMode(Qt::OpaqueMode);
    APainter.setBackground(TrayTransColor);
    APainter.drawText(AOrigin + QPoint(0, QFontMetrics(AFont).ascent()), AText);
    APainter.restore();
}

// True when every text the picture may carry, drawn from the top left corner, stays inside
// a picture of side ASize. Checked by drawing, since synthetic bold and bearings escape the
// metrics.
bool TextFits(const QFont& AFont, int ASize) {
    const int margin = ASize;
    const QRect inside(margin, margin, ASize, ASize);
    for (const QString& text : TrayLetterTexts()) {
        QImage probe(3 * ASize, 3 * ASize, QImage::Format_RGB32);
        probe.fill(TrayTransColor);
        {
            QPainter painter(&probe);
            DrawText(painter, AFont, inside.topLeft(), Qt::white, text);
        }
        bool inked = false;
        for (int y = 0; y < probe.height(); ++y) {
            for (int x = 0; x < probe.width(); ++x) {
                if (probe.pixelColor(x, y) != TrayTransColor) {
                    if (!inside.contains(x, y)) {
                        return false;
                    }
                    inked = true;
                }
            }
        }
        if (!inked) {
            return false;  // a face without these glyphs
        }
    }
    return true;
}

QFont MakeTextFont(const QString& AFamily, int APixelSize) {
    QFont font(AFamily);
    font.setPixelSize(APixelSize);
    font.setBold(true);
    // Smoothed edges would become dark opaque fringes once black turns transparent.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont ChooseTextFont(int ASize) {
    // 12 pixels is the designed character height at 16 px; smaller sizes only when no face fits.
    const int designedPixelSize = Scaled(12, ASize);
    const int smallestPixelSize = Scaled(8, ASize);
    const QStringList preferred = {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("IPAゴシック")};  // words: kept
    QStringList candidates;
    for (const QString& family : preferred) {
        if (QFontDatabase::hasFamily(family)) {
            candidates << family;
        }
    }
    candidates << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    candidates << QFontDatabase::families();
    for (int size = designedPixelSize; size >= smallestPixelSize; --size) {
        for (const QString& family : candidates) {
            QFont font = MakeTextFont(family, size);
            if (TextFits(font, ASize)) {
                return font;
            }
        }
    }
    return MakeTextFont(candidates.first(), smallestPixelSize);
}

// Fills the inclusive column range ALeft..ARight and row range ATop..ABottom.
void FillCells(QPainter& APainter, int ALeft, int ARight, int ATop, int ABottom,
               const QColor& AColor) {
    APainter.fillRect(QRect(QPoint(ALeft, ATop), QPoint(ARight, ABottom)), AColor);
}

const TTrayLetterMask* MaskFor(int ASize, const QString& AText) {
    for (const TTrayLetterMask& mask : TrayLetterMasks) {
        if (mask.Size == ASize && AText == QLatin1String(mask.Text)) {
            return &mask;
        }
    }
    return nullptr;
}

// The letters from the top left corner: from their mask, so that no font is loaded for a
// handful of Latin glyphs, or drawn in the font at a size that has none.
void DrawLetters(QPainter& APainter, int ASize, const QColor& AColor, const QString& AText) {
    const TTrayLetterMask* mask = MaskFor(ASize, AText);
    if (mask == nullptr) {
        DrawText(APainter, TrayTextFont(ASize), QPoint(0, 0), AColor, AText);
        return;
    }
    for (int row = 0; row < mask->RowCount; ++row) {
        const quint64 bits = TrayLetterRowBits[mask->First + row];
        const int y = mask->Top + row;
        for (int x = 0; x < ASize;) {
            if ((bits >> x & 1) == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < ASize && (bits >> x & 1) != 0) {
                ++x;
            }
            FillCells(APainter, left, x - 1, y, y, AColor);
        }
    }
}

void DrawBars(QPainter& APainter, std::span<const TBar> ABars, int ASignal,
              const QColor& AModeColor) {
    for (const TBar& bar : ABars) {
        FillCells(APainter, bar.Left, bar.Right, bar.Top, bar.Bottom,
                  ASignal >= bar.Number ? AModeColor : UnlitBarColor);
    }
}

void DrawCross(QPainter& APainter, const TTrayLayout& ALayout) {
    APainter.save();
    APainter.setPen(QPen(CrossColor, ALayout.CrossPen, Qt::SolidLine, Qt::FlatCap));
    APainter.drawLine(ALayout.CrossDown[0], ALayout.CrossDown[1]);
    APainter.drawLine(ALayout.CrossUp[0], ALayout.CrossUp[1]);
    APainter.restore();
}

void DrawGauge(QPainter& APainter, const TTrayLayout& ALayout, int ABattLevel) {
    const int bottom = ALayout.Size - 1;
    FillCells(APainter, 0, ALayout.GaugeRight, ALayout.GaugeTop, bottom, GaugeBackColor);
    const int width = TrayBattLevelWidth(ABattLevel, ALayout.Size);
    if (width > 0) {
        FillCells(APainter, 0, width - 1, ALayout.GaugeTop, bottom, TrayBattLevelColor(ABattLevel));
    }
}

void PaintTray(QPainter& APainter, const TTrayLayout& ALayout, int ASignal, int ABarCount,
               int ABattLevel, int ACurrentNet) {
    const QColor modeColor = TrayModeColor(ACurrentNet);
    if (ACurrentNet < NetNotConnected) {
        // No data: the placeholder text alone.
        DrawLetters(APainter, ALayout.Size, modeColor, NoDataText);
        return;
    }

    if (ABarCount <= 0) {
        const QString letters = LettersFor(ACurrentNet);
        if (!letters.isEmpty()) {
            DrawLetters(APainter, ALayout.Size, modeColor, letters);
        }
    } else if (ABarCount == 4) {
        DrawBars(APainter, ALayout.FourBars, ASignal, modeColor);
    } else {
        DrawBars(APainter, ALayout.FiveBars, ASignal, modeColor);
    }

    if (ASignal == -1) {
        DrawCross(APainter, ALayout);  // over the bars or letters
    }
    if (ABattLevel >= 0) {
        DrawGauge(APainter, ALayout, ABattLevel);  // over the bars' bottom row
    }
}

}  // namespace

QColor TrayModeColor(int ACurrentNet) {
    switch (ACurrentNet) {
        case NetWimax2:
            return Wimax2Color;
        case NetLte:
            return LteColor;
        case NetWimax:
            return WimaxColor;
        case Net2G:
            return Net2GColor;
        case Net3G:
        case NetCdma:
            return Net3GColor;
        case NetLteCa:
            return LteColor;
        case Net5G:
            return Net5GColor;
        case NetConnectedUntyped:
            return OtherNetColor;
        case NetNotConnected:
            return {255, 0, 0};
        case NetNoStatus:
            return {0, 128, 128};
        default:
            return ACurrentNet >= NetUnknownTypeBase ? OtherNetColor : TrayTransColor;
    }
}

QColor TrayBattLevelColor(int ABattLevel) {
    // 64-bit so that absurd levels cannot overflow; division truncates toward zero and only
    // the low byte of each component counts, as a byte-sized colour channel takes it.
    const qint64 level = ABattLevel;
    const auto lowByte = [](qint64 AValue) { return static_cast<int>(AValue & 0xFF); };
    const qint64 red = (255 * (100 - level) + 128 * level) / 100;
    const qint64 greenBlue = (128 * level) / 100;
    return {lowByte(red), lowByte(greenBlue), lowByte(greenBlue)};
}

int TrayBattLevelWidth(int ABattLevel, int ASize) {
    // Nearest whole number of size * level / 100, halves up; at 16 px no whole level is a tie.
    const qint64 width = (qint64{ASize} * std::max(ABattLevel, 0) + 50) / 100;
    return static_cast<int>(std::min<qint64>(width, ASize));
}

const QFont& TrayTextFont(int ASize) {
    static std::map<int, QFont> fonts;
    auto found = fonts.find(ASize);
    if (found == fonts.end()) {
        found = fonts.emplace(ASize, ChooseTextFont(ASize)).first;
    }
    return found->second;
}

QStringList TrayLetterTexts() {
    return {LettersFor(NetWimax2), LettersFor(NetLte), LettersFor(NetWimax),
            LettersFor(Net2G),     LettersFor(Net3G),  LettersFor(NetLteCa),
            LettersFor(Net5G),     UnnamedNetText,     NoDataText};
}

QList<quint64> TrayLetterRows(int ASize, const QString& AText) {
    QImage image(ASize, ASize, QImage::Format_RGB32);
    image.fill(TrayTransColor);
    {
        QPainter painter(&image);
        DrawText(painter, TrayTextFont(ASize), QPoint(0, 0), Qt::white, AText);
    }
    QList<quint64> rows(ASize, 0);
    for (int y = 0; y < ASize; ++y) {
        for (int x = 0; x < ASize; ++x) {
            if (image.pixelColor(x, y) != TrayTransColor) {
                rows[y] |= quint64{1} << x;
            }
        }
    }
    return rows;
}

QImage DrawTrayImage(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet, int ASize) {
    QImage image(ASize, ASize, QImage::Format_RGB32);
    image.fill(TrayTransColor);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintTray(painter, LayoutFor(ASize), ASignal, ABarCount, ABattLevel, ACurrentNet);
    painter.end();
    return image;
}

QList<QImage> DrawTrayImages(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet) {
    QList<QImage> images;
    for (const int size : TrayIconSizes) {
        images << DrawTrayImage(ASignal, ABarCount, ABattLevel, ACurrentNet, size);
    }
    return images;
}

QImage TransparentImage(const QImage& ABitmap, QColor ATransColor) {
    QImage result = ABitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb trans = ATransColor.rgb();  // opaque form, compared on colour alone
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb opaque = line[x] | 0xFF000000u;
            line[x] =
                opaque == trans ? qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque), 0) : opaque;
        }
    }
    return result;
}

void CopyIconFromTransBitmap(const QImage& ABitmap, QColor ATransColor, QIcon& varIcon) {
    CopyIconFromTransBitmap(QList<QImage>{ABitmap}, ATransColor, varIcon);
}

void CopyIconFromTransBitmap(const QList<QImage>& ABitmaps, QColor ATransColor, QIcon& varIcon) {
    QIcon icon;
    for (const QImage& bitmap : ABitmaps) {
        icon.addPixmap(QPixmap::fromImage(TransparentImage(bitmap, ATransColor)));
    }
    varIcon = icon;
}
