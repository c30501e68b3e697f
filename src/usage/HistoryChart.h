#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "history/EveningRules.h"
#include "history/HistoryRules.h"
#include "shell/QuotaSettings.h"

class QPainter;

// One text of the chart, drawn centred in its box.
struct THistoryChartLabel {
    QRect Box;
    QString Text;
    QColor Color;
};

// A dashed line across the plot at a limit's daily share.
struct THistoryLimitLine {
    int Row = 0;
    QColor Color;
};

// Where the chart puts each of its parts inside a rectangle.
struct THistoryChartLayout {
    QFont Font;            // the labels' font
    QRect Plot;            // the bars' area: its top row is ScaleTop, the row below it zero
    qint64 ScaleTop = 0;   // bytes at Plot's top row; 0 when there is nothing to scale
    QList<int> GridRows;   // one per labelled step, zero's (below Plot) first
    QList<QRect> Columns;  // one per day: the full-height slot its bar stands in
    QList<THistoryLimitLine> Limits;
    QList<QRect> Evenings;         // a band above each limited evening's column
    QList<QRect> UnknownEvenings;  // an outlined band above each evening the history cannot tell
    QList<QRect> Spans;            // one box per span, over the days it covers, up to its bytes
    QList<THistoryChartLabel> Labels;  // scale, days, limits and evenings; never overlapping
};

// The evenings from AFrom's to ATo's that were or will be limited, and ATo's next one when the
// days up to ATo already limit it; none without an evening.
QList<QDate> LimitedEvenings(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                             const QDate& AFrom, const QDate& ATo);
// The same days' evenings that the history cannot tell, from the day of its first read on.
QList<QDate> UnknownEvenings(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                             const QDate& AFrom, const QDate& ATo);

// What the chart shows beside the bars booked to single days.
struct THistoryMarks {
    QList<QDate> Limited = {};       // the days whose evening is limited (LimitedEvenings)
    QList<QDate> Unknown = {};       // the days whose evening is unknown (UnknownEvenings)
    QList<THistorySpan> Spans = {};  // traffic the history holds only across days
};

// ADays: oldest first, one per day, the last being today. Tomorrow's evening, when marked,
// takes a column of its own right of today's.
THistoryChartLayout HistoryChartLayout(const QRect& ARect, const QFont& AFont,
                                       const QList<THistoryDay>& ADays,
                                       const TQuotaSettings& AQuota,
                                       const THistoryMarks& AMarks = {});

// A bar per day, stacked WiMAX 2+, LTE, WiMAX from the bottom, with a scale, the day of month
// under some bars, each limit set as its daily share, a hatched box behind the days each span
// covers, and a band over each limited evening (outlined where unknown); in the painter's font.
void DrawHistoryChart(QPainter& APainter, const QRect& ARect, const QList<THistoryDay>& ADays,
                      const TQuotaSettings& AQuota, const THistoryMarks& AMarks = {});

// The date and the bytes per network, for the tool tip over a bar; then each span of ASpans
// that covers the day, with its times and bytes.
QString HistoryDayToolTip(const THistoryDay& ADay, const QList<THistorySpan>& ASpans = {});

class THistoryChart : public QWidget {
    Q_OBJECT
public:
    explicit THistoryChart(QWidget* AParent = nullptr);

    void SetDays(const QList<THistoryDay>& ADays, const TQuotaSettings& AQuota,
                 const THistoryMarks& AMarks = {});
    const QList<QDate>& Evenings() const { return FMarks.Limited; }
    const THistoryMarks& Marks() const { return FMarks; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QList<THistoryDay> FDays;
    TQuotaSettings FQuota;
    THistoryMarks FMarks;
};
