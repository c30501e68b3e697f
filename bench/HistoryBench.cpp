// The usage history's costs: one booking per read (one transaction), a year of hourly rows on
// disk, and the reads the views make (31 days, the totals).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "history/UsageHistory.h"

namespace {

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

double Percentile(std::vector<double> AValues, double AFraction) {
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? 0 : AValues[static_cast<size_t>(AFraction * (AValues.size() - 1))];
}

qint64 FolderBytes(const QString& APath) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(APath).entryInfoList(QDir::Files)) {
        total += f.size();
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder matters: a disk, not a memory file system, is what users have.
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/roamlet-bench-XXXXXX"
                               : QDir::tempPath() + "/roamlet-bench-XXXXXX");
    const QString file = dir.path() + "/usage.sqlite";
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));

    std::vector<double> bookMs;
    {
        TUsageHistory history(file);
        TTrafficRead read;
        QElapsedTimer t;
        // A year read every 5 minutes with all six counters moving: 105,120 bookings into
        // 8,760 hourly rows.
        for (int i = 0; i < 365 * 24 * 12; ++i) {
            read.Counters.W2Down += 4'000'000;
            read.Counters.W2Up += 300'000;
            read.Counters.LteDown += 100'000;
            read.Counters.LteUp += 10'000;
            read.Counters.WDown += 1'000;
            read.Counters.WUp += 100;
            t.start();
            if (!history.Record(read, start.addSecs(i * 300LL))) {
                std::fprintf(stderr, "booking failed\n");
                return 1;
            }
            bookMs.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    const qint64 bytesOpen = FolderBytes(dir.path());

    TUsageHistory history(file);  // reopened: the WAL was checkpointed when the last one closed
    const qint64 bytes = FolderBytes(dir.path());
    std::vector<double> daysMs;
    std::vector<double> totalsMs;
    TQuotaSettings quota;
    quota.RecentMB = 10240;
    quota.MonthLteMB = 7168;
    QElapsedTimer t;
    for (int i = 0; i < 300; ++i) {
        const QDate today = QDate(2026, 12, 31).addDays(-i);
        t.start();
        const auto days = history.Days(today.addDays(-30), today);
        daysMs.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        const auto totals = history.Totals(quota, today);
        totalsMs.push_back(t.nsecsElapsed() / 1e6);
        if (!days || !totals) {
            return 1;
        }
    }
    std::printf("bookings=%zu book_median_ms=%.3f book_p99_ms=%.3f book_max_ms=%.3f\n",
                bookMs.size(), Median(bookMs), Percentile(bookMs, 0.99),
                *std::max_element(bookMs.begin(), bookMs.end()));
    std::printf("year_of_hourly_rows_bytes=%lld (%.2f MB) folder_after_close_bytes=%lld\n",
                static_cast<long long>(bytes), bytes / 1048576.0,
                static_cast<long long>(bytesOpen));
    std::printf("days31_median_ms=%.3f totals_median_ms=%.3f\n", Median(daysMs), Median(totalsMs));
    return 0;
}
