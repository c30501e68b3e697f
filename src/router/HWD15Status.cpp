#include "common/IntText.h"
#include "router/HWD15Guard.h"
#include "router/HWD15Utils.h"
#include "router/RouterCodes.h"
#include "router/RouterPaths.h"

namespace {

// What the status answer alone says. Codes are compared as the router writes them: exactly,
// without trimming.
struct TStatusNetwork {
    int Code = NetNotConnected;
    bool ReadsSignalIcon = false;  // connected on WiMAX 2+ or LTE, or on an unknown type of them
    bool MayBeWimax = false;       // the WiMAX status decides
};

TStatusNetwork NetworkOfStatus(const QString& AStatus) {
    const QString connection = THWD15::ReadXmlEntry(AStatus, QStringLiteral("ConnectionStatus"));
    const QString type = THWD15::ReadXmlEntry(AStatus, QStringLiteral("CurrentNetworkType"));
    TStatusNetwork result;
    if (connection == u"901") {
        result.ReadsSignalIcon = true;
        if (type == u"102") {
            result.Code = NetWimax2;
        } else if (type == u"101") {
            result.Code = NetLte;
        }
    } else if (connection == u"902" && type == u"0") {
        result.MayBeWimax = true;
    }
    return result;
}

bool WimaxConnected(const QString& AConnection) {
    return AConnection == u"3";
}

}  // namespace

TStdStatus THWD15::ReadStdStatus() {
    return GuardedCall(TStdStatus{}, [&] {
        TStdStatus result;
        const QString status = ApiGetEntry(StatusPath, QString(), true, false);
        if (status.isEmpty()) {
            return result;
        }
        result.Answered = true;
        result.CurrentNet = NetNotConnected;
        result.BattLevel = ReadXmlEntryInt(status, QStringLiteral("BatteryPercent"), -1);
        const TStatusNetwork network = NetworkOfStatus(status);
        if (network.ReadsSignalIcon) {
            result.CurrentNet = network.Code;
            result.Signal = ReadXmlEntryInt(status, QStringLiteral("SignalIcon"), -1);
        } else if (network.MayBeWimax) {
            const QString wimax = ApiGetEntry(WimaxStatusPath, QString(), true, false);
            if (WimaxConnected(ReadXmlEntry(wimax, QStringLiteral("connection")))) {
                result.CurrentNet = NetWimax;
                result.Signal = ReadXmlEntryInt(wimax, QStringLiteral("single"), -1);
                result.NLBandWidth = ReadXmlEntryInt(wimax, QStringLiteral("bandwidth"), 0);
            }
        }
        return result;
    });
}

bool THWD15::GetStdStatus(int& varCurrentNet, int& varSignal, int& varBattLevel,
                          int& varNLBandWidth) {
    const TStdStatus status = ReadStdStatus();
    varCurrentNet = status.CurrentNet;
    varSignal = status.Signal;
    varBattLevel = status.BattLevel;
    varNLBandWidth = status.NLBandWidth;
    return status.Answered;
}

int THWD15::GetCurrentNetwork() {
    return GuardedCall(NetNoStatus, [&] {
        const QString status = ApiGetEntry(StatusPath, QString(), true, false);
        if (status.isEmpty()) {
            return NetNoStatus;
        }
        const TStatusNetwork network = NetworkOfStatus(status);
        if (network.MayBeWimax &&
            WimaxConnected(
                ApiGetEntry(WimaxStatusPath, QStringLiteral("connection"), true, false))) {
            return NetWimax;
        }
        return network.Code;
    });
}

int THWD15::GetSignal() {
    return GuardedCall(-1, [&] {
        switch (GetCurrentNetwork()) {
            case NetWimax2:
            case NetLte:
                return TextToInt32Def(
                    ApiGetEntry(StatusPath, QStringLiteral("SignalIcon"), true, false), -1);
            case NetWimax:
                return TextToInt32Def(
                    ApiGetEntry(WimaxStatusPath, QStringLiteral("single"), true, false), -1);
            default:
                return -1;
        }
    });
}

int THWD15::GetBatteryLevel() {
    return GuardedCall(-1, [&] {
        return TextToInt32Def(
            ApiGetEntry(StatusPath, QStringLiteral("BatteryPercent"), true, false), -1);
    });
}

QString THWD15::GetWanIP() {
    return GuardedCall(QString(), [&] {
        return ApiGetEntry(StatusPath, QStringLiteral("WanIPAddress"), true, false);
    });
}

bool THWD15::GetWildControl() {
    return GuardedCall(true, [&] {
        return ApiGetEntry(LimitPath, QStringLiteral("limitenable"), false, false) != u"0";
    });
}

int THWD15::GetWimaxMode() {
    return GuardedCall(ModeUnknown, [&] {
        return TextToInt32Def(ApiGetEntry(ModePath, QStringLiteral("wimax_mode"), false, false),
                              ModeUnknown);
    });
}

void THWD15::SetWimaxMode(int AMode) {
    GuardedCall(false, [&] {
        if (AMode == ModeHighSpeedPlus && GetWildControl()) {
            return false;
        }
        if (GetWimaxMode() == AMode) {
            return false;
        }
        return PostWimaxMode(AMode);
    });
}

bool THWD15::PostWimaxMode(int AMode) {
    return GuardedCall(false, [&] {
        // The answer tells nothing the next poll would not; its failure is not reported.
        QString answer;
        return ApiPost(ModePath, QStringLiteral("<wimax_mode>%1</wimax_mode>").arg(AMode), answer,
                       false);
    });
}

bool THWD15::Reboot() {
    return GuardedCall(false, [&] {
        QString answer;
        QString code;
        QString message;
        return ApiPost(ControlPath, QStringLiteral("<Control>1</Control>"), answer, false) &&
               !IsXmlError(answer, code, message);
    });
}
