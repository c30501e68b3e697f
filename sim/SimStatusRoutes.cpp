#include "router/RouterPaths.h"
#include "sim/SimTypes.h"

namespace {

using TAnswerOf = QString (*)(const TSimRouterState&);

// A read-only answer of the router's state; it takes no other method.
TSimRoute StateAnswer(TAnswerOf AAnswer) {
    return [AAnswer](const TSimRequest& ARequest, TSimState& AState) {
        if (ARequest.Method != "GET") {
            return SimErrorReply(100002);
        }
        return SimXmlReply(AAnswer(AState.Router));
    };
}

// GET reads the mode; POST switches it, the new network coming up after ModeSwitchDelayMs.
TSimReply NetModeWimax(const TSimRequest& ARequest, TSimState& AState) {
    if (ARequest.Method == "GET") {
        return SimXmlReply(NetModeWimaxXml(AState.Router));
    }
    if (ARequest.Method != "POST" ||
        !ApplyModePost(AState.Router, QString::fromUtf8(ARequest.Body), AState.NowMs)) {
        return SimErrorReply(100005);
    }
    return SimOkReply();
}

// Accepted and otherwise ignored: the simulated router never goes away.
TSimReply DeviceControl(const TSimRequest& ARequest, TSimState&) {
    if (ARequest.Method != "POST" ||
        SimXmlEntry(QString::fromUtf8(ARequest.Body), QStringLiteral("Control")) != u"1") {
        return SimErrorReply(100005);
    }
    return SimOkReply();
}

}  // namespace

void RegisterStatusRoutes(TSimRoutes& ARoutes) {
    ARoutes.insert(StatusPath, StateAnswer(&MonitoringStatusXml));
    ARoutes.insert(WimaxStatusPath, StateAnswer(&WimaxStatusXml));
    ARoutes.insert(LimitPath, StateAnswer(&NetWimaxLimitXml));
    ARoutes.insert(MonthStatisticsPath, StateAnswer(&MonthStatisticsXml));
    ARoutes.insert(ModePath, &NetModeWimax);
    ARoutes.insert(ControlPath, &DeviceControl);
}
