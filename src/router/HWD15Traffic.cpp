#include <QtNumeric>

#include <limits>

#include "router/ClearTime.h"
#include "router/HWD15Guard.h"
#include "router/HWD15Utils.h"
#include "router/RouterPaths.h"

namespace {

const QString MonthStatisticsPath = QStringLiteral("api/monitoring/month_statistics");

}  // namespace

bool THWD15::GetTraffic(TTrafficCounters& varCounters, QDateTime& varResetDate) {
    TTrafficRead read;
    if (!ReadTraffic(read)) {
        return false;
    }
    varCounters = read.Counters;
    varResetDate = read.ResetDate;
    return true;
}

bool THWD15::ReadTraffic(TTrafficRead& varRead) {
    return GuardedCall(false, [&] {
        const QString month = ApiGetEntry(MonthStatisticsPath, QString(), false, false);
        QString code;
        QString message;
        if (IsXmlError(month, code, message)) {  // the empty text of no answer included
            return false;
        }
        TTrafficCounters counters;
        counters.LteDown = ReadXmlEntryInt64(month, QStringLiteral("CurrentMonthDownload"), 0);
        counters.LteUp = ReadXmlEntryInt64(month, QStringLiteral("CurrentMonthUpload"), 0);
        counters.W2Down = ReadXmlEntryInt64(month, QStringLiteral("Wimax2CurrentMonthDownload"), 0);
        counters.W2Up = ReadXmlEntryInt64(month, QStringLiteral("Wimax2CurrentMonthUpload"), 0);
        // Text that reads as no date-time gives the zero date-time, as a missing one does.
        const QString clearTime = ReadXmlEntry(month, QStringLiteral("MonthLastClearTime"));
        const QDateTime resetDate =
            clearTime.isEmpty() ? ZeroDateTime() : ParseClearTime(clearTime);

        // Not checked: without this answer the WiMAX counters are simply 0.
        const QString wimax = ApiGetEntry(WimaxStatusPath, QString(), false, false);
        counters.WDown = ReadXmlEntryInt64(wimax, QStringLiteral("totaldlflx"), 0);
        counters.WUp = ReadXmlEntryInt64(wimax, QStringLiteral("totalulflx"), 0);

        varRead.Counters = counters;
        varRead.ResetDate = resetDate;
        varRead.WimaxAnswered = LastFailure().Kind == TRouterFailureKind::None;
        return true;
    });
}

std::optional<TTrafficRead> THWD15::ReadTraffic() {
    TTrafficRead read;
    if (!ReadTraffic(read)) {
        return std::nullopt;
    }
    return read;
}

bool THWD15::GetTraffic(qint64& W2Down, qint64& W2Up, qint64& LteDown, qint64& LteUp, qint64& WDown,
                        qint64& WUp, QDateTime& ResetDate) {
    TTrafficCounters counters;
    QDateTime resetDate;
    if (!GetTraffic(counters, resetDate)) {
        return false;
    }
    W2Down = counters.W2Down;
    W2Up = counters.W2Up;
    LteDown = counters.LteDown;
    LteUp = counters.LteUp;
    WDown = counters.WDown;
    WUp = counters.WUp;
    ResetDate = resetDate;
    return true;
}

qint64 THWD15::GetTotalTraffic() {
    TTrafficCounters c;
    QDateTime resetDate;
    if (!GetTraffic(c, resetDate)) {
        return -1;
    }
    // Counters are the router's text; a sum beyond 64 bits stops at the limit instead of wrapping
    // round into a negative total (or the failure value).
    qint64 total = 0;
    for (qint64 v : {c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp}) {
        if (qAddOverflow(total, v, &total)) {
            return v < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        }
    }
    return total;
}

bool THWD15::SaveTraffic(const QString& AFileName) {
    TTrafficCounters counters;
    QDateTime resetDate;
    if (!GetTraffic(counters, resetDate)) {
        return false;
    }
    return GuardedCall(false, [&] { return AppendTrafficRow(AFileName, counters, WallNow()); });
}

bool THWD15::WriteTraffic(const QString& AFolder, const QString& APrefix) {
    const QString fileName = GuardedCall(
        QString(), [&] { return DailyTrafficFileName(AFolder, APrefix, WallNow().date()); });
    return !fileName.isEmpty() && SaveTraffic(fileName);
}

void THWD15::SetWallClock(TWallClock AWallClock) {
    FWallClock = std::move(AWallClock);
}

QDateTime THWD15::WallNow() const {
    return FWallClock ? FWallClock() : QDateTime::currentDateTime();
}
