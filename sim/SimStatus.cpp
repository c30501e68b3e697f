#include "sim/SimStatus.h"

#include <utility>
#include <vector>

#include "common/IntText.h"

namespace {

using TEntries = std::vector<std::pair<QString, QString>>;

QString Answer(const TSimRouterState& s, const TEntries& AEntries) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response>\r\n");
    for (const auto& [name, value] : AEntries) {
        const auto override = s.Overrides.constFind(name);
        if (override != s.Overrides.constEnd() && !override->has_value()) {
            continue;
        }
        const QString text =
            override != s.Overrides.constEnd() ? **override : value.toHtmlEscaped();
        xml += QLatin1Char('<') + name + QLatin1Char('>') + text + QStringLiteral("</") + name +
               QStringLiteral(">\r\n");
    }
    return xml + QStringLiteral("</response>");
}

QString Num(qint64 v) {
    return QString::number(v);
}

}  // namespace

QString MonitoringStatusXml(const TSimRouterState& s) {
    const int batteryBars = qBound(0, (s.BatteryPercent + 24) / 25, 4);
    return Answer(s, {
                         {QStringLiteral("ConnectionStatus"), s.ConnectionStatus},
                         {QStringLiteral("SignalStrength"), Num(s.SignalIcon * 25)},
                         {QStringLiteral("SignalIcon"), Num(s.SignalIcon)},
                         {QStringLiteral("CurrentNetworkType"), s.CurrentNetworkType},
                         {QStringLiteral("ServiceStatus"), QStringLiteral("2")},
                         {QStringLiteral("RoamingStatus"), QStringLiteral("0")},
                         {QStringLiteral("BatteryStatus"), Num(s.BatteryCharging ? 1 : 0)},
                         {QStringLiteral("BatteryLevel"), Num(batteryBars)},
                         {QStringLiteral("BatteryPercent"), Num(s.BatteryPercent)},
                         {QStringLiteral("WanIPAddress"), s.WanIPAddress},
                         {QStringLiteral("PrimaryDns"), QStringLiteral("192.0.2.53")},
                         {QStringLiteral("SecondaryDns"), QStringLiteral("192.0.2.54")},
                         {QStringLiteral("CurrentWifiUser"), QStringLiteral("1")},
                         {QStringLiteral("TotalWifiUser"), QStringLiteral("10")},
                         {QStringLiteral("SimStatus"), QStringLiteral("1")},
                     });
}

QString WimaxStatusXml(const TSimRouterState& s) {
    return Answer(s, {
                         {QStringLiteral("connection"), s.WimaxConnection},
                         {QStringLiteral("single"), Num(s.WimaxSignal)},
                         {QStringLiteral("rssi"), Num(-95 + 8 * s.WimaxSignal)},
                         {QStringLiteral("bandwidth"), Num(s.Bandwidth)},
                         {QStringLiteral("totaldlflx"), Num(s.WDown)},
                         {QStringLiteral("totalulflx"), Num(s.WUp)},
                     });
}

QString NetWimaxLimitXml(const TSimRouterState& s) {
    return Answer(s, {{QStringLiteral("limitenable"), s.LimitEnable}});
}

QString NetModeWimaxXml(const TSimRouterState& s) {
    return Answer(s, {{QStringLiteral("wimax_mode"), Num(s.WimaxMode)}});
}

QString MonthStatisticsXml(const TSimRouterState& s) {
    // The WiMAX 2+ entries come first: their names end in those of the LTE entries.
    return Answer(s, {
                         {QStringLiteral("Wimax2CurrentMonthDownload"), Num(s.W2Down)},
                         {QStringLiteral("Wimax2CurrentMonthUpload"), Num(s.W2Up)},
                         {QStringLiteral("CurrentMonthDownload"), Num(s.LteDown)},
                         {QStringLiteral("CurrentMonthUpload"), Num(s.LteUp)},
                         {QStringLiteral("MonthLastClearTime"), s.MonthLastClearTime},
                     });
}

void ConnectForMode(TSimRouterState& s, int AMode) {
    if (AMode == 2) {
        s.ConnectionStatus = QStringLiteral("902");
        s.CurrentNetworkType = QStringLiteral("0");
        s.WimaxConnection = QStringLiteral("3");
        return;
    }
    s.ConnectionStatus = QStringLiteral("901");
    s.CurrentNetworkType = AMode == 1 ? QStringLiteral("101") : QStringLiteral("102");
    s.WimaxConnection = QStringLiteral("0");
}

bool ApplyModePost(TSimRouterState& s, const QString& ARequestBody, qint64 ANowMs) {
    const QString open = QStringLiteral("<wimax_mode>");
    const qsizetype start = ARequestBody.indexOf(open);
    if (start < 0) {
        return false;
    }
    const qsizetype textStart = start + open.size();
    const qsizetype end = ARequestBody.indexOf(QStringLiteral("</wimax_mode>"), textStart);
    qint32 mode = -1;
    if (end < 0 || !TextToInt32(ARequestBody.mid(textStart, end - textStart), mode) || mode < 0 ||
        mode > 2) {
        return false;
    }
    if (mode == s.WimaxMode) {
        return true;  // already in force or on its way
    }
    s.WimaxMode = mode;
    s.PendingMode = mode;
    s.PendingDueMs = ANowMs + s.ModeSwitchDelayMs;
    s.ConnectionStatus = QStringLiteral("900");
    s.CurrentNetworkType = QStringLiteral("0");
    s.WimaxConnection = QStringLiteral("0");
    AdvanceSimState(s, ANowMs);
    return true;
}

void AdvanceSimState(TSimRouterState& s, qint64 ANowMs) {
    if (s.PendingMode >= 0 && ANowMs >= s.PendingDueMs) {
        ConnectForMode(s, s.PendingMode);
        s.PendingMode = -1;
    }
}
