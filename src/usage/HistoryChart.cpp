#include "usage/HistoryChart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "common/NetworkColors.h"
#include "usage/TrafficRules.h"

namespace {

constexpr qint64 BytesPerGB = 1024 * BytesPerMB;
constexpr qint64 MaxBytes = std::numeric_limits<qint64>::max();

constexpr QColor BackgroundColor{255, 255, 255};
constexpr QColor TextColor{0, 0, 0};
constexpr QColor AxisColor{128, 128, 128};
constexpr QColor GridColor{228, 228, 228};
// Apart from the three networks' colours, and light enough to show on their bars.
constexpr QColor RecentLimitColor{224, 96, 0};
constexpr QColor MonthLimitColor{0, 144, 160};
// Apart from the networks' colours and the limits'.
constexpr QColor EveningColor{176, 0, 176};
// Traffic of no single day: grey, hatched, behind the bars.
constexpr QColor SpanColor{112, 112, 112};

// The legend: each with a swatch of its mark's colour, a square filled or outlined as the mark.
// Text is the source of its translation.
struct TLegend {
    const char* Text;
    QColor Color;
};
const TLegend LimitedLegend{QT_TRANSLATE_NOOP("HistoryChart", "■速度制限の夜"), EveningColor};
const TLegend UnknownLegend{QT_TRANSLATE_NOOP("HistoryChart", "□不明な夜"), EveningColor};
const TLegend SpanLegend{QT_TRANSLATE_NOOP("HistoryChart", "■日をまたぐ通信"), SpanColor};

QString ChartWords(const char* ASource) {
    return QCoreApplication::translate("HistoryChart", ASource);
}

// A short history keeps a month's bar width, growing leftwards from today.
constexpr int MonthSlots = 31;
constexpr int Pad = 4;  // between a label and what it names
constexpr int MaxSteps = 8;
constexpr double MinPointSize = 6.0;

// The widget's font, smaller where the rectangle would not keep a few labelled steps: half a
// line above the plot, a line and a bit below it, three in it.
QFont LabelFont(const QFont& AFont, int AHeight) {
    QFont font = AFont;
    while (QFontMetrics(font).height() * 9 > AHeight * 2) {
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() - 0.5 < MinPointSize) {
                break;
            }
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else {
            if (font.pixelSize() <= 8) {
                break;
            }
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    return font;
}

// AMB megabytes over ADays days, in bytes, never past the 64-bit limit.
qint64 DailyShare(qint64 AMB, int ADays) {
    const long double bytes =
        static_cast<long double>(std::max<qint64>(AMB, 0)) * BytesPerMB / std::max(ADays, 1);
    return bytes >= static_cast<long double>(MaxBytes) ? MaxBytes : std::llround(bytes);
}

// The bytes of the three networks, received and sent together, in stacking order.
std::array<qint64, 3> NetworkBytes(const TTrafficCounters& ABytes) {
    const TTrafficTable table = TrafficTable(ABytes);
    return {std::max<qint64>(table[0][2], 0), std::max<qint64>(table[1][2], 0),
            std::max<qint64>(table[2][2], 0)};
}

qint64 BarBytes(const THistoryDay& ADay) {
    const std::array<qint64, 3> b = NetworkBytes(ADay.Bytes);
    return ClampedSum({b[0], b[1], b[2]});
}

// The readable steps: 1, 2 and 5 MB times a power of ten up to 500 MB, then the same in GB.
QList<qint64> ScaleSteps() {
    QList<qint64> steps;
    for (const qint64 unit : {BytesPerMB, BytesPerGB}) {
        for (qint64 decade = 1; decade <= (unit == BytesPerMB ? 100 : 1'000'000'000);
             decade *= 10) {
            for (const int m : {1, 2, 5}) {
                steps << m * decade * unit;
            }
        }
    }
    return steps;
}

struct TScale {
    qint64 Step = 0;
    int Steps = 1;
};

// The smallest readable step that reaches AMax in at most AMaxSteps steps; past 1000 MB the
// steps are whole GB, as "3500 MB" reads worse than "4 GB".
TScale FitScale(qint64 AMax, int AMaxSteps) {
    static const QList<qint64> steps = ScaleSteps();
    for (const qint64 step : steps) {
        const qint64 count = AMax / step + (AMax % step != 0 ? 1 : 0);
        qint64 top = 0;
        if (count <= AMaxSteps && !qMulOverflow(count, step, &top) &&
            (step >= BytesPerGB || top <= 1000 * BytesPerMB)) {
            return {step, static_cast<int>(std::max<qint64>(count, 1))};
        }
    }
    return {AMax, 1};  // beyond any step: the largest value as the only one
}

QString ScaleText(qint64 AValue, qint64 AStep) {
    if (AValue == 0) {
        return QStringLiteral("0");
    }
    if (AStep >= BytesPerGB) {
        return QStringLiteral("%1 GB").arg(std::llround(static_cast<double>(AValue) / BytesPerGB));
    }
    return QStringLiteral("%1 MB").arg(AValue / BytesPerMB);
}

QRect TextBox(const QFontMetrics& AMetrics, const QString& AText) {
    return QRect(0, 0, AMetrics.horizontalAdvance(AText), AMetrics.height());
}

// The row of the top of a bar of AValue bytes; the zero line is the row below the plot.
int ValueRow(const THistoryChartLayout& ALayout, qint64 AValue) {
    const long double part = static_cast<long double>(AValue) / ALayout.ScaleTop;
    return ALayout.Plot.bottom() + 1 - static_cast<int>(std::lround(part * ALayout.Plot.height()));
}

// The bar inside its column, keeping a gap to the next.
QRect BarRect(const QRect& AColumn) {
    const int gap = std::max(1, static_cast<int>(std::lround(AColumn.width() * 0.3)));
    if (AColumn.width() - gap < 1) {
        return AColumn;
    }
    return AColumn.adjusted(gap / 2, 0, -(gap - gap / 2), 0);
}

void AddDayLabels(THistoryChartLayout& ALayout, const QList<THistoryDay>& ADays) {
    const QFontMetrics metrics(ALayout.Font);
    // Month starts carry the month, so they go first; then today and every 7th day before it.
    QList<int> order;
    for (int i = 0; i < ADays.size(); ++i) {
        if (ADays[i].Day.day() == 1) {
            order << i;
        }
    }
    for (int i = static_cast<int>(ADays.size()) - 1; i >= 0; i -= 7) {
        if (!order.contains(i)) {
            order << i;
        }
    }
    QList<QRect> taken;
    for (const int i : order) {
        const QDate day = ADays[i].Day;
        if (!day.isValid()) {
            continue;
        }
        const QString text =
            day.day() == 1 ? QStringLiteral("%1/1").arg(day.month()) : QString::number(day.day());
        QRect box = TextBox(metrics, text);
        if (box.width() > ALayout.Plot.width()) {
            continue;
        }
        box.moveCenter(QPoint(ALayout.Columns[i].center().x(), 0));
        box.moveTop(ALayout.Plot.bottom() + 3);
        if (box.left() < ALayout.Plot.left()) {
            box.moveLeft(ALayout.Plot.left());
        }
        if (box.right() > ALayout.Plot.right()) {
            box.moveRight(ALayout.Plot.right());
        }
        // A line's height apart, so that "30 12/1" does not read as one label.
        const QRect spaced = box.adjusted(-metrics.height(), 0, metrics.height(), 0);
        if (std::any_of(taken.cbegin(), taken.cend(),
                        [&](const QRect& r) { return r.intersects(spaced); })) {
            continue;
        }
        taken << box;
        ALayout.Labels << THistoryChartLabel{box, text, TextColor};
    }
}

// A label right of the plot, level with the row it names.
struct TSideLabel {
    int Row;
    QString Text;
    QColor Color;
};

// Each side label right of the plot, level with its row where the others leave room.
void AddSideLabels(THistoryChartLayout& ALayout, const QRect& ARect,
                   const QList<TSideLabel>& ASide) {
    const QFontMetrics metrics(ALayout.Font);
    QList<THistoryChartLabel> labels;
    for (const TSideLabel& side : ASide) {
        QRect box = TextBox(metrics, side.Text);
        box.moveCenter(QPoint(0, side.Row));
        box.moveLeft(ALayout.Plot.right() + 1 + Pad);
        labels << THistoryChartLabel{box, side.Text, side.Color};
    }
    std::sort(labels.begin(), labels.end(),
              [](const auto& a, const auto& b) { return a.Box.center().y() < b.Box.center().y(); });
    // Lines too close for their labels: each moves half the overlap away from the other.
    for (int i = 1; i < labels.size(); ++i) {
        QRect& above = labels[i - 1].Box;
        QRect& below = labels[i].Box;
        const int overlap = above.bottom() + 1 - below.top();
        if (overlap > 0) {
            above.translate(0, -(overlap / 2));
            below.translate(0, overlap - overlap / 2);
        }
    }
    // Then all inside the rectangle, and none on another after that.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < labels.size(); ++i) {
            QRect& box = labels[i].Box;
            if (box.top() < ARect.top()) {
                box.moveTop(ARect.top());
            }
            if (i > 0 && box.top() <= labels[i - 1].Box.bottom()) {
                box.moveTop(labels[i - 1].Box.bottom() + 1);
            }
        }
        for (int i = static_cast<int>(labels.size()) - 1; i >= 0; --i) {
            QRect& box = labels[i].Box;
            if (box.bottom() > ARect.bottom()) {
                box.moveBottom(ARect.bottom());
            }
            if (i + 1 < labels.size() && box.bottom() >= labels[i + 1].Box.top()) {
                box.moveBottom(labels[i + 1].Box.top() - 1);
            }
        }
    }
    QList<QRect> taken;
    for (const THistoryChartLabel& label : labels) {
        const bool fits = ARect.contains(label.Box) &&
                          std::none_of(taken.cbegin(), taken.cend(),
                                       [&](const QRect& r) { return r.intersects(label.Box); });
        if (fits) {  // a rectangle too low for all of them drops the last
            taken << label.Box;
            ALayout.Labels << label;
        }
    }
}

// A limit's daily share, drawn as a dashed line with its label.
struct TLimit {
    qint64 Bytes;
    QColor Color;
    QString Text;
};

// The limits that are set, each as its share of one day; the month's limits spread over the
// days of today's month. WiMAX is stacked on top, so the bars below each line are what it
// counts.
QList<TLimit> DailyLimits(const QList<THistoryDay>& ADays, const TQuotaSettings& AQuota) {
    QList<TLimit> limits;
    if (AQuota.RecentMB > 0) {
        limits << TLimit{DailyShare(AQuota.RecentMB, AQuota.RecentDays), RecentLimitColor,
                         QCoreApplication::translate("HistoryChart", "直近上限/日")};
    }
    const QDate last = ADays.last().Day;
    const int monthDays = last.isValid() ? last.daysInMonth() : 31;
    if (AQuota.MonthLteMB > 0) {
        limits << TLimit{DailyShare(AQuota.MonthLteMB, monthDays), LteColor,
                         QCoreApplication::translate("HistoryChart", "LTE上限/日")};
    }
    if (AQuota.MonthMB > 0) {
        limits << TLimit{DailyShare(AQuota.MonthMB, monthDays), MonthLimitColor,
                         QCoreApplication::translate("HistoryChart", "月上限/日")};
    }
    return limits;
}

// Nothing to draw bars of: only the note across the plot.
void SetNoHistory(THistoryChartLayout& ALayout, const QRect& ARect, QRect APlot) {
    const QFontMetrics metrics(ALayout.Font);
    APlot.setLeft(ARect.left() + Pad);
    APlot.setRight(ARect.right() - Pad);
    ALayout.Plot = APlot;
    const QString text =
        metrics.elidedText(QCoreApplication::translate("HistoryChart", "履歴はまだありません"),
                           Qt::ElideRight, std::max(APlot.width(), 0));
    QRect box = TextBox(metrics, text);
    box.moveCenter(APlot.center());
    ALayout.Labels << THistoryChartLabel{box, text, TextColor};
}

// The scale that reaches AHighest bytes, its labelled rows and the plot's sides: the scale's
// labels take the column left of it, ASideTexts (limits, evenings) the column right of it.
void AddScale(THistoryChartLayout& ALayout, const QRect& ARect, QRect APlot, qint64 AHighest,
              const QStringList& ASideTexts) {
    const QFontMetrics metrics(ALayout.Font);
    // Labelled rows at least a line and a quarter apart.
    const int maxSteps = std::clamp(APlot.height() * 4 / (metrics.height() * 5), 1, MaxSteps);
    const TScale scale = FitScale(AHighest, maxSteps);
    ALayout.ScaleTop = scale.Step * scale.Steps;

    QList<QString> scaleTexts;
    int scaleWidth = 0;
    for (int k = 0; k <= scale.Steps; ++k) {
        scaleTexts << ScaleText(scale.Step * k, scale.Step);
        scaleWidth = std::max(scaleWidth, metrics.horizontalAdvance(scaleTexts.last()));
    }
    int sideWidth = 0;
    for (const QString& text : ASideTexts) {
        sideWidth = std::max(sideWidth, metrics.horizontalAdvance(text));
    }
    APlot.setLeft(ARect.left() + scaleWidth + Pad + 1);
    APlot.setRight(ASideTexts.isEmpty() ? ARect.right() - 1 : ARect.right() - sideWidth - Pad - 1);
    ALayout.Plot = APlot;

    for (int k = 0; k <= scale.Steps; ++k) {
        const int row = ValueRow(ALayout, scale.Step * k);
        ALayout.GridRows << row;
        QRect box = TextBox(metrics, scaleTexts[k]);
        box.moveCenter(QPoint(0, row));
        box.moveRight(APlot.left() - 1 - Pad);
        ALayout.Labels << THistoryChartLabel{box, scaleTexts[k], TextColor};
    }
}

// A column per day, today's at the right end of a month's width at least, or left of
// tomorrow's when varTomorrow is given to take its place.
void AddColumns(THistoryChartLayout& ALayout, const QList<THistoryDay>& ADays, QRect* varTomorrow) {
    const QRect& plot = ALayout.Plot;
    const int days = static_cast<int>(ADays.size()) + (varTomorrow != nullptr ? 1 : 0);
    const int slots = std::max(days, MonthSlots);
    const double slotWidth = static_cast<double>(plot.width()) / slots;
    const auto column = [&](int ASlot) {
        const int left = plot.left() + static_cast<int>(std::lround(ASlot * slotWidth));
        const int right = plot.left() + static_cast<int>(std::lround((ASlot + 1) * slotWidth)) - 1;
        return QRect(QPoint(left, plot.top()), QPoint(std::max(left, right), plot.bottom()));
    };
    for (int i = 0; i < ADays.size(); ++i) {
        ALayout.Columns << column(slots - days + i);
    }
    if (varTomorrow != nullptr) {
        *varTomorrow = column(slots - 1);
    }
}

// The bands sit in the half line above the plot, clear of the bars.
QRect EveningBand(const QRect& ARect, const QRect& APlot, const QRect& AColumn) {
    const QRect bar = BarRect(AColumn);
    const int top = ARect.top() + 1;
    return QRect(QPoint(bar.left(), top), QPoint(bar.right(), std::max(top + 1, APlot.top() - 2)));
}

void AddEvenings(THistoryChartLayout& ALayout, const QRect& ARect, const QList<THistoryDay>& ADays,
                 const THistoryMarks& AMarks, const QRect& ATomorrow) {
    const auto add = [&](const QDate& ADay, const QRect& AColumn) {
        if (AMarks.Limited.contains(ADay)) {
            ALayout.Evenings << EveningBand(ARect, ALayout.Plot, AColumn);
        } else if (AMarks.Unknown.contains(ADay)) {
            ALayout.UnknownEvenings << EveningBand(ARect, ALayout.Plot, AColumn);
        }
    };
    for (int i = 0; i < ADays.size(); ++i) {
        add(ADays[i].Day, ALayout.Columns[i]);
    }
    if (ATomorrow.isValid()) {
        add(ADays.last().Day.addDays(1), ATomorrow);
    }
}

qint64 SpanBytes(const THistorySpan& ASpan) {
    const std::array<qint64, 3> b = NetworkBytes(ASpan.Bytes);
    return ClampedSum({b[0], b[1], b[2]});
}

// The shown days a span touches, as first and last index; none when it touches none.
std::optional<std::pair<int, int>> SpanDays(const QList<THistoryDay>& ADays,
                                            const THistorySpan& ASpan) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < ADays.size(); ++i) {
        if (ADays[i].Day >= ASpan.Start.date() && ADays[i].Day <= ASpan.End.date()) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0) {
        return std::nullopt;
    }
    return std::pair{first, last};
}

