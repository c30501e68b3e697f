/*
 * Sets up the router client and decides which host its URLs may name. The constructor settles host
 * and scheme first, then starts the clock and gives the HTTP client its headers and time-outs.
 * ResolveHostName and the constructor trim a host, put it to the same validity test and end at the
 * built-in name when nothing passes.
 */
#include "router/HWD15Utils.h"

#include <QRegularExpression>

#include "router/RouterPaths.h"

THWD15::THWD15(const QString& AHostName) {
    // Has to come first, as the Referer header below is built from FHostName.
    CreateInit(AHostName);
    FElapsed.start();
    FClock = [this] { return FElapsed.elapsed(); };

    FIdHttp.SetHeader("Content-Type", "www-form-urlencoreded");
    // Fixed at creation: it does not follow a later change of HostName.
    FIdHttp.SetHeader("Referer", ("http://" + FHostName + u'/' + LoginPagePath).toUtf8());
    FIdHttp.SetHeader("Cache-control", "no-cache");
    FIdHttp.SetHeader("Pragma", "no-cache");
    FIdHttp.SetHeader("X-Requested-With", "XMLHttpRequest");
    FIdHttp.SetHeader("Connection", "keep-alive");
    FIdHttp.SetConnectTimeoutMs(5000);
    FIdHttp.SetReadTimeoutSec(20);
}

THWD15::~THWD15() = default;

void THWD15::CreateInit(const QString& AHostName) {
    FCacheTimeSec = 4;
    const QString host = AHostName.trimmed();
    FHostName = IsValidHost(host) ? host : QString::fromLatin1(DefaultHostName);
    FProtcol = QStringLiteral("http://");
}

QString THWD15::ResolveHostName(const QString& AConfiguredHost) {
    const QString fromEnvironment = qEnvironmentVariable(HostVariable).trimmed();
    // An unusable variable does not end the search: "router:99999" is passed over for the
    // configured host.
    if (IsValidHost(fromEnvironment)) {
        return fromEnvironment;
    }
    const QString configured = AConfiguredHost.trimmed();
    if (IsValidHost(configured)) {
        return configured;
    }
    return QString::fromLatin1(DefaultHostName);
}

bool THWD15::IsValidHost(const QString& AHost) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:[A-Za-z0-9_](?:[A-Za-z0-9_-]*[A-Za-z0-9_])?(?:\.[A-Za-z0-9_](?:[A-Za-z0-9_-]*[A-Za-z0-9_])?)*|\[[0-9A-Fa-f:.]+\])(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(AHost);
    if (!match.hasMatch()) {
        return false;
    }
    const QString port = match.captured(1);
    // The pattern lets through at most five digits, so toInt cannot overflow: "host:0" and
    // "host:65536" fail here, while "host" has an empty capture and passes.
    return port.isEmpty() || (port.toInt() >= 1 && port.toInt() <= 65535);
}

void THWD15::SetClock(TClock AClock) {
    if (AClock) {
        FClock = std::move(AClock);
    } else {
        FClock = [this] { return FElapsed.elapsed(); };
    }
}

void THWD15::Abort() {
    FIdHttp.Abort();
}

void THWD15::ClearAbort() {
    FIdHttp.ClearAbort();
}
