// The tray picture at every size a tray uses: each drawn on its own pixel grid, with hard edges,
// the same parts in the same places as the designed 16 px picture.
#include <QPixmap>

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "router/RouterCodes.h"
#include "support/AppEnvironment.h"
#include "tray/TrayIconPainter.h"

namespace {

constexpr QRgb BlackRgb = 0xff000000;
constexpr QRgb GreyRgb = 0xff808080;
constexpr QRgb RedRgb = 0xffff0000;
constexpr QRgb GaugeBackRgb = 0xff202020;
constexpr QRgb Wimax2Rgb = 0xff000080;

QRgb RgbAt(const QImage& AImage, int AX, int AY) {
    return AImage.pixel(AX, AY) | 0xff000000;
}

// A bar found on a picture: its columns, and the rows its first column covers.
struct TFoundBar {
    int Left, Right, Top, Bottom;
};

// The bars on ARow, left to right: runs of columns that are not black. Each bar's rows are
// followed up and down from that row in its first column.
std::vector<TFoundBar> BarsOnRow(const QImage& AImage, int ARow) {
    std::vector<TFoundBar> bars;
    for (int x = 0; x < AImage.width(); ++x) {
        if (RgbAt(AImage, x, ARow) == BlackRgb) {
            continue;
        }
        TFoundBar bar{x, x, ARow, ARow};
        while (bar.Right + 1 < AImage.width() && RgbAt(AImage, bar.Right + 1, ARow) != BlackRgb) {
            ++bar.Right;
        }
        while (bar.Top > 0 && RgbAt(AImage, x, bar.Top - 1) != BlackRgb) {
            --bar.Top;
        }
        while (bar.Bottom + 1 < AImage.height() && RgbAt(AImage, x, bar.Bottom + 1) != BlackRgb) {
            ++bar.Bottom;
        }
        bars.push_back(bar);
        x = bar.Right;
    }
    return bars;
}

// The lowest row with anything drawn on it.
int LowestInkedRow(const QImage& AImage) {
    for (int y = AImage.height() - 1; y >= 0; --y) {
        for (int x = 0; x < AImage.width(); ++x) {
            if (RgbAt(AImage, x, y) != BlackRgb) {
                return y;
            }
        }
    }
    return -1;
}

int Scaled(int ALength, int ASize) {
    return qRound(double(ALength) * ASize / TrayIconSize);
}

TEST(TrayIconPainterSizes, OnePictureForEachSizeTheSixteenFirst) {
    const QList<QImage> images = DrawTrayImages(3, 4, 50, NetWimax2);
    ASSERT_EQ(images.size(), qsizetype(TrayIconSizes.size()));
    for (size_t i = 0; i < TrayIconSizes.size(); ++i) {
        const int size = TrayIconSizes[i];
        SCOPED_TRACE(size);
        EXPECT_EQ(images[qsizetype(i)].size(), QSize(size, size));
        EXPECT_EQ(images[qsizetype(i)], DrawTrayImage(3, 4, 50, NetWimax2, size));
    }
    EXPECT_EQ(images.first(), DrawTrayImage(3, 4, 50, NetWimax2));
}

// Both scales at every size: the bars of one scale share one width and one gap, rise left to
// right to the top row, end on one row with a transparent strip under them (only the gauge
// goes there), span most of the picture, and light up to the signal level.
TEST(TrayIconPainterSizes, BarScalesKeepTheirShapeAtEverySize) {
    struct TCase {
        int BarCount;
        int Bars;
        int Net;
    };
    const TCase cases[] = {{4, 4, NetWimax2}, {5, 5, NetWimax}};
    for (const int size : TrayIconSizes) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << size << " px, " << c.Bars << " bars");
            const QImage full = DrawTrayImage(c.Bars, c.BarCount, -1, c.Net, size);
            const int bottom = LowestInkedRow(full);
            // One row free under the bars at 16 px, in proportion at other sizes.
            EXPECT_EQ(bottom, size - 1 - Scaled(1, size));
            const std::vector<TFoundBar> bars = BarsOnRow(full, bottom);
            ASSERT_EQ(int(bars.size()), c.Bars);
            const int width = bars[0].Right - bars[0].Left + 1;
            EXPECT_GE(width, Scaled(c.Bars == 4 ? 3 : 2, size) - 1);
            for (size_t i = 0; i < bars.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(bars[i].Right - bars[i].Left + 1, width);
                EXPECT_EQ(bars[i].Bottom, bottom);
                if (i > 0) {
                    EXPECT_LT(bars[i].Top, bars[i - 1].Top);
                    EXPECT_EQ(bars[i].Left - bars[i - 1].Right, bars[1].Left - bars[0].Right);
                    EXPECT_GE(bars[i].Left - bars[i - 1].Right, 2);
                }
            }
            EXPECT_EQ(bars.back().Top, 0);
            EXPECT_GE(bars.back().Right - bars.front().Left + 1, size * 13 / 16);
            EXPECT_LE(bars.back().Right, size - 2);

