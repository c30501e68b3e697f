#include "sim/SimModels.h"

QStringList SimModelNames() {
    return {QStringLiteral("hwd15"), QStringLiteral("lte-pocket"), QStringLiteral("lte-home")};
}

bool ApplySimModel(TSimRouterState& AState, const QString& AName) {
    if (AName == u"hwd15") {
        return true;
    }
    const bool pocket = AName == u"lte-pocket";
    if (!pocket && AName != u"lte-home") {
        return false;
    }
    // As public captures of the family show them: an older pocket router gives the older type
    // field alone and takes the plain password; a home router the extended field, no battery.
    AState.HasWimaxApi = false;
    AState.LteType = QStringLiteral("19");
    AState.NetworkTypeEx = pocket ? QString() : QStringLiteral("101");
    AState.MaxSignal = 5;
    AState.SignalIcon = pocket ? 4 : 5;
    AState.HasBattery = pocket;
    AState.Classify = pocket ? QStringLiteral("mobile-wifi") : QStringLiteral("cpe");
    AState.PasswordType = pocket ? 0 : 4;
    AState.OperatorFullName = QStringLiteral("Example Mobile");
    AState.OperatorShortName = QStringLiteral("ExMobile");
    AState.OperatorNumeric = QStringLiteral("00101");
    AState.ConnectionStatus = QStringLiteral("901");
    AState.CurrentNetworkType = AState.LteType;
    AState.WimaxConnection = QStringLiteral("0");
    return true;
}