// Each span as one box from the zero line up to its bytes, across the bars of the days it
// covers: what moved somewhere in them, never spread over them.
void AddSpans(THistoryChartLayout& ALayout, const QList<THistoryDay>& ADays,
              const QList<THistorySpan>& ASpans) {
    for (const THistorySpan& span : ASpans) {
        const auto days = SpanDays(ADays, span);
        const qint64 bytes = SpanBytes(span);
        if (!days || bytes <= 0) {
            continue;
        }
        const int top = std::min(ValueRow(ALayout, bytes), ALayout.Plot.bottom());
        ALayout.Spans << QRect(
            QPoint(BarRect(ALayout.Columns[days->first]).left(), top),
            QPoint(BarRect(ALayout.Columns[days->second]).right(), ALayout.Plot.bottom()));
    }
}

// The legends of the marks shown, lowest first.
QList<TLegend> Legends(const QList<THistoryDay>& ADays, const THistoryMarks& AMarks) {
    QList<TLegend> legends;
    if (!AMarks.Limited.isEmpty()) {
        legends << LimitedLegend;
    }
    if (!AMarks.Unknown.isEmpty()) {
        legends << UnknownLegend;
    }
    if (std::any_of(AMarks.Spans.cbegin(), AMarks.Spans.cend(), [&](const THistorySpan& ASpan) {
            return SpanDays(ADays, ASpan) && SpanBytes(ASpan) > 0;
        })) {
        legends << SpanLegend;
    }
    return legends;
}

}  // namespace

