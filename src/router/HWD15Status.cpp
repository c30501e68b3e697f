/*
 * Turns the router's XML answers into network, signal, battery, limit and mode values, and posts
 * mode changes and the reboot command. NetworkOfStatus holds the rules for reading the status
 * text, and both ReadStdStatus and GetCurrentNetwork go by it, asking for the WiMAX status only
 * when it says so. ReadStdStatus leaves FLastReadOwnCodes behind for ConnectionOperator, so the
 * operator is to be asked for after the status read of the same poll. An exception inside an
 * operation becomes its failure value through GuardedCall.
 */
#include "common/IntText.h"
#include "router/HWD15Guard.h"
#include "router/HWD15Utils.h"
#include "router/NetworkTypes.h"
#include "router/RouterCodes.h"
#include "router/RouterPaths.h"

namespace {

// What the status answer alone says. The HWD15's codes are compared as it writes them:
// exactly, without trimming.
struct TStatusNetwork {
    int Code = NetNotConnected;
    bool ReadsSignalIcon = false;  // connected: the signal is "SignalIcon"
    bool MayBeWimax = false;       // the WiMAX status decides
    bool OwnCodes = false;         // the HWD15's own: 101 or 102 with no extended type, or WiMAX
};

// The network of a connected router. Other routers of the family give "CurrentNetworkTypeEx"
// beside the older field, and "ServiceStatus" 2 while a service is there to name.
int ConnectedNetwork(const QString& AStatus, const QString& AType) {
    const QString service = THWD15::ReadXmlEntry(AStatus, QStringLiteral("ServiceStatus"));
    // A router that leaves the entry out is not held to it; only a value that is there and is not
    // "2" ends in NetConnectedUntyped, whatever the type fields say.
    if (!service.isEmpty() && service != u"2") {
        return NetConnectedUntyped;
    }
    // The extended type wins when both are given: with "CurrentNetworkType" 3 and
    // "CurrentNetworkTypeEx" 46, the 46 is looked up. Text that yields no code (a negative result)
    // counts as not connected.
    const QString typeEx = THWD15::ReadXmlEntry(AStatus, QStringLiteral("CurrentNetworkTypeEx"));
    const int code = TypeCodeOfText(typeEx.isEmpty() ? AType : typeEx);
    return code < 0 ? NetNotConnected : NetworkOfTypeCode(code);
}

// Makes no request itself: where the status text cannot settle the network, MayBeWimax tells the
// caller to ask further. A pair of codes matched by neither branch, such as 902 with type 3, keeps
// the defaults: not connected, no flag set.
TStatusNetwork NetworkOfStatus(const QString& AStatus) {
    const QString connection = THWD15::ReadXmlEntry(AStatus, QStringLiteral("ConnectionStatus"));
    const QString type = THWD15::ReadXmlEntry(AStatus, QStringLiteral("CurrentNetworkType"));
    TStatusNetwork result;
    const bool noTypeEx =
        THWD15::ReadXmlEntry(AStatus, QStringLiteral("CurrentNetworkTypeEx")).isEmpty();
    if (connection == u"901") {
        result.ReadsSignalIcon = true;
        result.Code = ConnectedNetwork(AStatus, type);
        // Type 101 with no extended type sets the flag; the same 101 beside any
        // "CurrentNetworkTypeEx" does not, since that field marks another router of the family.
        result.OwnCodes = noTypeEx && (type == u"101" || type == u"102");
    } else if (connection == u"902" && type == u"0") {
        result.MayBeWimax = true;
        result.OwnCodes = true;
    }
    return result;
}

bool WimaxConnected(const QString& AConnection) {
    return AConnection == u"3";
}

}  // namespace

// Tells "the router has no such function" from a read that merely failed. With no text it goes by
// the outcome of the latest request, so call it right after the request that gave AAnswer, before
// another one replaces that outcome.
bool THWD15::UnsupportedAnswer(const QString& AAnswer) const {
    if (AAnswer.isEmpty()) {
        // Redirects are not followed, so a 302 arrives here as an HttpStatus failure with no text
        // and counts as unsupported; a 404 or a time-out does not.
        return FLastFailure.Kind == TRouterFailureKind::HttpStatus && FLastHttpStatus >= 300 &&
               FLastHttpStatus <= 399;
    }
    QString code;
    QString message;
    return IsXmlError(AAnswer, code, message) && code == u"100002";
}

