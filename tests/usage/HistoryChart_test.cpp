/*
 * Checks the chart of daily traffic on three levels: the geometry HistoryChartLayout computes, the
 * pixels and texts DrawHistoryChart produces, and the widget that shows them with tool tips. Most
 * tests build a month of days with known bytes, lay it out and draw it with the same rectangle,
 * days and limits, then use the layout to find the pixels to look at. The same inputs on both
 * sides are what makes those positions valid. LimitedEvenings, which picks the evenings to mark
 * from daily totals, is tested without any drawing.
 */
#include "usage/HistoryChart.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QToolTip>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "common/NetworkColors.h"
#include "support/AppEnvironment.h"
#include "support/ControlNames.h"
#include "support/DrawnText.h"
#include "support/EnglishWords.h"
#include "support/WaitUntil.h"

// Lets GoogleTest print a colour as its #rrggbb name in a failure message. It stays outside the
// unnamed namespace because GoogleTest finds it through the namespace of QColor, the global one.
void PrintTo(const QColor& AColor, std::ostream* AOut) {
    *AOut << AColor.name().toStdString();
}

namespace {

constexpr qint64 MB = BytesPerMB;
// 1024 MB, so limits given in MB fall exactly on fractions of the scale: 3072 MB over 3 days is 1
// GB a day, half of a 2 GB scale.
constexpr qint64 GB = 1024 * MB;
constexpr QColor White{255, 255, 255};
const QSize WindowSize(461, 95);  // what the data usage window gives the chart
// Used to tell a bar's pixel from everything else in the chart: background, axes, grid, the recent
// limit's line, evening bands and hatching.
const QList<QColor> BarColours = {Wimax2Color, LteColor, WimaxColor};

// Indexes into the month below.
constexpr int Today = 30;
constexpr int HalfDay = 20;  // half of today's bytes
constexpr int ZeroDay = 10;
constexpr int TinyDay = 5;

// 31 days to ALast: today 2 GB (1 GB WiMAX 2+, 512 MB LTE, 512 MB WiMAX, each part partly
// sent), the half day 1 GB, one day without traffic, one of 1 KB, the others 256 MB.
QList<THistoryDay> Month(const QDate& ALast = QDate(2026, 12, 14)) {
    QList<THistoryDay> days;
    for (int i = 0; i < 31; ++i) {
        // Index 30 is ALast and index 0 lies 30 days before it, so with the default date the days
        // run from 11/14 to 12/14 and the named indexes keep their meaning for any ALast.
        THistoryDay day{ALast.addDays(i - 30), {}};
        day.Bytes.W2Down = 256 * MB;
        if (i == Today) {
            // Pairs of received and sent for WiMAX 2+, LTE and WiMAX: 768 + 256 = 1024 MB, 500 +
            // 12 = 512 MB and 256 + 256 = 512 MB. A chart that left out the sent bytes would put
            // the borders between the parts elsewhere.
            day.Bytes = {768 * MB, 256 * MB, 500 * MB, 12 * MB, 256 * MB, 256 * MB};
        } else if (i == HalfDay) {
            day.Bytes.W2Down = GB;
        } else if (i == ZeroDay) {
            day.Bytes = {};
        } else if (i == TinyDay) {
            // 1 KB, sent over LTE only. On a 2 GB scale this is far less than one row, so it shows
            // whether small traffic is still given a row.
            day.Bytes = {0, 0, 0, 1024, 0, 0};
        }
        days << day;
    }
    return days;
}

// Sets only the three values the tests vary. The month's overall limit and the evening hours keep
// the defaults of TQuotaSettings, and a test that needs others changes them afterwards.
TQuotaSettings Quota(qint64 ARecentMB, int ARecentDays, qint64 AMonthLteMB) {
    TQuotaSettings quota;
    quota.RecentMB = ARecentMB;
    quota.RecentDays = ARecentDays;
    quota.MonthLteMB = AMonthLteMB;
    return quota;
}

// Draws without marks, so no evening bands or spans appear; tests that need them call
// DrawHistoryChart themselves.
QImage Render(const QList<THistoryDay>& ADays, const TQuotaSettings& AQuota,
              QSize ASize = WindowSize) {
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(Qt::magenta);  // shows what the chart leaves unpainted
    QPainter painter(&image);
    DrawHistoryChart(painter, image.rect(), ADays, AQuota);
    return image;
}

// The text items drawn, in order; a label mixing scripts may come as one item per font.
QStringList Texts(const QList<THistoryDay>& ADays, const TQuotaSettings& AQuota,
                  QSize ASize = WindowSize) {
    TDrawnTextDevice device(ASize);
    QPainter painter(&device);
    DrawHistoryChart(painter, QRect(QPoint(0, 0), ASize), ADays, AQuota);
    // Drawing has to be finished before the device is asked for what it received.
    painter.end();
    return device.Texts();
}

QColor At(const QImage& AImage, int AX, int AY) {
    return QColor(AImage.pixel(AX, AY));
}

// The row a bar of AFraction of the scale reaches up to.
int RowOf(const QRect& APlot, double AFraction) {
    // QRect::bottom() is the last row inside the rectangle, so the base line is one below it. With
    // a plot from row 10 to 69, 60 high, a fraction of 0.5 gives 70 - 30 = row 40, and 1.0 gives
    // row 10, the top.
    return APlot.bottom() + 1 - qRound(AFraction * APlot.height());
}

// The highest row in AX's column painted in one of the networks' colours.
std::optional<int> BarTop(const QImage& AImage, const QRect& APlot, int AX) {
    // Starts one row above the plot, so that a bar that is one row too tall is reported as such
    // and not as ending at the top.
    for (int y = APlot.top() - 1; y <= APlot.bottom(); ++y) {
        if (BarColours.contains(At(AImage, AX, y))) {
            return y;
        }
    }
    // No bar in this column, which is what a day without traffic must give. Callers that need a
    // row have to check for this first.
    return std::nullopt;
}

TEST(HistoryChart, BarsStackByNetworkOnAScaleThatFitsTheTallest) {
    const QList<THistoryDay> days = Month();
    const QImage image = Render(days, {});
    // Computed apart from the drawing but from the same rectangle, days and limits, so its columns
    // and plot describe the image above.
    const THistoryChartLayout layout = HistoryChartLayout(image.rect(), QFont(), days, {});
    const QRect plot = layout.Plot;
    // The columns are indexed by day from here on, so a wrong count has to end the test.
    ASSERT_EQ(layout.Columns.size(), days.size());
    ASSERT_TRUE(image.rect().contains(plot));
    EXPECT_GT(plot.height(), WindowSize.height() / 2) << "labels leave the bars too little room";
    EXPECT_EQ(layout.ScaleTop, 2 * GB);

    // Received and sent add up: the WiMAX 2+ part ends at half, LTE at three quarters.
    const int x = layout.Columns[Today].center().x();
    // The fractions lie on either side of the borders at 0.5 and 0.75 and never on them, because
    // rounding to whole rows may put the border row in either part.
    const std::pair<double, QColor> stack[] = {{0.02, Wimax2Color}, {0.48, Wimax2Color},
                                               {0.53, LteColor},    {0.72, LteColor},
                                               {0.78, WimaxColor},  {0.99, WimaxColor}};
    for (const auto& [fraction, colour] : stack) {
        EXPECT_EQ(At(image, x, RowOf(plot, fraction)), colour) << fraction;
    }
    EXPECT_EQ(BarTop(image, plot, x), plot.top());
    const std::optional<int> halfTop = BarTop(image, plot, layout.Columns[HalfDay].center().x());
    ASSERT_TRUE(halfTop);
    // 1 GB on a scale of 2 GB is half the height; one row of tolerance allows for rounding.
    EXPECT_NEAR(*halfTop, RowOf(plot, 0.5), 1);
    // Any traffic shows, if only as one row.
    EXPECT_EQ(BarTop(image, plot, layout.Columns[TinyDay].center().x()), plot.bottom());
    EXPECT_EQ(At(image, layout.Columns[TinyDay].center().x(), plot.bottom()), LteColor);

    // Looks at the full width of the day and not just its centre, so a bar of any width or
    // position would be found.
    const QRect zero = layout.Columns[ZeroDay];
    for (int cx = zero.left(); cx <= zero.right(); ++cx) {
        EXPECT_FALSE(BarTop(image, plot, cx)) << "a day without traffic has a bar at " << cx;
    }
    // Neighbouring bars keep a gap.
    EXPECT_EQ(At(image, layout.Columns[Today - 1].right(), plot.bottom()), White);

    // Render fills the image with magenta first, so a pixel still of that colour was never painted
    // by the chart.
    for (int y = 0; y < image.height(); ++y) {
        for (int cx = 0; cx < image.width(); ++cx) {
            ASSERT_NE(At(image, cx, y), QColor(Qt::magenta))
                << "left unpainted: " << cx << "," << y;
        }
    }
}

// The rows in the day without traffic that hold something darker than background and grid,
// with the colour found there.
std::vector<std::pair<int, QColor>> LineRows(const QImage& AImage,
                                             const THistoryChartLayout& ALayout) {
    // The day without traffic is the one column where no bar can hide a line. A grey value below
    // 200 separates a limit's line from the lighter grid and background.
    std::vector<std::pair<int, QColor>> rows;
    const QRect column = ALayout.Columns[ZeroDay];
    for (int y = ALayout.Plot.top(); y <= ALayout.Plot.bottom(); ++y) {
        for (int x = column.left(); x <= column.right(); ++x) {
            const QColor c = At(AImage, x, y);
            if (qGray(c.rgb()) < 200) {
                rows.emplace_back(y, c);
                // One entry per row, with the colour of its leftmost dark pixel. A line two rows
                // thick would give two entries and fail the count in the caller.
                break;
            }
        }
    }
    return rows;
}

TEST(HistoryChart, LimitLinesAtTheirDailyShare) {
    struct TCase {
        const char* Name;
        TQuotaSettings Quota;
        QDate Last;
        qint64 ScaleTop;
        std::vector<std::pair<double, QColor>> Lines;  // fraction of the scale; colour if fixed
        QStringList Labels;
    };
    // Left invalid on purpose: isValid() is what tells the check below that the row asks for no
    // fixed colour.
    const QColor any;  // the recent line's colour is only not background
    // A limit's line stands at its share per day: 3072 MB over 3 days is 1 GB, or 0.5 of 2 GB. A
    // monthly limit is divided by the days of the last day's month, so 28 * 1536 MB gives 1.5 GB a
    // day, or 0.75, at the end of February, although the days shown begin in January. The share of
    // 6144 MB over 2 days is 3 GB, above the tallest bar of 2 GB, and becomes the top of the
    // scale.
    const TCase cases[] = {
        {.Name = "recent 3 GB over 3 days",
         .Quota = Quota(3072, 3, 0),
         .Last = {2026, 12, 14},
         .ScaleTop = 2 * GB,
         .Lines = {{0.5, any}},
         .Labels = {QStringLiteral("直近上限/日")}},
        {.Name = "LTE over December's 31 days",
         .Quota = Quota(0, 3, 31 * 512),
         .Last = {2026, 12, 14},
         .ScaleTop = 2 * GB,
         .Lines = {{0.25, LteColor}},
         .Labels = {QStringLiteral("LTE上限/日")}},
        {.Name = "LTE over February's 28 days",
         .Quota = Quota(0, 3, 28 * 1536),
         .Last = {2027, 2, 28},
         .ScaleTop = 2 * GB,
         .Lines = {{0.75, LteColor}},
         .Labels = {QStringLiteral("LTE上限/日")}},
        {.Name = "a limit above the bars raises the scale",
         .Quota = Quota(6144, 2, 0),
         .Last = {2026, 12, 14},
         .ScaleTop = 3 * GB,
         .Lines = {{1.0, any}},
         .Labels = {QStringLiteral("直近上限/日")}},
        {.Name = "both",
         .Quota = Quota(3072, 3, 31 * 512),
         .Last = {2026, 12, 14},
         .ScaleTop = 2 * GB,
         .Lines = {{0.25, LteColor}, {0.5, any}},
         .Labels = {QStringLiteral("直近上限/日"), QStringLiteral("LTE上限/日")}},
        {.Name = "the month's WiMAX 2+ and LTE over December's 31 days",
         .Quota =
             [] {
                 TQuotaSettings q = Quota(0, 3, 0);
                 // Quota has no parameter for this limit, so it is set here. 31 * 1536 MB over 31
                 // days is 1.5 GB a day, 0.75 of the scale.
                 q.MonthMB = 31 * 1536;
                 return q;
             }(),
         .Last = {2026, 12, 14},
         .ScaleTop = 2 * GB,
         .Lines = {{0.75, any}},
         .Labels = {QStringLiteral("月上限/日")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QList<THistoryDay> days = Month(c.Last);
        const QImage image = Render(days, c.Quota);
        const THistoryChartLayout layout = HistoryChartLayout(image.rect(), QFont(), days, c.Quota);
        EXPECT_EQ(layout.ScaleTop, c.ScaleTop);
        const auto rows = LineRows(image, layout);
        // Stops the case when the counts differ, since the loop below indexes both lists with the
        // same number.
        ASSERT_EQ(rows.size(), c.Lines.size());
        // Bottom up, as the lines are listed.
        for (size_t i = 0; i < rows.size(); ++i) {
            // LineRows goes from the top of the plot down, while the expected lines are listed
            // from the lowest up, hence the reversed index.
            const auto& [row, colour] = rows[rows.size() - 1 - i];
            EXPECT_NEAR(row, RowOf(layout.Plot, c.Lines[i].first), 1);
            if (c.Lines[i].second.isValid()) {
                EXPECT_EQ(colour, c.Lines[i].second);
            } else {
                EXPECT_FALSE(BarColours.contains(colour));
            }
        }
        // Joined without a separator, so a label drawn in several pieces is found as one string.
        const QString texts = Texts(days, c.Quota).join(QString());
        for (const QString& label : {QStringLiteral("直近上限/日"), QStringLiteral("LTE上限/日"),
                                     QStringLiteral("月上限/日")}) {
            // Checked in both directions: each limit that is set has its label, and one that is
            // not set has none.
            EXPECT_EQ(texts.contains(label), c.Labels.contains(label)) << label.toStdString();
        }
    }
}

TEST(HistoryChart, ScaleRoundsUpToAReadableStep) {
    struct TCase {
        qint64 Tallest;
        qint64 Top;
        QString TopText;
    };
    // The top is the next whole step at or above the tallest day. One byte over 2 GB already needs
    // 3 GB, and 3400 MB, about 3.3 GB, needs 4 GB. Below 1 GB the steps are in MB, 380 going to
    // 400, but 1010 MB goes to 1 GB, as 1024 MB comes next after 1000. The smallest top is 1 MB.
    const TCase cases[] = {
        {2 * GB, 2 * GB, QStringLiteral("2 GB")},
        {2 * GB + 1, 3 * GB, QStringLiteral("3 GB")},
        {3400 * MB, 4 * GB, QStringLiteral("4 GB")},
        {380 * MB, 400 * MB, QStringLiteral("400 MB")},
        {900 * MB, 1000 * MB, QStringLiteral("1000 MB")},
        {1010 * MB, GB, QStringLiteral("1 GB")},
        {1100 * MB, 2 * GB, QStringLiteral("2 GB")},
        {3 * MB, 3 * MB, QStringLiteral("3 MB")},
        {1, MB, QStringLiteral("1 MB")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.TopText.toStdString());
        QList<THistoryDay> days = Month();
        days[Today].Bytes = {c.Tallest, 0, 0, 0, 0, 0};
        // This day's 1 GB would be taller than the tested value in the smaller cases and would set
        // the scale instead.
        days[HalfDay].Bytes = {};
        for (THistoryDay& d : days) {
            // Brings the ordinary days of 256 MB down to the tested value where that is smaller,
            // as in the 3 MB case. The tiny day's 1 KB of LTE is not touched; it needs no more
            // than the 1 MB top.
            d.Bytes.W2Down = std::min(d.Bytes.W2Down, c.Tallest);
        }
        const THistoryChartLayout layout =
            HistoryChartLayout(QRect(QPoint(0, 0), WindowSize), QFont(), days, {});
        EXPECT_EQ(layout.ScaleTop, c.Top);
        const QStringList texts = Texts(days, {});
        EXPECT_TRUE(texts.contains(c.TopText)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("0")));
    }
}

// Every label whole inside the chart and clear of every other and of the evenings' bands,
// whatever the size and limits, and the bars keep at least half the height.
TEST(HistoryChart, LabelsNeitherOverlapNorGetCut) {
    const QList<THistoryDay> month = Month();
    // The last four days, today included, which makes the columns much wider than those of a full
    // month.
    const QList<THistoryDay> shortHistory = month.mid(27);
    // The third pair gives both limits the same share, 7168 MB over 31 days in December, so their
    // lines fall together and the labels compete for one place. The last pair sets the largest
    // recent limit against 1 MB a month, which drives the two lines to opposite ends of the scale.
    const TQuotaSettings quotas[] = {
        {}, Quota(10240, 3, 7168), Quota(7168, 31, 7168), Quota(QuotaMBMax, 1, 1)};
    // The usual size, twice that size, a narrow one and a very low one, where room for labels is
    // scarcest.
    const QSize sizes[] = {WindowSize, {922, 190}, {300, 60}, {461, 40}};
    // In both languages: the English legends and limits are longer.
    for (const bool english : {false, true}) {
        // Lives for one pass of the loop, so every layout inside it is made with the words of the
        // language chosen here.
        const TEnglishWords words(english);
        for (const QList<THistoryDay>& days : {month, shortHistory, QList<THistoryDay>()}) {
            for (const TQuotaSettings& quota : quotas) {
                for (const QSize size : sizes) {
                    SCOPED_TRACE(QStringLiteral("%6: %1 days, %2x%3, limits %4/%5")
                                     .arg(days.size())
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(quota.RecentMB)
                                     .arg(quota.MonthLteMB)
                                     .arg(english ? "English" : "Japanese")
                                     .toStdString());
                    const QRect rect(QPoint(0, 0), size);
                    // Today's evening and tomorrow's, an unknown one and a span over two days, with
                    // their legends, where a limit is set.
                    THistoryMarks marks;
                    if (!days.isEmpty() && quota.RecentMB != 0) {
                        const QDate today = days.last().Day;
                        // Tomorrow has no entry in the days and needs a column of its own on the
                        // right, where it takes room from the labels.
                        marks.Limited = {today, today.addDays(1)};
                        marks.Unknown = {today.addDays(-1)};
                        marks.Spans = {{QDateTime(today.addDays(-2), QTime(23, 0)),
                                        QDateTime(today.addDays(-1), QTime(7, 0)),
                                        {GB, 0, 0, 0, 0, 0}}};
                    }
                    const QList<QDate>& evenings = marks.Limited;
                    const THistoryChartLayout layout =
                        HistoryChartLayout(rect, QFont(), days, quota, marks);
                    // Doubled instead of halving the size, so no odd height is lost to integer
                    // division.
                    EXPECT_GE(layout.Plot.height() * 2, size.height());
                    const auto& labels = layout.Labels;
                    // Holds for an empty history too, where the notice that there is none yet is
                    // the label.
                    ASSERT_FALSE(labels.isEmpty());
                    for (int i = 0; i < labels.size(); ++i) {
                        EXPECT_TRUE(rect.contains(labels[i].Box)) << labels[i].Text.toStdString();
                        // Starting after i compares each pair once and never a label with itself.
                        for (int j = i + 1; j < labels.size(); ++j) {
                            EXPECT_FALSE(labels[i].Box.intersects(labels[j].Box))
                                << labels[i].Text.toStdString() << " / "
                                << labels[j].Text.toStdString();
                        }
                        for (const QRect& band : layout.Evenings + layout.UnknownEvenings) {
                            EXPECT_FALSE(band.intersects(labels[i].Box))
                                << labels[i].Text.toStdString();
                        }
                    }
                    // Together with the next two checks this shows that no mark is dropped to make
                    // room, however small the chart. With an empty history, all three counts are
                    // zero.
                    EXPECT_EQ(layout.Evenings.size(), evenings.size());
                    EXPECT_EQ(layout.UnknownEvenings.size(), marks.Unknown.size());
                    EXPECT_EQ(layout.Spans.size(), marks.Spans.size());
                    for (const QRect& band : layout.Evenings) {
                        EXPECT_TRUE(rect.contains(band));
                        EXPECT_LT(band.bottom(), layout.Plot.top()) << "on the bars";
                    }
                }
            }
        }
    }
}

TEST(HistoryChart, DayLabels) {
    // Every 7th day back from today, and the month's start with its month.
    const QStringList texts = Texts(Month(), {});
    // Back from 12/14 in steps of seven come 12/7, 11/30, 11/23 and 11/16. The start of the month,
    // 12/1, has its own label and stands right beside 11/30, so that one gives way.
    for (const char* day : {"14", "7", "12/1", "23", "16"}) {
        EXPECT_TRUE(texts.contains(QLatin1String(day)))
            << day << " in " << texts.join(u'|').toStdString();
    }
    EXPECT_FALSE(texts.contains(QStringLiteral("30"))) << "too close to 12/1";
    // The first of the month is written with its month, never as a bare day number.
    EXPECT_FALSE(texts.contains(QStringLiteral("1")));
}

TEST(HistoryChart, WithoutTrafficOnlyAxesAndAText) {
    QList<THistoryDay> zeros = Month();
    for (THistoryDay& d : zeros) {
        d.Bytes = {};
    }
    // An empty list and a month of zeros must look alike: what counts is whether there is traffic,
    // not whether there are days.
    for (const QList<THistoryDay>& days : {QList<THistoryDay>(), zeros}) {
        for (const QSize size : {WindowSize, QSize(922, 190)}) {
            SCOPED_TRACE(QStringLiteral("%1 days, %2 wide")
                             .arg(days.size())
                             .arg(size.width())
                             .toStdString());
            const TQuotaSettings quota = Quota(10240, 3, 7168);
            // Comparing the whole joined text proves that the scale, the days and the limits are
            // left out as well, although limits are set.
            EXPECT_EQ(Texts(days, quota, size).join(QString()),
                      QStringLiteral("履歴はまだありません"));
            const QImage image = Render(days, quota, size);
            const THistoryChartLayout layout =
                HistoryChartLayout(image.rect(), QFont(), days, quota);
            const QRect plot = layout.Plot;
            ASSERT_TRUE(image.rect().contains(plot));
            ASSERT_EQ(layout.Labels.size(), 1);
            // Centred in the whole image and not in the plot; the five pixels allow for rounding
            // and the width of the text.
            EXPECT_NEAR(layout.Labels[0].Box.center().x(), image.width() / 2, 5);
            // The axes lie just outside the plot, one pixel to its left and one below it, so they
            // take nothing from the bars.
            EXPECT_NE(At(image, plot.left() - 1, plot.center().y()), White) << "y axis";
            EXPECT_NE(At(image, plot.center().x(), plot.bottom() + 1), White) << "x axis";
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = At(image, x, y);
                    // No bar anywhere, and nothing left unpainted in this form of the chart
                    // either.
                    ASSERT_FALSE(BarColours.contains(c) || c == QColor(Qt::magenta))
                        << x << "," << y << " " << c.name().toStdString();
                }
            }
        }
    }
}

