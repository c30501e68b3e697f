#include "app/StatusRead.h"

#include "history/ModeGuard.h"
#include "history/UsageHistory.h"
#include "router/BatteryCharging.h"
#include "router/HWD15Utils.h"
#include "shell/GuardSettings.h"

namespace {

// Each request's own limits, under the whole read's deadline.
constexpr long ConnectTimeoutMs = 2000;
constexpr long ReadTimeoutSec = 2;

}  // namespace

TStatusSnapshot ReadRouterStatus(const TProgramSetup& ASetup, QDeadlineTimer ADeadline) {
    TStatusSnapshot snap;
    snap.Source = QStringLiteral("router");
    std::optional<TTrafficRead> traffic;
    {
        THWD15 client(ASetup.HostName);
        client.SetConnectTimeoutMs(ConnectTimeoutMs);
        client.SetReadTimeoutSec(ReadTimeoutSec);
        client.SetDeadline(ADeadline);
        snap.Reading.Status = client.ReadStdStatus();
        if (snap.Reading.Status.Answered) {
            snap.Reading.ReadAt = QDateTime::currentDateTime();
            // From the status answer just read, kept in the client's cache: no request.
            snap.Reading.Charging = ReadCharging(client);
            snap.Reading.Mode = client.GetWimaxMode();
            traffic = client.ReadTraffic();
        } else {
            snap.Reading.Failure = client.LastFailure().Text;
        }
    }
    snap.Quota = ReadQuotaSettings(ASetup.IniFileName);
    TUsageHistory history(ASetup.HistoryFileName, TUsageHistory::TAccess::ReadOnly);
    // What moved since the history's last booked read counts as the next booking would.
    const std::optional<THistoryReading> last = history.LastReading();
    const THistorySpan unbooked = traffic && last
                                      ? THistorySpan{last->Time, {}, ReadingDelta(*last, *traffic)}
                                      : THistorySpan{};
    const QDateTime now = QDateTime::currentDateTime();
    snap.Usage = ReadStatusUsage(history, snap.Quota, now, unbooked);
    const auto guards =
        ReadGuardFacts(history, ReadGuardSettings(ASetup.IniFileName), snap.Quota,
                       snap.Usage ? std::optional(snap.Usage->Totals) : std::nullopt,
                       snap.Usage ? snap.Usage->Evening : std::nullopt, now);
    if (guards) {
        snap.Guards = GuardStates(*guards);
    }
    return snap;
}