QList<QDate> LimitedEvenings(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                             const QDate& AFrom, const QDate& ATo) {
    QList<QDate> days;
    if (!AQuota.HasEvening()) {
        return days;
    }
    for (QDate day = AFrom; day <= ATo.addDays(1); day = day.addDays(1)) {
        // Only evenings the history knows to be limited: an unknown one has a mark of its own.
        if (EveningLimited(ATotals, AQuota, day) == true) {
            days << day;
        }
    }
    return days;
}

QList<QDate> UnknownEvenings(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                             const QDate& AFrom, const QDate& ATo) {
    QList<QDate> days;
    if (!AQuota.HasEvening() || AQuota.RecentMB <= 0) {
        return days;
    }
    // The days before the history began are not marked: it has nothing to say of them.
    const QDate first = ATotals.FirstCountedDay();
    for (QDate day = qMax(AFrom, first.isValid() ? first : AFrom); day <= ATo.addDays(1);
         day = day.addDays(1)) {
        if (!EveningLimited(ATotals, AQuota, day)) {
            days << day;
        }
    }
    return days;
}

THistoryChartLayout HistoryChartLayout(const QRect& ARect, const QFont& AFont,
                                       const QList<THistoryDay>& ADays,
                                       const TQuotaSettings& AQuota, const THistoryMarks& AMarks) {
    THistoryChartLayout layout;
    layout.Font = LabelFont(AFont, ARect.height());
    const int textHeight = QFontMetrics(layout.Font).height();

    QRect plot = ARect;
    plot.setTop(ARect.top() + (textHeight + 1) / 2);
    plot.setBottom(ARect.bottom() - textHeight - 2);  // zero line, a gap, the day labels

    qint64 tallest = 0;
    for (const THistoryDay& day : ADays) {
        tallest = std::max(tallest, BarBytes(day));
    }
    for (const THistorySpan& span : AMarks.Spans) {
        if (SpanDays(ADays, span)) {
            tallest = std::max(tallest, SpanBytes(span));
        }
    }
    if (tallest == 0 || plot.height() < 1) {
        SetNoHistory(layout, ARect, plot);
        return layout;
    }

    const QList<TLimit> limits = DailyLimits(ADays, AQuota);
    qint64 highest = tallest;
    QStringList sideTexts;
    for (const TLimit& limit : limits) {
        highest = std::max(highest, limit.Bytes);
        sideTexts << limit.Text;
    }
    const QList<TLegend> legends = Legends(ADays, AMarks);
    for (const TLegend& legend : legends) {
        sideTexts << ChartWords(legend.Text);
    }
    AddScale(layout, ARect, plot, highest, sideTexts);
    QRect tomorrow;
    const QDate nextDay = ADays.last().Day.addDays(1);
    const bool marksTomorrow = AMarks.Limited.contains(nextDay) || AMarks.Unknown.contains(nextDay);
    AddColumns(layout, ADays, marksTomorrow ? &tomorrow : nullptr);
    AddDayLabels(layout, ADays);
    AddSpans(layout, ADays, AMarks.Spans);
    QList<TSideLabel> side;
    for (const TLimit& limit : limits) {
        layout.Limits << THistoryLimitLine{ValueRow(layout, limit.Bytes), limit.Color};
        side << TSideLabel{layout.Limits.last().Row, limit.Text, limit.Color};
    }
    AddEvenings(layout, ARect, ADays, AMarks, tomorrow);
    // The legends at the foot of the column right of the plot: away from the bands at its head,
    // where today's band would read as a legend's swatch.
    const int lineHeight = QFontMetrics(layout.Font).height();
    int row = ARect.bottom() - lineHeight / 2;
    for (const TLegend& legend : legends) {
        side << TSideLabel{row, ChartWords(legend.Text), legend.Color};
        row -= lineHeight;
    }
    AddSideLabels(layout, ARect, side);
    return layout;
}