TEST(HistoryChart, WidgetPaintsTheDaysAndNamesABarsDay) {
    THistoryChart chart;
    EXPECT_EQ(chart.objectName(), TrafficFormControls::HistoryChart);
    chart.resize(WindowSize);
    const QList<THistoryDay> days = Month();
    chart.SetDays(days, Quota(10240, 3, 7168));
    chart.show();
    // Uses the widget's own rectangle and font, because the columns found here are used both to
    // read its picture and to aim the mouse.
    const THistoryChartLayout layout =
        HistoryChartLayout(chart.rect(), chart.font(), days, Quota(10240, 3, 7168));
    const QImage image = chart.grab().toImage();
    // The lowest row of today's bar, which belongs to WiMAX2+, the first part of the stack.
    const QPoint bar(layout.Columns[Today].center().x(), layout.Plot.bottom());
    EXPECT_EQ(At(image, bar.x(), bar.y()), Wimax2Color);

    // sendEvent delivers the event at once, so the tool tip's text can be read directly afterwards
    // without waiting for a hover.
    QHelpEvent overBar(QEvent::ToolTip, bar, chart.mapToGlobal(bar));
    QApplication::sendEvent(&chart, &overBar);
    // The tool tip gives received and sent together for each network, 768 + 256 MB as 1.0 GB, and
    // then the day's total.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2026/12/14\nWiMAX2+ 1.0 GB\nLTE 512 MB\n"
                                               "WiMAX 512 MB\n合計 2.0 GB"));
    // Two pixels from the left edge, over the scale, where no day's column lies; the tip of the
    // bar must go away there.
    const QPoint scale(2, layout.Plot.center().y());
    QHelpEvent overScale(QEvent::ToolTip, scale, chart.mapToGlobal(scale));
    QApplication::sendEvent(&chart, &overScale);
    // Qt may close a tool tip with a short delay, so its state is polled instead of checked once.
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
}

}  // namespace

