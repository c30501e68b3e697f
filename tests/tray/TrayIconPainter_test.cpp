/*
 * Checks the 16 px tray picture pixel by pixel: signal bars, network letters, the cross for a
 * missing level and the battery gauge. Most tests build the expected picture on a black background
 * with Blank, Fill, ExpectedBars or ExpectedText and hand it to ExpectSamePicture together with
 * the result of DrawTrayImage. Expected pictures partly take their colours and font from the
 * painter's own helpers, so separate tests pin those helpers to literal values. The last tests
 * follow a picture through TransparentImage into a QIcon, where black becomes transparent.
 */
#include "tray/TrayIconPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "router/RouterCodes.h"
#include "support/AppEnvironment.h"

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in QColor's
// global namespace and not in the unnamed one below.
void PrintTo(const QColor& AColor, std::ostream* AOut) {
    *AOut << "(" << AColor.red() << "," << AColor.green() << "," << AColor.blue() << ")";
}

namespace {

// Black is both the picture's background and the colour that masking makes transparent, so
// anything drawn in black disappears from the icon.
constexpr QColor Black{0, 0, 0};
constexpr QColor Grey{128, 128, 128};
constexpr QColor Red{255, 0, 0};
constexpr QColor GaugeBack{32, 32, 32};
// A code of no table: black bars and no letters, so nothing of its own shows.
constexpr int UnknownNet = NetConnectedUntyped + 1;

// A QColor made from a QRgb drops the alpha, so a transparent pixel reads as its plain colour
// here. Transparency has to be checked with qAlpha on the pixel itself.
QColor At(const QImage& AImage, int AX, int AY) {
    return QColor(AImage.pixel(AX, AY));
}

// Writes one text line per pixel row, with a dot for black and the hex name for other colours. It
// is used in failure messages.
QString Describe(const QImage& AImage) {
    QString text;
    for (int y = 0; y < AImage.height(); ++y) {
        for (int x = 0; x < AImage.width(); ++x) {
            const QColor c = At(AImage, x, y);
            text += c == Black ? QStringLiteral(" .") : QStringLiteral(" %1").arg(c.name());
        }
        text += u'\n';
    }
    return text;
}

// Asserts that two pictures agree pixel by pixel, naming the first difference.
void ExpectSamePicture(const QImage& AActual, const QImage& AExpected) {
    // A failed assertion returns from this helper only, and the calling test goes on. Equal sizes
    // also keep the loops below inside both pictures.
    ASSERT_EQ(AActual.size(), AExpected.size());
    for (int y = 0; y < AExpected.height(); ++y) {
        for (int x = 0; x < AExpected.width(); ++x) {
            if (At(AActual, x, y) != At(AExpected, x, y)) {
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is "
                              << At(AActual, x, y).name().toStdString() << ", expected "
                              << At(AExpected, x, y).name().toStdString() << "\n"
                              << Describe(AActual).toStdString();
                // Stopping at the first difference gives one failure with the whole picture
                // printed, instead of up to 256 of them.
                return;
            }
        }
    }
}

QImage Blank() {
    QImage image(TrayIconSize, TrayIconSize, QImage::Format_RGB32);
    image.fill(Black);
    return image;
}

// All four bounds are inclusive: columns 0 to 14 on rows 14 to 15 make 15 by 2 pixels.
void Fill(QImage& AImage, int ALeft, int ARight, int ATop, int ABottom, QColor AColor) {
    for (int y = ATop; y <= ABottom; ++y) {
        for (int x = ALeft; x <= ARight; ++x) {
            AImage.setPixelColor(x, y, AColor);
        }
    }
}

struct TBarBox {
    int Left, Right, Top;  // every bar ends on row 14
};
// Four bars are three columns wide and repeat every four columns. Five bars are two wide and
// repeat every three, starting at column 1. Both sets end at column 14 and leave column 15 free.
const std::vector<TBarBox> FourBarBoxes = {{0, 2, 9}, {4, 6, 7}, {8, 10, 3}, {12, 14, 0}};
const std::vector<TBarBox> FiveBarBoxes = {
    {1, 2, 10}, {4, 5, 8}, {7, 8, 6}, {10, 11, 3}, {13, 14, 0}};

// The expected scale alone: bar n lit in AModeColor when ASignal >= n, grey otherwise.
QImage ExpectedBars(const std::vector<TBarBox>& ABoxes, int ASignal, QColor AModeColor) {
    QImage image = Blank();
    for (size_t i = 0; i < ABoxes.size(); ++i) {
        // Bars count from 1, so signal 3 lights indices 0 to 2. Zero or a negative level lights
        // none, and a level above the bar count lights them all.
        const int number = static_cast<int>(i) + 1;
        Fill(image, ABoxes[i].Left, ABoxes[i].Right, ABoxes[i].Top, 14,
             ASignal >= number ? AModeColor : Grey);
    }
    return image;
}

// The expected text alone, its cell's top left corner at (0, 0).
QImage ExpectedText(const QString& AText, QColor AColor) {
    QImage image = Blank();
    QPainter painter(&image);
    painter.setFont(TrayTextFont());
    painter.setPen(AColor);
    // drawText takes the baseline and not the top of the text, so the font's ascent moves the
    // cell's top edge to row 0.
    painter.drawText(QPoint(0, QFontMetrics(TrayTextFont()).ascent()), AText);
    return image;
}

// The smallest rectangle around everything that is not black. It stays a null rectangle when the
// picture is empty.
QRect InkBounds(const QImage& AImage) {
    QRect bounds;
    for (int y = 0; y < AImage.height(); ++y) {
        for (int x = 0; x < AImage.width(); ++x) {
            if (At(AImage, x, y) != Black) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST(TrayIconPainter, ModeColours) {
    // The codes next to a range matter as much as the known ones: NetUnknownTypeBase and above
    // share one colour, while the code just below it falls back to black, as do 9 and INT_MIN.
    const std::pair<int, QColor> cases[] = {{NetWimax2, {0, 0, 128}},
                                            {NetLte, {128, 0, 0}},
                                            {NetWimax, {0, 128, 0}},
                                            {NetNotConnected, {255, 0, 0}},
                                            {NetNoStatus, {0, 128, 128}},
                                            {Net2G, {128, 128, 0}},
                                            {Net3G, {192, 96, 0}},
                                            {NetCdma, {192, 96, 0}},
                                            {NetLteCa, {128, 0, 0}},
                                            {Net5G, {128, 0, 128}},
                                            {NetConnectedUntyped, {64, 96, 160}},
                                            {NetUnknownTypeBase, {64, 96, 160}},
                                            {NetUnknownTypeBase + 123, {64, 96, 160}},
                                            {9, Black},
                                            {NetUnknownTypeBase - 1, Black},
                                            {NoModeYet, Black},
                                            {INT_MIN, Black}};
    for (const auto& [net, colour] : cases) {
        EXPECT_EQ(TrayModeColor(net), colour) << net;
    }
}

// Without cross (ASignal != -1) and gauge (ABattLevel < 0) the picture is the scale alone.
TEST(TrayIconPainter, BarScalesForEveryLevel) {
    struct TCase {
        int BarCount;
        int Net;
        const std::vector<TBarBox>* Boxes;
    };
    // Only a count of exactly 4 selects the four-bar scale. The other positive counts here, 1, 3,
    // 5 and 99, draw five bars.
    const TCase cases[] = {
        {4, NetWimax2, &FourBarBoxes},
        {4, NetLte, &FourBarBoxes},
        {4, NetWimax, &FourBarBoxes},
        {5, NetWimax, &FiveBarBoxes},
        {5, NetWimax2, &FiveBarBoxes},
        {1, NetLte, &FiveBarBoxes},
        {3, NetWimax2, &FiveBarBoxes},
        {99, NetWimax, &FiveBarBoxes},
        // Not connected draws red bars; an unknown code black ones, which become transparent.
        {4, NetNotConnected, &FourBarBoxes},
        {5, UnknownNet, &FiveBarBoxes},
        {4, UnknownNet, &FourBarBoxes}};
    for (const TCase& c : cases) {
        // Level -1 is left out because it adds the cross. Level -2 does not, and simply lights no
        // bar.
        for (int signal : {-2, 0, 1, 2, 3, 4, 5, 6}) {
            SCOPED_TRACE(testing::Message()
                         << "bars " << c.BarCount << " net " << c.Net << " signal " << signal);
            ExpectSamePicture(DrawTrayImage(signal, c.BarCount, -1, c.Net),
                              ExpectedBars(*c.Boxes, signal, TrayModeColor(c.Net)));
        }
    }
}

TEST(TrayIconPainter, WholePictureWithBarsAndGauge) {
    // Signal 3 of 4 on WiMAX 2+, battery half full.
    QImage expected = ExpectedBars(FourBarBoxes, 3, {0, 0, 128});
    // The gauge is filled after the bars because it covers their lowest row, 14. At level 50 its
    // coloured part is 8 columns wide, 0 to 7, over a background that reaches column 14.
    Fill(expected, 0, 14, 14, 15, GaugeBack);
    Fill(expected, 0, 7, 14, 15, {191, 64, 64});
    ExpectSamePicture(DrawTrayImage(3, 4, 50, NetWimax2), expected);

    // A full battery covers one column more than the gauge's background.
    expected = ExpectedBars(FiveBarBoxes, 5, {0, 128, 0});
    Fill(expected, 0, 15, 14, 15, Grey);
    ExpectSamePicture(DrawTrayImage(5, 5, 100, NetWimax), expected);
}

TEST(TrayIconPainter, GaugeWidthsAndColours) {
    struct TCase {
        int Level;
        int Width;
    };
    // The width is level percent of 16 columns, rounded: (16 * 3 + 50) / 100 is 0, level 4 gives
    // 114 / 100 = 1, level 96 gives 1586 / 100 = 15 and level 97 gives 1602 / 100 = 16. Levels
    // above 100 stay at 16, and INT_MAX must reach that limit without overflowing.
    const TCase cases[] = {{0, 0},  {1, 0},   {3, 0},   {4, 1},    {10, 2},   {25, 4},
                           {50, 8}, {96, 15}, {97, 16}, {100, 16}, {250, 16}, {INT_MAX, 16}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Level);
        EXPECT_EQ(TrayBattLevelWidth(c.Level), c.Width);
        // Nothing else on the picture: letters of no network, no cross.
        QImage expected = Blank();
        // The background is there even at level 0. Only a negative level leaves the gauge out.
        Fill(expected, 0, 14, 14, 15, GaugeBack);
        if (c.Width > 0) {
            Fill(expected, 0, c.Width - 1, 14, 15, TrayBattLevelColor(c.Level));
        }
        ExpectSamePicture(DrawTrayImage(0, 0, c.Level, UnknownNet), expected);
    }
}

TEST(TrayIconPainter, GaugeLevelColourKeepsLowByteOfEachComponent) {
    // The values fit red falling by 1.27 and green and blue rising by 1.28 per level, with the
    // result cut towards zero. Level 10 gives 255 - 12.7 = 242.3, so 242, and 12.8, so 12. At 250
    // red is -62.5, cut to -62, and green is 320, which wraps to 64.
    const std::pair<int, QColor> cases[] = {
        {0, {255, 0, 0}},
        {4, {249, 5, 5}},
        {10, {242, 12, 12}},
        {50, {191, 64, 64}},
        {100, {128, 128, 128}},
        {150, {64, 192, 192}},  // beyond a full battery the components keep
                                // moving
        {200, {1, 0, 0}},       // 256 wraps to 0
        {250, {194, 64, 64}},   // -62 wraps to 194
    };
    for (const auto& [level, colour] : cases) {
        EXPECT_EQ(TrayBattLevelColor(level), colour) << level;
    }
}

TEST(TrayIconPainter, NoGaugeLeavesBottomRowTransparent) {
    const QImage image = TransparentImage(DrawTrayImage(4, 4, -1, NetLte), TrayTransColor);
    for (int x = 0; x < TrayIconSize; ++x) {
        EXPECT_EQ(qAlpha(image.pixel(x, 15)), 0) << x;
        const bool underBar = x % 4 != 3;  // columns 0-2, 4-6, 8-10, 12-14
        // The gaps are transparent, but they compare equal to black because the conversion to
        // QColor drops the alpha.
        EXPECT_EQ(QColor(image.pixel(x, 14)).rgb(),
                  underBar ? QColor(128, 0, 0).rgb() : QColor(Black).rgb())
            << x;
    }
}

TEST(TrayIconPainter, LettersInModeColourFromTopLeftCorner) {
    struct TCase {
        int Net;
        const char* Text;
    };
    const TCase cases[] = {{NetWimax2, "2+"},
                           {NetLte, "au"},
                           {NetWimax, "wx"},
                           {NetNoStatus, "--"},
                           // Other routers' networks by their generation, an unnamed one as such.
                           {Net2G, "2G"},
                           {Net3G, "3G"},
                           {NetCdma, "3G"},
                           {NetLteCa, "4G"},
                           {Net5G, "5G"},
                           {NetConnectedUntyped, "??"},
                           {NetUnknownTypeBase + 7, "??"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        // A bar count of 0 selects letters instead of bars, signal 0 keeps the cross away and
        // battery -1 the gauge, so the text stands alone.
        const QImage image = DrawTrayImage(0, 0, -1, c.Net);
        ExpectSamePicture(image, ExpectedText(text, TrayModeColor(c.Net)));

        // Legible, in the mode colour, and whole: the font keeps the glyphs off the picture's
        // far edges instead of letting them be cut off there.
        const QRect ink = InkBounds(image);
        EXPECT_GE(ink.width(), 8);
        // The minimum is this low because the dashes of "--" are flat. Letters are taller.
        EXPECT_GE(ink.height(), 2);
        EXPECT_LE(ink.right(), TrayIconSize - 2);
        // The text ends on row 13 at the latest, which keeps rows 14 and 15 free for the gauge.
        EXPECT_LE(ink.bottom(), TrayIconSize - 3);
        bool inModeColour = false;
        for (int y = 0; y < TrayIconSize; ++y) {
            for (int x = 0; x < TrayIconSize; ++x) {
                inModeColour = inModeColour || At(image, x, y) == TrayModeColor(c.Net);
            }
        }
        EXPECT_TRUE(inModeColour);
        const QFontMetrics metrics(TrayTextFont());
        // boundingRect is relative to the baseline, so its top is negative. Adding the ascent
        // moves it to where the text is drawn.
        const QRect glyphs = metrics.boundingRect(text).translated(0, metrics.ascent());
        EXPECT_TRUE(QRect(0, 0, TrayIconSize, TrayIconSize).contains(glyphs))
            << glyphs.x() << "," << glyphs.y() << " " << glyphs.width() << "x" << glyphs.height();
    }
    EXPECT_EQ(TrayTextFont().pixelSize(), 12);
    EXPECT_TRUE(TrayTextFont().bold());
}

TEST(TrayIconPainter, NoLettersForOtherCodes) {
    for (int net : {NetNotConnected, UnknownNet, NetUnknownTypeBase - 1}) {
        SCOPED_TRACE(net);
        ExpectSamePicture(DrawTrayImage(0, 0, -1, net), Blank());
        // A negative bar count takes the same path as 0: no bars, even with a signal of 3.
        ExpectSamePicture(DrawTrayImage(3, -5, -1, net), Blank());
    }
}

// No data shows "--" alone, whatever signal, bars and battery come with it; below -2 the
// text is black, so nothing at all shows.
TEST(TrayIconPainter, NoDataShowsOnlyDashes) {
    struct TCase {
        int Signal, BarCount, BattLevel, Net;
    };
    const TCase cases[] = {{.Signal = 1, .BarCount = -1, .BattLevel = -1, .Net = NetNoStatus},
                           {.Signal = -1, .BarCount = 4, .BattLevel = 50, .Net = NetNoStatus},
                           {.Signal = 3, .BarCount = 5, .BattLevel = 100, .Net = NetNoStatus},
                           {.Signal = -1, .BarCount = 0, .BattLevel = 0, .Net = NetNoStatus},
                           {.Signal = -1, .BarCount = 4, .BattLevel = 50, .Net = NoModeYet},
                           {.Signal = 2, .BarCount = 5, .BattLevel = 100, .Net = INT_MIN}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Signal << "," << c.BarCount << "," << c.BattLevel << "," << c.Net);
        const QImage image = DrawTrayImage(c.Signal, c.BarCount, c.BattLevel, c.Net);
        if (c.Net == NetNoStatus) {
            ExpectSamePicture(image, ExpectedText(QStringLiteral("--"), {0, 128, 128}));
            for (int y = 0; y < TrayIconSize; ++y) {
                for (int x = 0; x < TrayIconSize; ++x) {
                    const QColor colour = At(image, x, y);
                    // The expected text is drawn with the same font, so blended edge pixels would
                    // appear in both pictures and pass the comparison above. This check catches
                    // them.
                    EXPECT_TRUE(colour == Black || colour == QColor(0, 128, 128))
                        << x << "," << y << " " << colour.name().toStdString();
                }
            }
        } else {
            ExpectSamePicture(image, Blank());
        }
    }
}

// A missing signal level crosses out whatever the signal part shows: only red pixels differ
// from the same picture without the cross, and they run corner to corner of the cross.
TEST(TrayIconPainter, CrossLiesOverLettersAndBars) {
    struct TCase {
        int BarCount, Net;
    };
    const TCase cases[] = {{0, NetLte},    {0, NetWimax2}, {0, NetWimax}, {0, NetNotConnected},
                           {4, NetWimax2}, {5, NetWimax},  {4, 7}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bars " << c.BarCount << " net " << c.Net);
        // Signal 0 lights no bar either, so the two pictures differ only by the cross.
        const QImage plain = DrawTrayImage(0, c.BarCount, -1, c.Net);
        const QImage crossed = DrawTrayImage(-1, c.BarCount, -1, c.Net);
        // Collects the red pixels alone, so that the stroke check below does not depend on the
        // letters or bars underneath. Nothing else here is red: unlit bars are grey, and
        // NetNotConnected has no letters.
        QImage cross = Blank();
        for (int y = 0; y < TrayIconSize; ++y) {
            for (int x = 0; x < TrayIconSize; ++x) {
                if (At(crossed, x, y) == Red) {
                    cross.setPixelColor(x, y, Red);
                    // The cross may use columns 0 to 6 and rows 4 to 12, one pixel around the
                    // ideal lines.
                    EXPECT_TRUE(QRect(0, 4, 7, 9).contains(x, y)) << x << "," << y;
                } else {
                    EXPECT_EQ(At(crossed, x, y), At(plain, x, y)) << x << "," << y;
                }
            }
        }
        // Both strokes pass near every point of their ideal lines.
        for (int x = 0; x <= 5; ++x) {
            // Integer rounding of 6x / 5: x = 1 gives 8 / 5 = 1 and row 6, x = 3 gives 20 / 5 = 4
            // and row 9, x = 5 gives 32 / 5 = 6 and row 11.
            const int down = 5 + (6 * x + 2) / 5;  // from (0,5) to (5,11), rounded
            const int up = 11 - (6 * x + 2) / 5;   // from (0,11) to (5,5)
            for (int y : {down, up}) {
                // A stroke may lie one row off its ideal line. Both lines stay between rows 5 and
                // 11, so the neighbouring rows are inside the picture.
                const bool near = At(cross, x, y) == Red || At(cross, x, y - 1) == Red ||
                                  At(cross, x, std::min(y + 1, 15)) == Red;
                EXPECT_TRUE(near) << x << "," << y << "\n" << Describe(cross).toStdString();
            }
        }
    }
}

TEST(TrayIconPainter, CrossAndGaugeTogether) {
    const QImage image = DrawTrayImage(-1, 4, 25, NetWimax2);
    for (int x = 0; x < TrayIconSize; ++x) {
        // Level 25 is (16 * 25 + 50) / 100 = 4 columns wide, so columns 0 to 3 have the level's
        // colour, 4 to 14 the background, and 15 stays black.
        const QColor expected = x < 4 ? TrayBattLevelColor(25) : x < 15 ? GaugeBack : Black;
        EXPECT_EQ(At(image, x, 14), expected) << x;
        EXPECT_EQ(At(image, x, 15), expected) << x;
    }
    // The strokes cross halfway between rows 5 and 11, which is row 8.
    EXPECT_EQ(At(image, 2, 8), Red);
}

TEST(TrayIconPainter, OnlyExactTransparentColourBecomesTransparent) {
    struct TCase {
        QColor Pixel;
        QColor Trans;
        bool Transparent;
    };
    // A difference of 1 in a single component is enough to keep a pixel opaque. That matters for
    // dark parts such as the gauge's background, which must not vanish with the black.
    const TCase cases[] = {
        {Black, Black, true},         {{1, 0, 0}, Black, false}, {{0, 1, 0}, Black, false},
        {{0, 0, 1}, Black, false},    {{1, 1, 1}, Black, false}, {GaugeBack, Black, false},
        {GaugeBack, GaugeBack, true}, {Black, GaugeBack, false}, {{255, 255, 255}, Black, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pixel.name().toStdString() << " against "
                                        << c.Trans.name().toStdString());
        QImage bitmap = Blank();
        bitmap.fill(c.Pixel);
        const QImage masked = TransparentImage(bitmap, c.Trans);
        for (const QPoint p : {QPoint(0, 0), QPoint(15, 15), QPoint(7, 3)}) {
            const QRgb pixel = masked.pixel(p);
            EXPECT_EQ(qAlpha(pixel), c.Transparent ? 0 : 255);
            // The colour is compared only for opaque pixels, since a fully transparent one shows
            // none.
            if (!c.Transparent) {
                EXPECT_EQ(QColor(pixel), c.Pixel);
            }
        }
    }
}

TEST(TrayIconPainter, IconCarriesTheMaskedPicture) {
    // Bars, cross, gauge and an untouched corner, so every kind of pixel is there.
    const QImage bitmap = DrawTrayImage(-1, 5, 60, NetWimax);
    QIcon icon = QIcon(QPixmap(4, 4));  // replaced, not merged
    CopyIconFromTransBitmap(bitmap, TrayTransColor, icon);
    ASSERT_FALSE(icon.isNull());
    // The 4 px picture would still be listed here if the new one had been added to the old icon.
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(TrayIconSize, TrayIconSize)});
    // Asking for the native size avoids scaling, which would blend the edges and spoil the
    // comparison pixel by pixel.
    const QImage shown =
        icon.pixmap(TrayIconSize, TrayIconSize).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage masked = TransparentImage(bitmap, TrayTransColor);
    int transparent = 0;
    for (int y = 0; y < TrayIconSize; ++y) {
        for (int x = 0; x < TrayIconSize; ++x) {
            const bool black = At(bitmap, x, y) == Black;
            transparent += black;
            EXPECT_EQ(qAlpha(masked.pixel(x, y)), black ? 0 : 255) << x << "," << y;
            EXPECT_EQ(qAlpha(shown.pixel(x, y)), black ? 0 : 255) << x << "," << y;
            if (!black) {
                EXPECT_EQ(QColor(shown.pixel(x, y)), At(bitmap, x, y)) << x << "," << y;
            }
        }
    }
    // Makes sure the picture really had black pixels, so the transparent case was tested too.
    EXPECT_GT(transparent, 0);
}

}  // namespace