TStdStatus THWD15::ReadStdStatus() {
    return GuardedCall(TStdStatus{}, [&] {
        TStdStatus result;
        // Cleared before the request, so that a read without an answer does not leave the flag of
        // an earlier poll standing.
        FLastReadOwnCodes = false;
        const QString status = ApiGetEntry(StatusPath, QString(), true, false);
        if (status.isEmpty()) {
            return result;
        }
        result.Answered = true;
        result.CurrentNet = NetNotConnected;
        // Battery is read before the network is decided, so it is filled in for a router that is
        // not connected too.
        result.BattLevel = ReadXmlEntryInt(status, QStringLiteral("BatteryPercent"), -1);
        const TStatusNetwork network = NetworkOfStatus(status);
        FLastReadOwnCodes = network.OwnCodes;
        if (network.ReadsSignalIcon) {
            result.CurrentNet = network.Code;
            result.Signal = ReadXmlEntryInt(status, QStringLiteral("SignalIcon"), -1);
            // A missing maximum and a negative one both become 0: "-3" gives 0, "5" stays 5.
            result.MaxSignal = qMax(ReadXmlEntryInt(status, QStringLiteral("maxsignal"), 0), 0);
        } else if (network.MayBeWimax) {
            // If this second request fails, no "connection" is found in its text and the result
            // stays NetNotConnected, still with Answered true because the first answer came.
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
    // All four are overwritten even when the result is false; they then hold the defaults of
    // TStdStatus, not the caller's earlier values.
    varCurrentNet = status.CurrentNet;
    varSignal = status.Signal;
    varBattLevel = status.BattLevel;
    varNLBandWidth = status.NLBandWidth;
    return status.Answered;
}

// Follows the same rules as ReadStdStatus but leaves FLastReadOwnCodes alone, so a call between a
// poll and ConnectionOperator does not disturb the latter.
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
        const int network = GetCurrentNetwork();
        // The signal sits in a different answer for WiMAX, so the network has to be known first; a
        // negative network code has no signal to read.
        if (network == NetWimax) {
            return TextToInt32Def(
                ApiGetEntry(WimaxStatusPath, QStringLiteral("single"), true, false), -1);
        }
        if (network < 0) {
            return -1;
        }
        return TextToInt32Def(ApiGetEntry(StatusPath, QStringLiteral("SignalIcon"), true, false),
                              -1);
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

// The limit counts as on unless the router says exactly "0": a failed read, a missing entry and an
// exception all give true, which makes SetWimaxMode hold back ModeHighSpeedPlus.
bool THWD15::GetWildControl() {
    return GuardedCall(true, [&] {
        return ApiGetEntry(LimitPath, QStringLiteral("limitenable"), false, false) != u"0";
    });
}

int THWD15::GetWimaxMode() {
    return GuardedCall(ModeUnknown, [&] {
        const QString answer = ApiGetEntry(ModePath, QString(), false, false);
        // Has to come before the number is read: an unsupported answer holds no "wimax_mode" and
        // would otherwise pass for ModeUnknown, the value for a read that failed.
        if (UnsupportedAnswer(answer)) {
            return ModeUnsupported;
        }
        return TextToInt32Def(ReadXmlEntry(answer, QStringLiteral("wimax_mode")), ModeUnknown);
    });
}

// False means only that the router has no such mode. True does not prove a change: it is also the
// result when the limit holds the mode back, when the mode is set already and when the post fails.
bool THWD15::SetWimaxMode(int AMode) {
    return GuardedCall(true, [&] {
        if (AMode == ModeHighSpeedPlus && GetWildControl()) {
            return true;
        }
        const int present = GetWimaxMode();
        if (present == ModeUnsupported) {
            return false;
        }
        // A mode that could not be read differs from a real AMode, so it is posted as well.
        if (present != AMode) {
            PostWimaxMode(AMode);
        }
        return true;
    });
}

// True means that an answer came; unlike Reboot, this does not look for an error inside it.
bool THWD15::PostWimaxMode(int AMode) {
    return GuardedCall(false, [&] {
        // The answer tells nothing the next poll would not; its failure is not reported.
        QString answer;
        return ApiPost(ModePath, QStringLiteral("<wimax_mode>%1</wimax_mode>").arg(AMode), answer,
                       false);
    });
}

QString THWD15::ConnectionOperator(int ACurrentNet) {
    return GuardedCall(QString(), [&] {
        // The HWD15 names no operator: it is not asked, so that its polls stay as they were.
        if (ACurrentNet < 0 || FLastReadOwnCodes) {
            // Forgetting the name here makes the next connection ask afresh, so a name does not
            // outlive the connection it was read on.
            FOperatorRead = false;
            FOperator.clear();
        } else if (!FOperatorRead) {
            // Once, whatever came: a router without the path is not asked again each poll.
            FOperatorRead = true;
            const QString plmn = ApiGetEntry(PlmnPath, QString(), false, false);
            QString code;
            QString message;
            if (!IsXmlError(plmn, code, message)) {
                // The short name is only a fallback for a full name that is missing or blank. When
                // neither is there, the empty text is kept until the connection ends.
                FOperator = ReadXmlEntry(plmn, QStringLiteral("FullName")).trimmed();
                if (FOperator.isEmpty()) {
                    FOperator = ReadXmlEntry(plmn, QStringLiteral("ShortName")).trimmed();
                }
            }
        }
        return FOperator;
    });
}

// Needs both an answer and no error in it, so a router that goes down before it answers gives
// false.
bool THWD15::Reboot() {
    return GuardedCall(false, [&] {
        QString answer;
        QString code;
        QString message;
        return ApiPost(ControlPath, QStringLiteral("<Control>1</Control>"), answer, false) &&
               !IsXmlError(answer, code, message);
    });
}