TEST(HistoryChart, TheLimitedEveningsAreThoseTheDaysBeforeThemFill) {
    // 10 GB in three days is the limit: reached before 12/13, 12/15, 12/16 and 12/17.
    TDailyTotals totals;
    // Each evening looks at the three days before it. For 12/13 that is 4 + 4 + 2 = 10 GB, just
    // reaching the limit; for 12/14 it is 4 + 2 + 0 = 6 GB and it stays free. Then 12/15 has 2 + 0
    // + 9 = 11 GB, 12/16 has 0 + 9 + 1 = 10 GB and 12/17 has 9 + 1 + 0.5 = 10.5 GB.
    const std::pair<int, qint64> days[] = {{10, 4 * GB}, {11, 4 * GB}, {12, 2 * GB},
                                           {14, 9 * GB}, {15, GB},     {16, GB / 2}};
    for (const auto& [day, bytes] : days) {
        totals.Add(QDate(2026, 12, day), {bytes, 0, 0, 0, 0, 0});
    }
    // No-limit mode fills nothing; a day the program did not see marks no evening it may decide.
    totals.Add(QDate(2026, 12, 13), {0, 0, 0, 0, 50 * GB, 0});
    // These 10 GB belong somewhere between 12/17 and 12/19. The evenings of 12/18 and 12/19 look
    // back on only part of that time, so they may or may not be over the limit and are not marked.
    // For 12/20 the three days before it hold the whole span, so the 10 GB count in full.
    totals.AddSpan({QDateTime(QDate(2026, 12, 17), QTime(20, 0)),
                    QDateTime(QDate(2026, 12, 19), QTime(8, 0)),
                    {0, 0, 10 * GB, 0, 0, 0}});
    const auto dates = [](std::initializer_list<int> ADays) {
        QList<QDate> list;
        for (const int day : ADays) {
            list << QDate(2026, 12, day);
        }
        return list;
    };
    TQuotaSettings noEvening = Quota(10240, 3, 0);
    // Unset times mean that there is no limited evening, although the recent limit itself stays at
    // 10 GB.
    noEvening.EveningFrom = noEvening.EveningTo = QTime();
    struct TCase {
        const char* Name;
        TQuotaSettings Quota;
        int From, To;
        QList<QDate> Marked;
    };
    // The range runs from From to the day after To, since the next evening is already decided by
    // the days up to To: with To = 15, 12/16 is marked. In the one-day case only 12/14 reaches 9
    // GB, which marks 12/15 alone.
    const TCase cases[] = {
        {.Name = "the month to today, and tomorrow",
         .Quota = Quota(10240, 3, 0),
         .From = 12,
         .To = 16,
         .Marked = dates({13, 15, 16, 17})},
        {.Name = "not the evenings the history cannot tell",
         .Quota = Quota(10240, 3, 0),
         .From = 17,
         .To = 20,
         .Marked = dates({17, 20})},
        {.Name = "the next evening of an earlier last day",
         .Quota = Quota(10240, 3, 0),
         .From = 14,
         .To = 15,
         .Marked = dates({15, 16})},
        {.Name = "one day before",
         .Quota = Quota(9 * 1024, 1, 0),
         .From = 12,
         .To = 16,
         .Marked = dates({15})},
        {.Name = "no recent limit", .Quota = Quota(0, 3, 7168), .From = 12, .To = 16, .Marked = {}},
        {.Name = "no evening", .Quota = noEvening, .From = 12, .To = 16, .Marked = {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LimitedEvenings(totals, c.Quota, QDate(2026, 12, c.From), QDate(2026, 12, c.To)),
                  c.Marked)
            << c.Name;
    }
}

TEST(HistoryChart, ALimitedEveningHasABandOverItsDayAndTomorrowsAColumnOfItsOwn) {
    const QList<THistoryDay> days = Month();
    const TQuotaSettings quota = Quota(10240, 3, 0);
    const QDate marked = days[HalfDay].Day;
    const QDate tomorrow = days.last().Day.addDays(1);
    const QRect rect(QPoint(0, 0), WindowSize);
    const THistoryChartLayout plain =
        HistoryChartLayout(rect, QFont(), days, quota, {.Limited = {marked}});
    ASSERT_EQ(plain.Evenings.size(), 1);
    const QRect& column = plain.Columns[HalfDay];
    // The band may be narrower than the day's column but must not reach into a neighbour's, or it
    // would seem to mark another evening.
    EXPECT_GE(plain.Evenings[0].left(), column.left());
    EXPECT_LE(plain.Evenings[0].right(), column.right());
    EXPECT_TRUE(std::any_of(plain.Labels.cbegin(), plain.Labels.cend(),
                            [](const auto& l) { return l.Text == "■速度制限の夜"; }));
    EXPECT_EQ(plain.Columns[Today].right(), plain.Plot.right())
        << "no room taken for tomorrow while it is not marked";

    const THistoryChartLayout withTomorrow =
        HistoryChartLayout(rect, QFont(), days, quota, {.Limited = {marked, tomorrow}});
    ASSERT_EQ(withTomorrow.Evenings.size(), 2);
    // Tomorrow's band lies right of today's column yet inside the plot, so the plot gives up width
    // for one more column. Columns from a layout without tomorrow therefore do not fit one with
    // it.
    EXPECT_GT(withTomorrow.Evenings[1].left(), withTomorrow.Columns[Today].right());
    EXPECT_LE(withTomorrow.Evenings[1].right(), withTomorrow.Plot.right());

    // Drawn apart from the background and the bars.
    const QPoint centre = plain.Evenings[0].center();
    // Drawn without marks, the same spot is plain background, so the colour found there below can
    // only come from the band.
    const QColor band = At(Render(days, quota), centre.x(), centre.y());
    EXPECT_EQ(band, White);
    QImage image(WindowSize, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawHistoryChart(painter, image.rect(), days, quota, {.Limited = {marked}});
    // Ends the drawing before the pixels are read, as for the images drawn in the tests below.
    painter.end();
    const QColor drawn = At(image, centre.x(), centre.y());
    EXPECT_NE(drawn, White);
    EXPECT_FALSE(BarColours.contains(drawn));
}

// An unknown evening has a band of its own, outlined where a limited one is filled; the legends
// stand at the foot of the column right of the plot, well below today's and tomorrow's bands.
TEST(HistoryChart, AnUnknownEveningHasAnOutlinedBandAndTheLegendsStandApart) {
    const QList<THistoryDay> days = Month();
    const TQuotaSettings quota = Quota(10240, 3, 0);
    const QDate today = days.last().Day;
    // The unknown evening lies well away from the two limited ones, so its band can be measured
    // and read without touching theirs.
    const THistoryMarks marks{.Limited = {today, today.addDays(1)}, .Unknown = {days[HalfDay].Day}};
    const QRect rect(QPoint(0, 0), WindowSize);
    const THistoryChartLayout layout = HistoryChartLayout(rect, QFont(), days, quota, marks);
    ASSERT_EQ(layout.UnknownEvenings.size(), 1);
    ASSERT_EQ(layout.Evenings.size(), 2);
    const QRect& unknown = layout.UnknownEvenings[0];
    EXPECT_GE(unknown.left(), layout.Columns[HalfDay].left());
    EXPECT_LE(unknown.right(), layout.Columns[HalfDay].right());
    // Both kinds of band share one row above the plot, so they read as one series of evenings.
    EXPECT_EQ(unknown.top(), layout.Evenings[0].top());

    QImage image(WindowSize, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawHistoryChart(painter, image.rect(), days, quota, marks);
    painter.end();
    const QColor edge = At(image, unknown.left(), unknown.top());
    EXPECT_NE(edge, White);
    // The outline has the colour that fills a limited evening, which leaves the missing fill as
    // the only difference.
    EXPECT_EQ(edge, At(image, layout.Evenings[0].center().x(), layout.Evenings[0].center().y()));
    // A band two pixels wide or high is all outline and has no inside to look at.
    if (unknown.width() > 2 && unknown.height() > 2) {
        EXPECT_EQ(At(image, unknown.center().x(), unknown.center().y()), White) << "filled";
    }

    QStringList legends;
    for (const THistoryChartLabel& label : layout.Labels) {
        if (label.Text.startsWith(u'■') || label.Text.startsWith(u'□')) {
            legends << label.Text;
            for (const QRect& band : layout.Evenings) {
                // Asks for more than one label's height between the bottom of a band and the
                // legend, so the legend's own square cannot be taken for another evening.
                EXPECT_GT(label.Box.top(), band.bottom() + label.Box.height())
                    << label.Text.toStdString() << " beside a band";
            }
        }
    }
    // Fixes the order of the list too: the unknown evening's legend comes before the limited
    // one's.
    EXPECT_EQ(legends, (QStringList{"□不明な夜", "■速度制限の夜"}));
}

// Traffic the history holds only across days is one hatched box over the bars of the days it
// covers, up to its bytes on the scale, behind the booked bars; a span that began before the
// first day shown starts at it, one of no day shown is not drawn. The tool tip of a day it
// covers names it.
TEST(HistoryChart, ASpanIsOneBoxOverTheDaysItCovers) {
    const QList<THistoryDay> days = Month();
    const TQuotaSettings quota = Quota(10240, 3, 0);
    const auto at = [&](int AIndex, int AHour) {
        return QDateTime(days[AIndex].Day, QTime(AHour, 0));
    };
    // Index 24 is 12/8 and index 26 is 12/10, so the span touches three days and covers only 12/9
    // completely.
    const THistorySpan span{at(24, 22), at(26, 7), {3 * GB, 0, 0, 0, 0, 0}};
    const THistorySpan early{
        QDateTime(days[0].Day.addDays(-3), QTime(12, 0)), at(1, 6), {0, 0, 0, 0, 100 * MB, 0}};
    // Ends two days before the first day shown. Its 50 GB would flatten every bar if it were
    // counted in the scale.
    const THistorySpan unseen{QDateTime(days[0].Day.addDays(-5), QTime(12, 0)),
                              QDateTime(days[0].Day.addDays(-2), QTime(12, 0)),
                              {50 * GB, 0, 0, 0, 0, 0}};
    const QRect rect(QPoint(0, 0), WindowSize);
    const THistoryChartLayout layout =
        HistoryChartLayout(rect, QFont(), days, quota, {.Spans = {span, early, unseen}});
    ASSERT_EQ(layout.Spans.size(), 2);
    const QRect& box = layout.Spans[0];
    // The hours do not place the edges. A start at 22:00 still lies in the left half of its day's
    // column and an end at 7:00 in the right half of the last one, so the box covers each day it
    // touches, with a small margin at both ends.
    EXPECT_GT(box.left(), layout.Columns[24].left());
    EXPECT_LT(box.left(), layout.Columns[24].center().x());
    EXPECT_GT(box.right(), layout.Columns[26].center().x());
    EXPECT_LT(box.right(), layout.Columns[26].right());
    EXPECT_EQ(box.bottom(), layout.Plot.bottom());
    EXPECT_GE(layout.ScaleTop, 3 * GB) << "the scale reaches the span";
    EXPECT_LT(layout.ScaleTop, 50 * GB) << "a span of no day shown scales nothing";
    // Taken from the layout's scale and not a fixed number, because the limit's share, 10240 MB
    // over 3 days or about 3413 MB, is above the span's 3 GB and raises the scale as well.
    EXPECT_NEAR(box.top(), RowOf(layout.Plot, double(3 * GB) / layout.ScaleTop), 1);
    // The box of the span that began earlier is cut to the first column instead of reaching left
    // of the plot.
    EXPECT_GT(layout.Spans[1].left(), layout.Columns[0].left());
    EXPECT_LT(layout.Spans[1].right(), layout.Columns[1].right());
    EXPECT_TRUE(std::any_of(layout.Labels.cbegin(), layout.Labels.cend(),
                            [](const auto& l) { return l.Text == "■日をまたぐ通信"; }));

    QImage image(WindowSize, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawHistoryChart(painter, image.rect(), days, quota, {.Spans = {span}});
    painter.end();
    // Between two bars and above the bars: hatched, neither filled nor a bar's colour.
    const int gap = (layout.Columns[24].right() + layout.Columns[25].left()) / 2 + 1;
    // Collects the different colours in a pixel column between two days, where no bar covers the
    // box. Hatching must leave some white and add at least one other colour.
    QSet<QRgb> seen;
    // Leaves out the first and last row, so an outline alone cannot pass for hatching.
    for (int y = box.top() + 1; y < box.bottom(); ++y) {
        seen << image.pixel(gap, y);
    }
    EXPECT_TRUE(seen.contains(White.rgb())) << "filled";
    EXPECT_GE(seen.size(), 2) << "not drawn";
    for (const QRgb rgb : seen) {
        EXPECT_FALSE(BarColours.contains(QColor(rgb))) << "a bar";
    }
    // The booked bars stand in front of it.
    const QPoint bar(layout.Columns[25].center().x(), layout.Plot.bottom());
    // The 256 MB booked for 12/9 must stay readable inside the box, so the bar is painted over the
    // hatching.
    EXPECT_EQ(At(image, bar.x(), bar.y()), Wimax2Color);

    // The added line gives the span's whole time and all of its 3.0 GB, not a share for this day,
    // since the history does not know how the bytes divide.
    EXPECT_EQ(HistoryDayToolTip(days[25], {span}),
              HistoryDayToolTip(days[25]) +
                  QStringLiteral("\n日をまたぐ通信 12/8 22:00～12/10 7:00 3.0 GB"));
    // 12/11 comes after the span's end, so its tool tip stays the same as without any span.
    EXPECT_EQ(HistoryDayToolTip(days[27], {span}), HistoryDayToolTip(days[27]));
}
