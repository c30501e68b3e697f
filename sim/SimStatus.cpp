/*
 * Turns the router state into the XML answers of the status, mode and traffic calls, and carries
 * out mode switches. The answer builders list names and values and leave the markup to Answer(),
 * which applies the state's overrides. A switch is two-phased: ApplyModePost() records the new
 * mode and drops the connection, and AdvanceSimState() connects again through ConnectForMode()
 * once the delay is over. Nothing here locks, so callers that share a state must hold its lock.
 */
#include "sim/SimStatus.h"

#include <utility>
#include <vector>

#include "common/IntText.h"
#include "router/RouterCodes.h"

namespace {

using TEntries = std::vector<std::pair<QString, QString>>;

// An override is looked up by element name and has two forms: one without a value leaves the
// element out, one with text replaces the value. Override text goes in unescaped, so it can carry
// markup or broken XML, while normal values are escaped, "a&b" becoming "a&amp;b". An override for
// a name that is not in the list adds nothing.
QString Answer(const TSimRouterState& AState, const TEntries& AEntries) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response>\r\n");
    for (const auto& [name, value] : AEntries) {
        const auto override = AState.Overrides.constFind(name);
        if (override != AState.Overrides.constEnd() && !override->has_value()) {
            continue;
        }
        const QString text =
            override != AState.Overrides.constEnd() ? **override : value.toHtmlEscaped();
        xml += QLatin1Char('<') + name + QLatin1Char('>') + text + QStringLiteral("</") + name +
               QStringLiteral(">\r\n");
    }
    return xml + QStringLiteral("</response>");
}

QString Num(qint64 v) {
    return QString::number(v);
}

}  // namespace

QString MonitoringStatusXml(const TSimRouterState& AState) {
    // Rounds up to quarters: 0 percent gives 0 bars, 1 to 25 gives 1, 26 gives 2 and 76 to 100
    // gives 4.
    const int batteryBars = qBound(0, (AState.BatteryPercent + 24) / 25, 4);
    // Without a battery the three battery elements are still sent, but empty; the elements added
    // after the list are left out altogether when unset.
    const bool b = AState.HasBattery;
    TEntries entries{
        {QStringLiteral("ConnectionStatus"), AState.ConnectionStatus},
        {QStringLiteral("SignalStrength"), Num(AState.SignalIcon * 25)},
        {QStringLiteral("SignalIcon"), Num(AState.SignalIcon)},
        {QStringLiteral("CurrentNetworkType"), AState.CurrentNetworkType},
        {QStringLiteral("ServiceStatus"), QStringLiteral("2")},
        {QStringLiteral("RoamingStatus"), QStringLiteral("0")},
        {QStringLiteral("BatteryStatus"), b ? Num(AState.BatteryCharging ? 1 : 0) : QString()},
        {QStringLiteral("BatteryLevel"), b ? Num(batteryBars) : QString()},
        {QStringLiteral("BatteryPercent"), b ? Num(AState.BatteryPercent) : QString()},
        {QStringLiteral("WanIPAddress"), AState.WanIPAddress},
        {QStringLiteral("PrimaryDns"), QStringLiteral("192.0.2.53")},
        {QStringLiteral("SecondaryDns"), QStringLiteral("192.0.2.54")},
        {QStringLiteral("CurrentWifiUser"), QStringLiteral("1")},
        {QStringLiteral("TotalWifiUser"), QStringLiteral("10")},
        {QStringLiteral("SimStatus"), QStringLiteral("1")},
    };
    if (!AState.NetworkTypeEx.isEmpty()) {
        entries.emplace_back(QStringLiteral("CurrentNetworkTypeEx"), AState.NetworkTypeEx);
    }
    if (AState.MaxSignal > 0) {
        entries.emplace_back(QStringLiteral("maxsignal"), Num(AState.MaxSignal));
    }
    if (!AState.Classify.isEmpty()) {
        entries.emplace_back(QStringLiteral("classify"), AState.Classify);
    }
    return Answer(AState, entries);
}

QString WimaxStatusXml(const TSimRouterState& AState) {
    // The rssi value follows the signal level in steps of 8, from -95 at level 0 to -55 at level
    // 5.
    return Answer(AState, {
                              {QStringLiteral("connection"), AState.WimaxConnection},
                              {QStringLiteral("single"), Num(AState.WimaxSignal)},
                              {QStringLiteral("rssi"), Num(-95 + 8 * AState.WimaxSignal)},
                              {QStringLiteral("bandwidth"), Num(AState.Bandwidth)},
                              {QStringLiteral("totaldlflx"), Num(AState.WDown)},
                              {QStringLiteral("totalulflx"), Num(AState.WUp)},
                          });
}

QString NetWimaxLimitXml(const TSimRouterState& AState) {
    return Answer(AState, {{QStringLiteral("limitenable"), AState.LimitEnable}});
}

QString NetModeWimaxXml(const TSimRouterState& AState) {
    return Answer(AState, {{QStringLiteral("wimax_mode"), Num(AState.WimaxMode)}});
}