            for (int signal = 0; signal <= c.Bars; ++signal) {
                const QImage image = DrawTrayImage(signal, c.BarCount, -1, c.Net, size);
                for (size_t i = 0; i < bars.size(); ++i) {
                    const bool lit = signal > int(i);
                    EXPECT_EQ(RgbAt(image, bars[i].Left, bottom),
                              lit ? (TrayModeColor(c.Net).rgb()) : GreyRgb)
                        << "signal " << signal << " bar " << i + 1;
                }
            }
        }
    }
}

// The gauge lies along the bottom edge at every size: two rows at 16 px and in proportion
// elsewhere, its background under the bars, its level as wide as the battery is full.
TEST(TrayIconPainterSizes, GaugeAtEverySize) {
    for (const int size : TrayIconSizes) {
        const int rows = Scaled(2, size);
        const QImage scale = DrawTrayImage(4, 4, -1, NetWimax2, size);
        const int scaleRight = BarsOnRow(scale, LowestInkedRow(scale)).back().Right;
        for (const int level : {0, 3, 4, 25, 50, 96, 97, 100, 250}) {
            SCOPED_TRACE(testing::Message() << size << " px, level " << level);
            const int width = qMin(size, (size * level + 50) / 100);
            EXPECT_EQ(TrayBattLevelWidth(level, size), width);
            const QImage image =
                DrawTrayImage(0, 0, level, NetConnectedUntyped + 1, size);  // the gauge alone
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb expected = y < size - rows   ? BlackRgb
                                          : x < width       ? TrayBattLevelColor(level).rgb()
                                          : x <= scaleRight ? GaugeBackRgb
                                                            : BlackRgb;
                    ASSERT_EQ(RgbAt(image, x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

// The cross lies over the signal part's left side and crosses itself there; letters stay inside
// the picture, legible, and leave the gauge's rows free.
TEST(TrayIconPainterSizes, CrossAndLettersAtEverySize) {
    for (const int size : TrayIconSizes) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const QImage crossed =
            DrawTrayImage(-1, 0, -1, NetConnectedUntyped + 1, size);  // the cross alone
        QRect red;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_TRUE(RgbAt(crossed, x, y) == BlackRgb || RgbAt(crossed, x, y) == RedRgb);
                if (RgbAt(crossed, x, y) == RedRgb) {
                    red |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_GE(red.width(), Scaled(5, size));
        EXPECT_GE(red.height(), Scaled(6, size));
        EXPECT_LE(red.right(), size / 2);
        // Where the strokes meet.
        const QPoint middle(Scaled(5, size) / 2, Scaled(8, size));
        EXPECT_EQ(RgbAt(crossed, middle.x(), middle.y()), RedRgb);

        for (const int net : {NetWimax2, NetLte, NetWimax, NetNoStatus}) {
            SCOPED_TRACE(net);
            const QImage image = DrawTrayImage(0, 0, -1, net, size);
            const QRgb colour = TrayModeColor(net).rgb();
            QRect ink;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    ASSERT_TRUE(RgbAt(image, x, y) == BlackRgb || RgbAt(image, x, y) == colour)
                        << x << "," << y;
                    if (RgbAt(image, x, y) != BlackRgb) {
                        ink |= QRect(x, y, 1, 1);
                    }
                }
            }
            EXPECT_GE(ink.width(), size / 2);
            EXPECT_LE(ink.right(), size - 2);
            EXPECT_LT(ink.bottom(), size - Scaled(2, size));
            if (net >= 0) {
                EXPECT_GE(ink.height(), size * 5 / 16);
            }
        }
        EXPECT_GE(TrayTextFont(size).pixelSize(), Scaled(10, size));
        EXPECT_TRUE(TrayTextFont(size).bold());
    }
}

// Hard edges: every size of every state holds only the palette's colours (a smoothed or
// resampled picture would blend them), and turns into fully opaque and fully clear pixels.
TEST(TrayIconPainterSizes, OnlyPaletteColoursAndHardEdges) {
    struct TCase {
        int Signal, BarCount, BattLevel, Net;
    };
    const TCase cases[] = {{.Signal = 3, .BarCount = 4, .BattLevel = 50, .Net = NetWimax2},
                           {.Signal = 5, .BarCount = 5, .BattLevel = 100, .Net = NetWimax},
                           {.Signal = -1, .BarCount = 4, .BattLevel = 25, .Net = NetLte},
                           {.Signal = 2, .BarCount = 0, .BattLevel = 60, .Net = NetLte},
                           {.Signal = -1, .BarCount = 0, .BattLevel = 0, .Net = NetWimax2},
                           {.Signal = 1, .BarCount = -1, .BattLevel = -1, .Net = NetNoStatus},
                           {.Signal = -1, .BarCount = 5, .BattLevel = 10, .Net = NetNotConnected}};
    for (const TCase& c : cases) {
        const std::set<QRgb> palette = {
            BlackRgb,
            GreyRgb,
            RedRgb,
            GaugeBackRgb,
            TrayModeColor(c.Net).rgb(),
            TrayBattLevelColor(c.BattLevel).rgb(),
        };
        for (const int size : TrayIconSizes) {
            SCOPED_TRACE(testing::Message() << size << " px, " << c.Signal << "," << c.BarCount
                                            << "," << c.BattLevel << "," << c.Net);
            const QImage image = DrawTrayImage(c.Signal, c.BarCount, c.BattLevel, c.Net, size);
            const QImage masked = TransparentImage(image, TrayTransColor);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    ASSERT_TRUE(palette.contains(RgbAt(image, x, y)))
                        << x << "," << y << " " << QColor(RgbAt(image, x, y)).name().toStdString();
                    ASSERT_EQ(qAlpha(masked.pixel(x, y)), RgbAt(image, x, y) == BlackRgb ? 0 : 255);
                }
            }
            EXPECT_EQ(qAlpha(masked.pixel(size - 1, 0)), 0);  // the top right corner is clear
        }
    }
}

// The sizes trays ask for, at scale 1, 2 and 1.5 (an XEmbed tray of 22 px asks for 44 at
// scale 2), are drawn natively: none is left for Qt to scale from a neighbour and blur.
TEST(TrayIconPainterSizes, EverySizeATrayAsksForIsDrawn) {
    struct TCase {
        int Asked;
        double Scale;
    };
    const TCase cases[] = {{16, 1}, {20, 1}, {22, 1}, {24, 1},   {32, 1},   {16, 2},  {20, 2},
                           {22, 2}, {24, 2}, {32, 2}, {16, 1.5}, {24, 1.5}, {32, 1.5}};
    for (const TCase& c : cases) {
        const int size = qRound(c.Asked * c.Scale);
        SCOPED_TRACE(testing::Message() << c.Asked << " px at scale " << c.Scale);
        EXPECT_NE(std::find(TrayIconSizes.begin(), TrayIconSizes.end(), size), TrayIconSizes.end())
            << size << " px is not drawn";
    }
}

// The icon the tray gets holds every size as drawn, so a tray of any of them shows a picture
// of its own size, not one scaled from another.
TEST(TrayIconPainterSizes, IconCarriesEveryNativeSize) {
    const QList<QImage> bitmaps = DrawTrayImages(-1, 5, 60, NetWimax);
    QIcon icon;
    CopyIconFromTransBitmap(bitmaps, TrayTransColor, icon);
    QList<QSize> sizes;
    for (const int size : TrayIconSizes) {
        sizes << QSize(size, size);
    }
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (qsizetype i = 0; i < bitmaps.size(); ++i) {
        const int size = TrayIconSizes[size_t(i)];
        SCOPED_TRACE(size);
        const QImage shown =
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, TransparentImage(bitmaps[i], TrayTransColor));
    }
}

}  // namespace
