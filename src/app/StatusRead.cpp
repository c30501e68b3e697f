/*
 * Reads the router's state and joins it with the usage history and the settings into one status
 * snapshot. ReadRouter does the requests and touches no file; StatusOfRead then works from its
 * result and the files, with no client in hand. A caller that keeps its own client can use the two
 * in turn, and ReadRouterStatus does so with a client made for one read.
 */
#include "app/StatusRead.h"

#include "guard/ModeGuard.h"
#include "history/UsageHistory.h"
#include "router/BatteryCharging.h"
#include "router/HWD15Utils.h"
#include "shell/GuardSettings.h"

namespace {

// Each request's own limits, under the whole read's deadline.
constexpr long ConnectTimeoutMs = 2000;
constexpr long ReadTimeoutSec = 2;

}  // namespace

TRouterRead ReadRouter(THWD15& AClient, QDeadlineTimer ADeadline, bool AWithTraffic) {
    TRouterRead read;
    AClient.SetConnectTimeoutMs(ConnectTimeoutMs);
    AClient.SetReadTimeoutSec(ReadTimeoutSec);
    AClient.SetDeadline(ADeadline);
    read.Reading.Status = AClient.ReadStdStatus();
    // Nothing more is asked after a missing answer, so ReadAt stays invalid and Traffic empty.
    if (!read.Reading.Status.Answered) {
        read.Reading.Failure = AClient.LastFailure().Text;
        return read;
    }
    read.Reading.ReadAt = QDateTime::currentDateTime();
    // From the status answer just read, kept in the client's cache: no request.
    read.Reading.Charging = ReadCharging(AClient);
    read.Reading.Status.Operator = AClient.ConnectionOperator(read.Reading.Status.CurrentNet);
    read.Reading.Mode = AClient.GetWimaxMode();
    if (AWithTraffic) {
        read.Traffic = AClient.ReadTraffic();
    }
    return read;
}

TStatusSnapshot StatusOfRead(const TProgramSetup& ASetup, const TRouterRead& ARead) {
    TStatusSnapshot snap;
    snap.Source = QStringLiteral("router");
    snap.Reading = ARead.Reading;
    snap.Quota = ReadQuotaSettings(ASetup.IniFileName);
    TUsageHistory history(ASetup.HistoryFileName, TUsageHistory::TAccess::ReadOnly);
    const std::optional<THistoryReading> last = history.LastReading();
    // Needs both the counters of this read and a booked reading to measure from. The span's end
    // stays unset, since the usage is taken up to now.
    const THistorySpan unbooked =
        ARead.Traffic && last ? THistorySpan{last->Time, {}, ReadingDelta(*last, *ARead.Traffic)}
                              : THistorySpan{};
    // One moment serves the usage and the guards, so a midnight between the two calls cannot put
    // them on different days.
    const QDateTime now = QDateTime::currentDateTime();
    snap.Usage = ReadUsageNow(history, snap.Quota, now, unbooked);
    const auto guards =
        ReadGuardFacts(history, ReadGuardSettings(ASetup.IniFileName), snap.Quota, snap.Usage, now);
    if (guards) {
        snap.Guards = GuardStates(*guards);
        if (snap.Usage) {
            snap.Usage->Guards = snap.Guards;
        }
    }
    return snap;
}

TStatusSnapshot ReadRouterStatus(const TProgramSetup& ASetup, QDeadlineTimer ADeadline) {
    TRouterRead read;
    {
        THWD15 client(ASetup.HostName);
        read = ReadRouter(client, ADeadline, true);
    }
    return StatusOfRead(ASetup, read);
}
