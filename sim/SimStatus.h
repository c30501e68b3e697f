#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the simulated router reports about itself. Tests set fields directly; the demo moves them.
struct TSimRouterState {
    // StatusPath (the paths: router/RouterPaths.h)
    QString ConnectionStatus = QStringLiteral("901");    // 900 connecting, 901 connected, 902 WiMAX
    QString CurrentNetworkType = QStringLiteral("102");  // 102 WiMAX 2+, 101 LTE, 0 WiMAX
    int SignalIcon = 4;                                  // 0 to 4
    int BatteryPercent = 80;
    bool BatteryCharging = false;
    QString WanIPAddress = QStringLiteral("192.0.2.10");

    // WimaxStatusPath
    QString WimaxConnection = QStringLiteral("3");  // 3: connected over WiMAX
    int WimaxSignal = 3;                            // "single", 0 to 5
    int Bandwidth = 10000;                          // kHz

    // ModePath and LimitPath
    int WimaxMode = 0;  // a mode code (router/RouterCodes.h): 0 high speed, 1 plus area, 2 no limit
    QString LimitEnable = QStringLiteral("0");

    // Byte counters: MonthStatisticsPath and WimaxStatusPath
    qint64 W2Down = 3221225472, W2Up = 268435456;
    qint64 LteDown = 104857600, LteUp = 10485760;
    qint64 WDown = 52428800, WUp = 5242880;
    QString MonthLastClearTime = QStringLiteral("2015-06-01 00:00:00");

    // A posted mode takes the router off the network for ModeSwitchDelayMs; PendingMode is the
    // mode whose network it comes back on at PendingDueMs (-1: no switch under way).
    qint64 ModeSwitchDelayMs = 3000;
    int PendingMode = -1;
    qint64 PendingDueMs = 0;

    // Other routers of the same API (sim/SimModels.h); the defaults are the HWD15's.
    QString LteType = QStringLiteral("101");  // "CurrentNetworkType" while connected on LTE
    QString NetworkTypeEx;                    // "CurrentNetworkTypeEx"; left out when empty
    int MaxSignal = 0;                        // "maxsignal"; left out when 0
    bool HasBattery = true;         // false: the battery entries are sent empty, as home routers do
    bool HasWimaxApi = true;        // false: WiMAX status, limit and mode are "not supported"
    bool ModeApiRedirects = false;  // without the WiMAX API: the mode path redirects instead
    QString Classify;               // "classify" of the device; left out when empty
    QString OperatorFullName;       // the current PLMN; its path is "not supported" when empty
    QString OperatorShortName;
    QString OperatorNumeric;
    int PasswordType = 4;  // the login form: 4 hashed, 0 Base64 of the password

    // Entry name -> raw text sent in place of the entry's value (not escaped, so it may hold
    // markup); std::nullopt leaves the entry out. Applies to every answer carrying the entry.
    QMap<QString, std::optional<QString>> Overrides;
};

// Answers in the router's form: XML declaration, then <response> with one entry per line, CR LF.
QString MonitoringStatusXml(const TSimRouterState& AState);  // StatusPath
QString WimaxStatusXml(const TSimRouterState& AState);       // WimaxStatusPath
QString NetWimaxLimitXml(const TSimRouterState& AState);     // LimitPath
QString NetModeWimaxXml(const TSimRouterState& AState);      // ModePath
QString MonthStatisticsXml(const TSimRouterState& AState);   // MonthStatisticsPath
QString CurrentPlmnXml(const TSimRouterState& AState);       // PlmnPath

// Puts the router on the network that `AMode` selects: 0 WiMAX 2+, 1 LTE, 2 WiMAX; a router
// without the WiMAX API always on LTE.
void ConnectForMode(TSimRouterState& AState, int AMode);

// A POST to ModePath: reads <wimax_mode>N</wimax_mode> (N from 0 to 2) out of the
// request. The new mode is reported at once; unless it was the mode already in force, the router
// drops off the network and comes back on the mode's network ModeSwitchDelayMs after `ANowMs`.
// False, with the state untouched, for a request without a valid mode.
bool ApplyModePost(TSimRouterState& AState, const QString& ARequestBody, qint64 ANowMs);

// Completes a pending mode switch once `ANowMs` has reached its due time.
void AdvanceSimState(TSimRouterState& AState, qint64 ANowMs);
