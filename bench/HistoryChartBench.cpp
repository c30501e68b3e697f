// Draws a full month of the usage history with both limit lines, at the data usage window's
// size and at twice it, and prints the median time of one draw.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "usage/HistoryChart.h"

namespace {

// 31 days to 2026/12/14 of 0.5 to 3 GB, LTE on some, one without traffic.
QList<THistoryDay> MonthOfDays() {
    QList<THistoryDay> days;
    const QDate today(2026, 12, 14);
    for (int i = 0; i < 31; ++i) {
        THistoryDay day{today.addDays(i - 30), {}};
        if (i != 9) {
            const qint64 mb = 512 + (i * 389) % 2560;
            day.Bytes.W2Down = mb * 9 / 10 * BytesPerMB;
            day.Bytes.W2Up = mb / 10 * BytesPerMB;
            if (i % 5 == 2) {
                day.Bytes.LteDown = 300 * BytesPerMB;
                day.Bytes.LteUp = 20 * BytesPerMB;
            }
            if (i % 11 == 4) {
                day.Bytes.WDown = 150 * BytesPerMB;
            }
        }
        days << day;
    }
    return days;
}

double MedianMs(const QSize& ASize, int ADraws, const QList<THistoryDay>& ADays,
                const TQuotaSettings& AQuota) {
    QImage image(ASize, QImage::Format_RGB32);
    std::vector<double> times;
    times.reserve(ADraws);
    for (int i = 0; i < ADraws; ++i) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        DrawHistoryChart(painter, image.rect(), ADays, AQuota);
        painter.end();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int draws = std::max(argc > 1 ? std::atoi(argv[1]) : 1000, 1);
    const QList<THistoryDay> days = MonthOfDays();
    TQuotaSettings quota;
    quota.RecentDays = 3;
    quota.RecentMB = 10240;
    quota.MonthLteMB = 7168;
    for (const QSize size : {QSize(461, 95), QSize(922, 190)}) {
        const double ms = MedianMs(size, draws, days, quota);
        std::printf("history_chart size=%dx%d draws=%d median_ms=%.3f\n", size.width(),
                    size.height(), draws, ms);
    }
    return 0;
}