void DrawHistoryChart(QPainter& APainter, const QRect& ARect, const QList<THistoryDay>& ADays,
                      const TQuotaSettings& AQuota, const THistoryMarks& AMarks) {
    const THistoryChartLayout layout =
        HistoryChartLayout(ARect, APainter.font(), ADays, AQuota, AMarks);
    const QRect& plot = layout.Plot;
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.fillRect(ARect, BackgroundColor);

    APainter.setPen(GridColor);
    for (const int row : layout.GridRows) {
        if (row <= plot.bottom()) {
            APainter.drawLine(plot.left(), row, plot.right(), row);
        }
    }

    for (const QRect& span : layout.Spans) {
        APainter.fillRect(span, QBrush(SpanColor, Qt::BDiagPattern));
        APainter.setPen(SpanColor);
        APainter.drawRect(span.adjusted(0, 0, -1, 0));
    }

    if (layout.ScaleTop > 0) {
        static const std::array<QColor, 3> colors = {Wimax2Color, LteColor, WimaxColor};
        for (int i = 0; i < layout.Columns.size(); ++i) {
            const std::array<qint64, 3> bytes = NetworkBytes(ADays[i].Bytes);
            const QRect bar = BarRect(layout.Columns[i]);
            // Tops of the stack so far, so that rounding leaves no seam between the parts.
            std::array<int, 3> tops{};
            qint64 sum = 0;
            int lastPart = -1;
            for (int k = 0; k < 3; ++k) {
                sum = ClampedSum({sum, bytes[k]});
                tops[k] = ValueRow(layout, sum);
                if (bytes[k] > 0) {
                    lastPart = k;
                }
            }
            // Any traffic at all shows, if only as a pixel.
            if (lastPart >= 0 && tops[2] > plot.bottom()) {
                for (int k = lastPart; k < 3; ++k) {
                    tops[k] = plot.bottom();
                }
            }
            int bottom = plot.bottom();
            for (int k = 0; k < 3; ++k) {
                if (tops[k] <= bottom) {
                    APainter.fillRect(
                        QRect(QPoint(bar.left(), tops[k]), QPoint(bar.right(), bottom)), colors[k]);
                    bottom = tops[k] - 1;
                }
            }
        }
    }

    APainter.setPen(AxisColor);
    APainter.drawLine(plot.left() - 1, plot.top(), plot.left() - 1, plot.bottom() + 1);
    APainter.drawLine(plot.left() - 1, plot.bottom() + 1, plot.right(), plot.bottom() + 1);

    for (const THistoryLimitLine& line : layout.Limits) {
        APainter.setPen(QPen(line.Color, 1, Qt::DashLine));
        APainter.drawLine(plot.left(), line.Row, plot.right(), line.Row);
    }
    for (const QRect& band : layout.Evenings) {
        APainter.fillRect(band, EveningColor);
    }
    APainter.setPen(EveningColor);
    for (const QRect& band : layout.UnknownEvenings) {
        APainter.drawRect(band.adjusted(0, 0, -1, -1));
    }

    APainter.setFont(layout.Font);
    for (const THistoryChartLabel& label : layout.Labels) {
        APainter.setPen(label.Color);
        APainter.drawText(label.Box, Qt::AlignCenter, label.Text);
    }
    APainter.restore();
}

