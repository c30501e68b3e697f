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
    QList<QRect> Evenings;             // a band above each limited evening's column
    QList<THistoryChartLabel> Labels;  // scale, days, limits and evenings; never overlapping
};

// The evenings from AFrom's to ATo's that were or will be limited, and ATo's next one when the
// days up to ATo already limit it; none without an evening.
QList<QDate> LimitedEvenings(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                             const QDate& AFrom, const QDate& ATo);

// ADays: oldest first, one per day, the last being today. AEvenings: the days whose evening is
// marked (LimitedEvenings); tomorrow's takes a column of its own right of today's.
THistoryChartLayout HistoryChartLayout(const QRect& ARect, const QFont& AFont,
                                       const QList<THistoryDay>& ADays,
                                       const TQuotaSettings& AQuota,
                                       const QList<QDate>& AEvenings = {});

// A bar per day, stacked WiMAX 2+, LTE, WiMAX from the bottom, with a scale, the day of month
// under some bars, each limit set as its daily share and a band over each limited evening; in
// the painter's font.
void DrawHistoryChart(QPainter& APainter, const QRect& ARect, const QList<THistoryDay>& ADays,
                      const TQuotaSettings& AQuota, const QList<QDate>& AEvenings = {});

// The date and the bytes per network, for the tool tip over a bar.
QString HistoryDayToolTip(const THistoryDay& ADay);

class THistoryChart : public QWidget {
    Q_OBJECT
public:
    explicit THistoryChart(QWidget* AParent = nullptr);

    void SetDays(const QList<THistoryDay>& ADays, const TQuotaSettings& AQuota,
                 const QList<QDate>& AEvenings = {});
    const QList<QDate>& Evenings() const { return FEvenings; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QList<THistoryDay> FDays;
    TQuotaSettings FQuota;
    QList<QDate> FEvenings;
};
