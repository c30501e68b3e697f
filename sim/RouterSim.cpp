/*
 * Puts a simulated router behind one object: its calls go to a shared core under that core's lock,
 * while a server on a thread of its own answers clients from the same core. Start() brings up the
 * thread, then the server, then the listening socket, and Stop() takes them down in reverse.
 * State, routes, faults and log belong to the core, so they can be set before Start() and outlast
 * a Stop() followed by a new Start().
 */
#include "sim/RouterSim.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>
#include <QThread>

#include "sim/SimCore.h"
#include "sim/SimServer.h"

TRouterSim::TRouterSim() : FCore(std::make_unique<TSimCore>()) {}

TRouterSim::~TRouterSim() {
    // The server holds a plain pointer to the core, so it must be gone before the members are
    // destroyed.
    Stop();
}

bool TRouterSim::Start(quint16 APort) {
    // A second call while running keeps the present port and ignores APort.
    if (FServer != nullptr) {
        return true;
    }
    if (QCoreApplication::instance() == nullptr) {
        qWarning("TRouterSim: create the application object first");
        return false;
    }
    FThread = std::make_unique<QThread>();
    FThread->setObjectName(QStringLiteral("RouterSim"));
    FThread->start();
    // Created without a parent, because an object with a parent cannot be moved to another thread.
    FServer = new TSimServer(FCore.get());
    FServer->moveToThread(FThread.get());
    bool listening = false;
    // The socket has to be opened on the thread the server lives on. The call blocks until that is
    // done, so the lambda may write to locals by reference; made from the server's own thread it
    // would deadlock. With APort 0, serverPort() gives the port the system chose.
    QMetaObject::invokeMethod(
        FServer,
        [&] {
            listening = FServer->listen(QHostAddress::LocalHost, APort);
            FPort = FServer->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        Stop();
        return false;
    }
    // The Redirect fault builds its Location header from this copy of the port.
    FCore->WithState([&](TSimState& s) { s.Port = FPort; });
    return true;
}

void TRouterSim::Stop() {
    if (FThread == nullptr) {
        return;
    }
    if (FServer != nullptr) {
        // Closing the sockets ends every hanging answer.
        QMetaObject::invokeMethod(
            FServer, [this] { delete FServer; }, Qt::BlockingQueuedConnection);
        FServer = nullptr;
    }
    // The event loop must end and the thread finish before the reset: destroying a QThread that
    // still runs is fatal.
    FThread->quit();
    FThread->wait();
    FThread.reset();
    FPort = 0;
}

quint16 TRouterSim::Port() const {
    return FPort;
}

QString TRouterSim::HostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(FPort);
}

void TRouterSim::SetAdminPassword(const QString& APassword) {
    const QString hash = SimSha256Base64(APassword);
    const QString plain = QString::fromLatin1(APassword.toUtf8().toBase64());
    // Both forms change under one lock, so a login cannot meet the hash of one password and the
    // Base64 of another.
    FCore->WithState([&](TSimState& s) {
        s.AdminPasswordHash = hash;
        s.AdminPasswordBase64 = plain;
    });
}

void TRouterSim::SetOneShotTokens(bool AOn) {
    FCore->WithState([&](TSimState& s) { s.OneShotTokens = AOn; });
}

void TRouterSim::ExpireSessions() {
    FCore->WithState([](TSimState& s) { s.Sessions.clear(); });
}

QString TRouterSim::LastToken() const {
    QString token;
    FCore->WithState([&](TSimState& s) { token = s.LastToken; });
    return token;
}

bool TRouterSim::LoggedIn() const {
    bool loggedIn = false;
    FCore->WithState([&](TSimState& s) {
        for (const TSimSession& session : std::as_const(s.Sessions)) {
            loggedIn = loggedIn || session.LoggedIn;
        }
    });
    return loggedIn;
}

void TRouterSim::SetAnswer(const QString& APath, const QString& AXml) {
    SetAnswerRaw(APath, SimXmlReply(AXml));
}

void TRouterSim::SetAnswerRaw(const QString& APath, const TSimReply& AReply) {
    FCore->WithState([&](TSimState& s) { s.Answers.insert(APath, AReply); });
}

void TRouterSim::ClearAnswer(const QString& APath) {
    FCore->WithState([&](TSimState& s) { s.Answers.remove(APath); });
}

void TRouterSim::SetRoute(const QString& APath, TSimRoute ARoute) {
    FCore->SetRoute(APath, std::move(ARoute));
}

// AChange runs with the core's lock held. The mutex is not recursive, so calling back into this
// object's state, log or fault methods from it would deadlock.
void TRouterSim::WithState(const std::function<void(TSimState&)>& AChange) {
    FCore->WithState(AChange);
}

void TRouterSim::SetRouterState(const TSimRouterState& AState) {
    FCore->WithState([&](TSimState& s) { s.Router = AState; });
}

TSimRouterState TRouterSim::RouterState() const {
    TSimRouterState result;
    FCore->WithState([&](TSimState& s) { result = s.Router; });
    return result;
}

void TRouterSim::WithRouterState(const std::function<void(TSimRouterState&)>& AChange) {
    FCore->WithState([&](TSimState& s) { AChange(s.Router); });
}

void TRouterSim::SetClock(std::function<qint64()> AClock) {
    FCore->SetClock(std::move(AClock));
}

qint64 TRouterSim::NowMs() const {
    return FCore->NowMs();
}

void TRouterSim::AddFault(const QString& APath, const TSimFault& AFault, int ATimes) {
    FCore->AddFault(APath, AFault, ATimes);
}

void TRouterSim::ClearFaults() {
    FCore->ClearFaults();
}

QList<TSimRequest> TRouterSim::Requests() const {
    return FCore->Requests();
}

QStringList TRouterSim::RequestPaths() const {
    QStringList paths;
    for (const TSimRequest& request : FCore->Requests()) {
        paths.append(request.Path);
    }
    return paths;
}

QList<TSimRequest> TRouterSim::TakeRequests() {
    return FCore->TakeRequests();
}

void TRouterSim::ClearLog() {
    FCore->ClearLog();
}

bool TRouterSim::WaitForRequests(qsizetype ACount, int ATimeoutMs) const {
    return FCore->WaitForRequests(ACount, ATimeoutMs);
}

int TRouterSim::MaxInFlight() const {
    return FCore->MaxInFlight();
}

int TRouterSim::InFlight() const {
    return FCore->InFlight();
}