QString MonthStatisticsXml(const TSimRouterState& AState) {
    // Without the WiMAX API only the LTE counters are reported, along with a fixed duration.
    if (!AState.HasWimaxApi) {
        return Answer(AState, {
                                  {QStringLiteral("CurrentMonthDownload"), Num(AState.LteDown)},
                                  {QStringLiteral("CurrentMonthUpload"), Num(AState.LteUp)},
                                  {QStringLiteral("MonthDuration"), QStringLiteral("3600")},
                                  {QStringLiteral("MonthLastClearTime"), AState.MonthLastClearTime},
                              });
    }
    // The WiMAX 2+ entries come first: their names end in those of the LTE entries.
    return Answer(AState, {
                              {QStringLiteral("Wimax2CurrentMonthDownload"), Num(AState.W2Down)},
                              {QStringLiteral("Wimax2CurrentMonthUpload"), Num(AState.W2Up)},
                              {QStringLiteral("CurrentMonthDownload"), Num(AState.LteDown)},
                              {QStringLiteral("CurrentMonthUpload"), Num(AState.LteUp)},
                              {QStringLiteral("MonthLastClearTime"), AState.MonthLastClearTime},
                          });
}

QString CurrentPlmnXml(const TSimRouterState& AState) {
    return Answer(AState, {
                              {QStringLiteral("State"), QStringLiteral("0")},
                              {QStringLiteral("FullName"), AState.OperatorFullName},
                              {QStringLiteral("ShortName"), AState.OperatorShortName},
                              {QStringLiteral("Numeric"), AState.OperatorNumeric},
                              {QStringLiteral("Rat"), QStringLiteral("7")},
                          });
}

// Sets the three connection fields together, since StepCounters() in the demo reads them in
// combination to choose which counters grow. It leaves WimaxMode and PendingMode alone, so the
// demo can connect as another mode without changing the chosen one.
void ConnectForMode(TSimRouterState& AState, int AMode) {
    // Such a model has one way to connect, so AMode does not matter.
    if (!AState.HasWimaxApi) {
        AState.ConnectionStatus = QStringLiteral("901");
        AState.CurrentNetworkType = AState.LteType;
        AState.WimaxConnection = QStringLiteral("0");
        return;
    }
    if (AMode == ModeNoLimit) {
        AState.ConnectionStatus = QStringLiteral("902");
        AState.CurrentNetworkType = QStringLiteral("0");
        AState.WimaxConnection = QStringLiteral("3");
        return;
    }
    AState.ConnectionStatus = QStringLiteral("901");
    AState.CurrentNetworkType = AMode == ModeHighSpeedPlus ? AState.LteType : QStringLiteral("102");
    AState.WimaxConnection = QStringLiteral("0");
}

// Returns false, with the state untouched, when the element is missing or unclosed, its text is
// not a number, or the number is outside the known modes. The body is searched as text, not parsed
// as XML, so the tag must match exactly and the first one counts.
bool ApplyModePost(TSimRouterState& AState, const QString& ARequestBody, qint64 ANowMs) {
    const QString open = QStringLiteral("<wimax_mode>");
    const qsizetype start = ARequestBody.indexOf(open);
    if (start < 0) {
        return false;
    }
    const qsizetype textStart = start + open.size();
    const qsizetype end = ARequestBody.indexOf(QStringLiteral("</wimax_mode>"), textStart);
    qint32 mode = -1;
    // The tests run in this order because mode holds a parsed value only after TextToInt32() has
    // succeeded. The range test relies on ModeHighSpeed being the lowest mode and ModeNoLimit the
    // highest.
    if (end < 0 || !TextToInt32(ARequestBody.mid(textStart, end - textStart), mode) ||
        mode < ModeHighSpeed || mode > ModeNoLimit) {
        return false;
    }
    // Repeating the same mode neither drops the connection nor restarts the delay of a switch
    // under way.
    if (mode == AState.WimaxMode) {
        return true;  // already in force or on its way
    }
    // The new mode is reported from now on, though the connection stays down until the switch is
    // due. Posted at 5000 with a delay of 3000, it is due at 8000; another mode posted before then
    // replaces it and starts a new delay.
    AState.WimaxMode = mode;
    AState.PendingMode = mode;
    AState.PendingDueMs = ANowMs + AState.ModeSwitchDelayMs;
    AState.ConnectionStatus = QStringLiteral("900");
    AState.CurrentNetworkType = QStringLiteral("0");
    AState.WimaxConnection = QStringLiteral("0");
    // With a delay of 0 the switch is already due, so the connection is back before this call
    // returns.
    AdvanceSimState(AState, ANowMs);
    return true;
}

void AdvanceSimState(TSimRouterState& AState, qint64 ANowMs) {
    // A PendingMode below 0 means no switch is waiting, so calling this before each answer costs
    // nothing.
    if (AState.PendingMode >= 0 && ANowMs >= AState.PendingDueMs) {
        ConnectForMode(AState, AState.PendingMode);
        // Without this, each later call would connect again and overwrite changes made since, and
        // DemoStep() would go on skipping its network step.
        AState.PendingMode = -1;
    }
}
