#include "tray/TrayIconPainter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <span>

#include "common/NetworkColors.h"
#include "router/RouterCodes.h"

namespace {

constexpr QColor UnlitBarColor{128, 128, 128};
constexpr QColor CrossColor{255, 0, 0};
constexpr QColor GaugeBackColor{32, 32, 32};
constexpr int GaugeTop = 14;  // the gauge covers rows 14 and 15

// A filled bar, by its inclusive column and row ranges.
struct TBar {
    int Number;  // lit when the signal level is at least this
    int Left, Right, Top, Bottom;
};

constexpr TBar FourBars[] = {
    {1, 0, 2, 9, 14}, {2, 4, 6, 7, 14}, {3, 8, 10, 3, 14}, {4, 12, 14, 0, 14}};
constexpr TBar FiveBars[] = {
    {1, 1, 2, 10, 14}, {2, 4, 5, 8, 14}, {3, 7, 8, 6, 14}, {4, 10, 11, 3, 14}, {5, 13, 14, 0, 14}};

QString LettersFor(int ACurrentNet) {
    switch (ACurrentNet) {
        case NetWimax2:
            return QStringLiteral("2+");
        case NetLte:
            return QStringLiteral("au");
        case NetWimax:
            return QStringLiteral("wx");
        default:
            return QString();
    }
}

const QString NoDataText = QStringLiteral("--");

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
// the picture. Checked by drawing, since synthetic bold and bearings escape the metrics.
bool TextFits(const QFont& AFont) {
    const int margin = TrayIconSize;
    const QRect inside(margin, margin, TrayIconSize, TrayIconSize);
    for (const QString& text : {LettersFor(0), LettersFor(1), LettersFor(2), NoDataText}) {
        QImage probe(3 * TrayIconSize, 3 * TrayIconSize, QImage::Format_RGB32);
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

QFont ChooseTextFont() {
    // 12 pixels is the designed character height; smaller sizes only when no face fits.
    constexpr int designedPixelSize = 12;
    constexpr int smallestPixelSize = 8;
    const QStringList preferred = {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("IPAゴシック")};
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
            if (TextFits(font)) {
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

void DrawBars(QPainter& APainter, std::span<const TBar> ABars, int ASignal,
              const QColor& AModeColor) {
    for (const TBar& bar : ABars) {
        FillCells(APainter, bar.Left, bar.Right, bar.Top, bar.Bottom,
                  ASignal >= bar.Number ? AModeColor : UnlitBarColor);
    }
}

void DrawCross(QPainter& APainter) {
    APainter.save();
    APainter.setPen(QPen(CrossColor, 2, Qt::SolidLine, Qt::FlatCap));
    APainter.drawLine(QPoint(0, 5), QPoint(5, 11));
    APainter.drawLine(QPoint(0, 11), QPoint(5, 5));
    APainter.restore();
}

void DrawGauge(QPainter& APainter, int ABattLevel) {
    const int bottom = TrayIconSize - 1;
    FillCells(APainter, 0, TrayIconSize - 2, GaugeTop, bottom, GaugeBackColor);
    const int width = TrayBattLevelWidth(ABattLevel);
    if (width > 0) {
        FillCells(APainter, 0, width - 1, GaugeTop, bottom, TrayBattLevelColor(ABattLevel));
    }
}

void PaintTray(QPainter& APainter, int ASignal, int ABarCount, int ABattLevel, int ACurrentNet) {
    const QColor modeColor = TrayModeColor(ACurrentNet);
    if (ACurrentNet < NetNotConnected) {
        // No data: the placeholder text alone.
        DrawText(APainter, TrayTextFont(), QPoint(0, 0), modeColor, NoDataText);
        return;
    }

    if (ABarCount <= 0) {
        const QString letters = LettersFor(ACurrentNet);
        if (!letters.isEmpty()) {
            DrawText(APainter, TrayTextFont(), QPoint(0, 0), modeColor, letters);
        }
    } else if (ABarCount == 4) {
        DrawBars(APainter, FourBars, ASignal, modeColor);
    } else {
        DrawBars(APainter, FiveBars, ASignal, modeColor);
    }

    if (ASignal == -1) {
        DrawCross(APainter);  // over the bars or letters
    }
    if (ABattLevel >= 0) {
        DrawGauge(APainter, ABattLevel);  // over the bars' bottom row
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
        case NetNotConnected:
            return {255, 0, 0};
        case NetNoStatus:
            return {0, 128, 128};
        default:
            return TrayTransColor;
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

int TrayBattLevelWidth(int ABattLevel) {
    // Nearest whole number of 16 * level / 100; no whole level falls on a tie.
    const qint64 width = (qint64{TrayIconSize} * std::max(ABattLevel, 0) + 50) / 100;
    return static_cast<int>(std::min<qint64>(width, TrayIconSize));
}

const QFont& TrayTextFont() {
    static const QFont font = ChooseTextFont();
    return font;
}

QImage DrawTrayImage(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet) {
    QImage image(TrayIconSize, TrayIconSize, QImage::Format_RGB32);
    image.fill(TrayTransColor);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintTray(painter, ASignal, ABarCount, ABattLevel, ACurrentNet);
    painter.end();
    return image;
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

void CopyIconFromTransBitmap(const QImage& ABitmap, QColor ATransColor, QIcon& AIcon) {
    AIcon = QIcon(QPixmap::fromImage(TransparentImage(ABitmap, ATransColor)));
}