QString HistoryDayToolTip(const THistoryDay& ADay, const QList<THistorySpan>& ASpans) {
    const TTrafficTable table = TrafficTable(ADay.Bytes);
    QStringList lines{ADay.Day.toString(QStringLiteral("yyyy/MM/dd"))};
    for (size_t r = 0; r < table.size(); ++r) {
        const qint64 bytes = table[r][2];
        lines << TrafficRowName(r) + QStringLiteral(" ") +
                     (bytes >= BytesPerGB ? GBText(bytes) : TrafficCellText(bytes, true));
    }
    const QString at = QStringLiteral("M/d H:mm");
    for (const THistorySpan& span : ASpans) {
        if (ADay.Day >= span.Start.date() && ADay.Day <= span.End.date()) {
            lines << QCoreApplication::translate("HistoryChart", "日をまたぐ通信 %1～%2 %3")
                         .arg(span.Start.toString(at), span.End.toString(at),
                              AmountText(SpanBytes(span)));
        }
    }
    return lines.join(u'\n');
}

THistoryChart::THistoryChart(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("HistoryChart"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the chart fills its whole rectangle
}

void THistoryChart::SetDays(const QList<THistoryDay>& ADays, const TQuotaSettings& AQuota,
                            const THistoryMarks& AMarks) {
    FDays = ADays;
    FQuota = AQuota;
    FMarks = AMarks;
    update();
}

QSize THistoryChart::sizeHint() const {
    return QSize(461, 95);
}

bool THistoryChart::event(QEvent* AEvent) {
    if (AEvent->type() != QEvent::ToolTip) {
        return QWidget::event(AEvent);
    }
    const auto* help = static_cast<QHelpEvent*>(AEvent);
    const THistoryChartLayout layout = HistoryChartLayout(rect(), font(), FDays, FQuota, FMarks);
    for (int i = 0; i < layout.Columns.size(); ++i) {
        const QRect& column = layout.Columns[i];
        if (help->pos().x() >= column.left() && help->pos().x() <= column.right()) {
            QToolTip::showText(help->globalPos(), HistoryDayToolTip(FDays[i], FMarks.Spans), this,
                               column);
            return true;
        }
    }
    QToolTip::hideText();
    AEvent->ignore();
    return true;
}

void THistoryChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawHistoryChart(painter, rect(), FDays, FQuota, FMarks);
}
