#pragma once

#include <QString>

#include <memory>

#include "sim/SimTypes.h"

class QThread;
class TSimCore;
class TSimServer;

// A simulated router: a real HTTP/1.1 server on 127.0.0.1, on a thread of its own so that
// blocking clients can talk to it from any other thread. It serves the login page with its
// token and "SessionID" cookie, answers API calls without a session (or POSTs without the
// current token) with the stale-session error 125002, logs in with the hashed password, serves
// canned answers that tests set, and misbehaves on demand. Every request is logged. All members
// are thread-safe.
class TRouterSim {
public:
    TRouterSim();
    ~TRouterSim();
    TRouterSim(const TRouterSim&) = delete;
    TRouterSim& operator=(const TRouterSim&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port). False when the port cannot be had.
    bool Start(quint16 APort = 0);
    void Stop();
    quint16 Port() const;
    QString HostPort() const;  // "127.0.0.1:PORT"

    // --- Router state ---
    // Kept as its hash, and as the Base64 the plain login form compares (default "admin").
    void SetAdminPassword(const QString& APassword);
    // Each token is then good for one POST only; a fresh login page gives a new one.
    void SetOneShotTokens(bool AOn);
    // Forgets every session, as a router does after a while.
    void ExpireSessions();
    QString LastToken() const;
    bool LoggedIn() const;  // some session is logged in
    // A canned answer for a path (any method), served before the built-in routes.
    void SetAnswer(const QString& APath, const QString& AXml);
    void SetAnswerRaw(const QString& APath, const TSimReply& AReply);
    void ClearAnswer(const QString& APath);
    // Adds or replaces a built-in route (an empty route removes it).
    void SetRoute(const QString& APath, TSimRoute ARoute);
    // Reads or changes any state under the simulator's lock.
    void WithState(const std::function<void(TSimState&)>& AChange);
    // What the status, mode and traffic answers report. A switch of mode is due on the
    // simulator's clock; it comes through before the next answer after that.
    void SetRouterState(const TSimRouterState& AState);
    TSimRouterState RouterState() const;
    void WithRouterState(const std::function<void(TSimRouterState&)>& AChange);
    // Milliseconds, monotonic by default. Tests may set a clock of their own (called under the
    // simulator's lock from its thread, so it must only read); an empty function restores it.
    void SetClock(std::function<qint64()> AClock);
    qint64 NowMs() const;

    // --- Faults ---
    // The next ATimes requests to APath (any path when empty; always when ATimes < 0) get the
    // fault instead of their answer. Rules apply in the order they were added.
    void AddFault(const QString& APath, const TSimFault& AFault, int ATimes = 1);
    void ClearFaults();

    // --- Request log ---
    QList<TSimRequest> Requests() const;
    QStringList RequestPaths() const;
    void ClearLog();
    // The requests logged so far, taking them out of the log.
    QList<TSimRequest> TakeRequests();
    // Blocks until the log holds ACount requests; false after ATimeoutMs.
    bool WaitForRequests(qsizetype ACount, int ATimeoutMs = 5000) const;
    // The most requests that were ever under way at once (since the log was cleared).
    int MaxInFlight() const;
    int InFlight() const;

private:
    std::unique_ptr<TSimCore> FCore;
    std::unique_ptr<QThread> FThread;
    TSimServer* FServer = nullptr;  // lives on FThread
    quint16 FPort = 0;
};
