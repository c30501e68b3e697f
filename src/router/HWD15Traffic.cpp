#include "router/ClearTime.h"
#include "router/HWD15Guard.h"
#include "router/HWD15Utils.h"
#include "router/RouterPaths.h"

std::optional<TTrafficRead> THWD15::ReadTraffic() {
    return GuardedCall(std::optional<TTrafficRead>(), [&]() -> std::optional<TTrafficRead> {
        const QString month = ApiGetEntry(MonthStatisticsPath, QString(), false, false);
        QString code;
        QString message;
        if (IsXmlError(month, code, message)) {  // the empty text of no answer included
            return std::nullopt;
        }
        TTrafficRead read;
        TTrafficCounters& counters = read.Counters;
        counters.LteDown = ReadXmlEntryInt64(month, QStringLiteral("CurrentMonthDownload"), 0);
        counters.LteUp = ReadXmlEntryInt64(month, QStringLiteral("CurrentMonthUpload"), 0);
        counters.W2Down = ReadXmlEntryInt64(month, QStringLiteral("Wimax2CurrentMonthDownload"), 0);
        counters.W2Up = ReadXmlEntryInt64(month, QStringLiteral("Wimax2CurrentMonthUpload"), 0);
        // Text that reads as no date-time gives the zero date-time, as a missing one does.
        const QString clearTime = ReadXmlEntry(month, QStringLiteral("MonthLastClearTime"));
        read.ResetDate = clearTime.isEmpty() ? ZeroDateTime() : ParseClearTime(clearTime);

        // Not checked: without this answer the WiMAX counters are simply 0. A router without
        // WiMAX has none to count: its 0 is known, not missing.
        const QString wimax = ApiGetEntry(WimaxStatusPath, QString(), false, false);
        counters.WDown = ReadXmlEntryInt64(wimax, QStringLiteral("totaldlflx"), 0);
        counters.WUp = ReadXmlEntryInt64(wimax, QStringLiteral("totalulflx"), 0);
        read.WimaxAnswered =
            LastFailure().Kind == TRouterFailureKind::None || UnsupportedAnswer(wimax);
        return read;
    });
}

bool THWD15::GetTraffic(qint64& W2Down, qint64& W2Up, qint64& LteDown, qint64& LteUp, qint64& WDown,
                        qint64& WUp, QDateTime& ResetDate) {
    const std::optional<TTrafficRead> read = ReadTraffic();
    if (!read) {
        return false;
    }
    const TTrafficCounters& c = read->Counters;
    W2Down = c.W2Down;
    W2Up = c.W2Up;
    LteDown = c.LteDown;
    LteUp = c.LteUp;
    WDown = c.WDown;
    WUp = c.WUp;
    ResetDate = read->ResetDate;
    return true;
}

qint64 THWD15::GetTotalTraffic() {
    const std::optional<TTrafficRead> read = ReadTraffic();
    if (!read) {
        return -1;
    }
    // Counters are the router's text; a sum beyond 64 bits stops at the limit instead of wrapping
    // round into a negative total (or the failure value).
    return CountersTotal(read->Counters);
}

bool THWD15::SaveTraffic(const QString& AFileName) {
    const std::optional<TTrafficRead> read = ReadTraffic();
    if (!read) {
        return false;
    }
    return GuardedCall(false,
                       [&] { return AppendTrafficRow(AFileName, read->Counters, WallNow()); });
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
