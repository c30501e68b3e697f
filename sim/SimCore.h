#pragma once

#include <QElapsedTimer>

#include <condition_variable>
#include <mutex>

#include "sim/SimTypes.h"

// The simulated router's behaviour and records, shared between the server thread and the
// threads of its users; every member takes the lock.
class TSimCore {
public:
    static constexpr qsizetype MaxLogged = 50000;
    struct TPlan {
        TSimFault Fault;
        TSimReply Reply;  // the normal answer; unused for faults that replace it
    };

    TSimCore();

    // Logs the request and decides what to answer. Every call is matched by EndRequest().
    TPlan BeginRequest(const TSimRequest& ARequest);
    void EndRequest();

    void AddFault(const QString& APath, const TSimFault& AFault, int ATimes);
    void ClearFaults();
    void SetRoute(const QString& APath, TSimRoute ARoute);
    void WithState(const std::function<void(TSimState&)>& AChange);
    // Milliseconds on the simulator's clock: monotonic by default; an empty function restores it.
    void SetClock(std::function<qint64()> AClock);
    qint64 NowMs() const;

    QList<TSimRequest> Requests() const;
    void ClearLog();
    QList<TSimRequest> TakeRequests();
    bool WaitForRequests(qsizetype ACount, int ATimeoutMs) const;
    int MaxInFlight() const;
    int InFlight() const;

private:
    struct TFaultRule {
        QString Path;  // empty: any path
        TSimFault Fault;
        int Times;  // negative: always
    };

    TSimReply Dispatch(const TSimRequest& ARequest);
    qint64 ClockMs() const;  // with the lock held

    mutable std::mutex FLock;
    mutable std::condition_variable FLogged;
    TSimState FState;
    TSimRoutes FRoutes;
    QList<TFaultRule> FFaults;
    QList<TSimRequest> FLog;
    int FInFlight = 0;
    int FMaxInFlight = 0;
    QElapsedTimer FElapsed;
    std::function<qint64()> FClock;
};
