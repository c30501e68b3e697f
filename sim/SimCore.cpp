/*
 * Holds the simulated router's state, routes, fault rules and request log behind one mutex, and
 * decides the answer to each request. The connection calls BeginRequest(), which logs the request,
 * picks a fault and, where the fault still needs a normal answer, has Dispatch() make one;
 * EndRequest() follows once the answer is over. Routes, state callbacks and a custom clock run
 * with the lock held, so they must not call back into the core.
 */
#include "sim/SimCore.h"

#include <chrono>
#include <utility>

TSimCore::TSimCore() {
    FState.AdminPasswordHash = SimSha256Base64(QStringLiteral("admin"));
    FState.AdminPasswordBase64 = QStringLiteral("YWRtaW4=");  // "admin"
    RegisterUserRoutes(FRoutes);
    RegisterStatusRoutes(FRoutes);
    FElapsed.start();
}

TSimCore::TPlan TSimCore::BeginRequest(const TSimRequest& ARequest) {
    std::lock_guard lock(FLock);
    // A demo router runs for days: keep the log bounded (tests stay far below the bound).
    if (FLog.size() >= MaxLogged) {
        FLog.remove(0, MaxLogged / 5);
    }
    FLog.append(ARequest);
    FLogged.notify_all();
    FMaxInFlight = std::max(FMaxInFlight, ++FInFlight);

    TPlan plan;
    // The first rule that matches wins and the search stops, so a rule with a negative count hides
    // later ones for its path. A count of 2 drops to 1 on the first match and the rule is removed
    // on the second.
    for (qsizetype i = 0; i < FFaults.size(); ++i) {
        TFaultRule& rule = FFaults[i];
        if (!rule.Path.isEmpty() && rule.Path != ARequest.Path) {
            continue;
        }
        plan.Fault = rule.Fault;
        if (rule.Times > 0 && --rule.Times == 0) {
            FFaults.removeAt(i);
        }
        break;
    }
    // Other faults replace the answer, so Dispatch() is skipped and the request changes no router
    // state: a one-shot token, for example, is not used up.
    if (plan.Fault.Kind == TSimFault::None || plan.Fault.Kind == TSimFault::Delay ||
        plan.Fault.Kind == TSimFault::Trickle || plan.Fault.Kind == TSimFault::TrickleBody) {
        plan.Reply = Dispatch(ARequest);
    }
    return plan;
}

// Like the router: API calls need the session cookie, and a POST the session's current token.
TSimReply TSimCore::Dispatch(const TSimRequest& ARequest) {
    // A mode switch comes through once its time is up, whoever asks first.
    FState.NowMs = ClockMs();
    AdvanceSimState(FState.Router, FState.NowMs);
    // These checks come before the canned answers, so a canned answer under api/ still needs a
    // session and, for a POST, the token.
    if (ARequest.Path.startsWith(u"api/")) {
        TSimSession* session = SimSessionOf(ARequest, FState);
        if (session == nullptr) {
            return SimErrorReply(125002);
        }
        if (ARequest.Method == "POST") {
            const QByteArray token = ARequest.Header("__RequestVerificationToken");
            if (session->Token.isEmpty() || token != session->Token.toLatin1()) {
                return SimErrorReply(125002);
            }
            // An emptied token fails the isEmpty() test above, so the next POST is refused until
            // the session has a new one.
            if (FState.OneShotTokens) {
                session->Token.clear();
            }
        }
    }
    const auto canned = FState.Answers.constFind(ARequest.Path);
    if (canned != FState.Answers.constEnd()) {
        return canned.value();
    }
    const auto route = FRoutes.constFind(ARequest.Path);
    if (route != FRoutes.constEnd()) {
        return route.value()(ARequest, FState);
    }
    return SimErrorReply(100002);
}

void TSimCore::EndRequest() {
    std::lock_guard lock(FLock);
    --FInFlight;
}

void TSimCore::AddFault(const QString& APath, const TSimFault& AFault, int ATimes) {
    std::lock_guard lock(FLock);
    if (ATimes != 0) {
        FFaults.append({APath, AFault, ATimes});
    }
}

void TSimCore::ClearFaults() {
    std::lock_guard lock(FLock);
    FFaults.clear();
}

void TSimCore::SetRoute(const QString& APath, TSimRoute ARoute) {
    std::lock_guard lock(FLock);
    if (ARoute) {
        FRoutes.insert(APath, std::move(ARoute));
    } else {
        FRoutes.remove(APath);
    }
}

void TSimCore::WithState(const std::function<void(TSimState&)>& AChange) {
    std::lock_guard lock(FLock);
    AChange(FState);
}

void TSimCore::SetClock(std::function<qint64()> AClock) {
    std::lock_guard lock(FLock);
    FClock = std::move(AClock);
}

qint64 TSimCore::NowMs() const {
    std::lock_guard lock(FLock);
    return ClockMs();
}

qint64 TSimCore::ClockMs() const {
    return FClock ? FClock() : FElapsed.elapsed();
}

QList<TSimRequest> TSimCore::Requests() const {
    std::lock_guard lock(FLock);
    return FLog;
}

QList<TSimRequest> TSimCore::TakeRequests() {
    std::lock_guard lock(FLock);
    // Unlike ClearLog(), this leaves the in-flight maximum alone.
    return std::exchange(FLog, {});
}

void TSimCore::ClearLog() {
    std::lock_guard lock(FLock);
    FLog.clear();
    // Requests still under way count towards the new maximum, so it cannot start below FInFlight.
    FMaxInFlight = FInFlight;
}

bool TSimCore::WaitForRequests(qsizetype ACount, int ATimeoutMs) const {
    std::unique_lock lock(FLock);
    // The count is of entries now in the log, so those already there count and those taken or
    // cleared do not. The wait releases the lock, which lets BeginRequest() append.
    return FLogged.wait_for(lock, std::chrono::milliseconds(ATimeoutMs),
                            [&] { return FLog.size() >= ACount; });
}

int TSimCore::MaxInFlight() const {
    std::lock_guard lock(FLock);
    return FMaxInFlight;
}

int TSimCore::InFlight() const {
    std::lock_guard lock(FLock);
    return FInFlight;
}
