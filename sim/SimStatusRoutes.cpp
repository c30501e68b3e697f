#include "router/RouterPaths.h"
#include "sim/SimTypes.h"

namespace {

using TAnswerOf = QString (*)(const TSimRouterState&);

// A read-only answer of the router's state; it takes no other method. AWimax marks the paths a
// router without the WiMAX API does not have.
TSimRoute StateAnswer(TAnswerOf AAnswer, bool AWimax = false) {
    return [AAnswer, AWimax](const TSimRequest& ARequest, TSimState& AState) {
        if (ARequest.Method != "GET" || (AWimax && !AState.Router.HasWimaxApi)) {
            return SimErrorReply(100002);
        }
        return SimXmlReply(AAnswer(AState.Router));
    };
}

// Routers without the path send it to their home page.
TSimReply HomePageRedirect() {
    TSimReply reply;
    reply.Status = 302;
    reply.Headers.append({QByteArray("Location"), QByteArray("/html/home.htm")});
    return reply;
}

// GET reads the mode; POST switches it, the new network coming up after ModeSwitchDelayMs.
TSimReply NetModeWimax(const TSimRequest& ARequest, TSimState& AState) {
    if (!AState.Router.HasWimaxApi) {
        return AState.Router.ModeApiRedirects ? HomePageRedirect() : SimErrorReply(100002);
    }
    if (ARequest.Method == "GET") {
        return SimXmlReply(NetModeWimaxXml(AState.Router));
    }
    if (ARequest.Method != "POST" ||
        !ApplyModePost(AState.Router, QString::fromUtf8(ARequest.Body), AState.NowMs)) {
        return SimErrorReply(100005);
    }
    return SimOkReply();
}

// Only where the router names its operator.
TSimReply CurrentPlmn(const TSimRequest& ARequest, TSimState& AState) {
    if (ARequest.Method != "GET" || AState.Router.OperatorFullName.isEmpty()) {
        return SimErrorReply(100002);
    }
    return SimXmlReply(CurrentPlmnXml(AState.Router));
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
    ARoutes.insert(WimaxStatusPath, StateAnswer(&WimaxStatusXml, true));
    ARoutes.insert(LimitPath, StateAnswer(&NetWimaxLimitXml, true));
    ARoutes.insert(PlmnPath, &CurrentPlmn);
    ARoutes.insert(MonthStatisticsPath, StateAnswer(&MonthStatisticsXml));
    ARoutes.insert(ModePath, &NetModeWimax);
    ARoutes.insert(ControlPath, &DeviceControl);
}
