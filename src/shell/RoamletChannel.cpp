#include "shell/RoamletChannel.h"

#include "shell/ChannelFrame.h"
#include "shell/MutexCheck.h"
#include "shell/RuntimeDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

std::optional<uid_t> SocketPeerUid(qintptr Fd) {
    ucred Cred{};
    socklen_t Len = sizeof Cred;
    if (::getsockopt(static_cast<int>(Fd), SOL_SOCKET, SO_PEERCRED, &Cred, &Len) != 0) {
        return std::nullopt;
    }
    return Cred.uid;
}

}  // namespace

TRoamletChannel::TRoamletChannel(const QString& Topic, QObject* Parent)
    : QObject(Parent), FPeerUid(SocketPeerUid) {
    const QString Dir = RoamletRuntimeDir();
    if (Dir.isEmpty()) {
        return;
    }
    FSocketPath = ChannelSocketPath(Dir, Topic);
    // Only the guard's holder offers the channel: a user-only listener is set up beside the
    // final name and moved over it, which would replace another instance's socket. Holding
    // the guard, whatever is there was left by a crashed instance.
    if (!TMutexCheck::HeldByThisProcess()) {
        return;
    }
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TRoamletChannel::AcceptPending);
    QLocalServer::removeServer(FSocketPath);
    FServer->listen(FSocketPath);
}

TRoamletChannel::~TRoamletChannel() = default;

bool TRoamletChannel::IsListening() const {
    return FServer != nullptr && FServer->isListening();
}

void TRoamletChannel::AcceptPending() {
    while (QLocalSocket* Socket = FServer->nextPendingConnection()) {
        const std::optional<uid_t> Uid = FPeerUid(Socket->socketDescriptor());
        if (!Uid || *Uid != ::geteuid()) {
            Socket->abort();
            Socket->deleteLater();
            continue;
        }
        Serve(Socket);
    }
}

void TRoamletChannel::Serve(QLocalSocket* Socket) {
    auto* Deadline = new QTimer(Socket);
    Deadline->setSingleShot(true);
    auto Drop = [Socket, Deadline] {
        Deadline->stop();
        Socket->disconnect();
        Socket->abort();
        Socket->deleteLater();
    };
    connect(Deadline, &QTimer::timeout, Socket, Drop);
    connect(Socket, &QLocalSocket::disconnected, Socket, Drop);
    connect(Socket, &QLocalSocket::readyRead, this, [this, Socket, Drop] {
        if (Socket->bytesAvailable() < 4) {
            return;
        }
        char Header[4];
        Socket->peek(Header, sizeof Header);
        const quint32 Length = MacroFrameLength(Header);
        if (Length > MaxMacroBytes) {
            Drop();
            return;
        }
        if (Socket->bytesAvailable() < 4 + qint64(Length)) {
            return;
        }
        Socket->skip(4);
        const QByteArray Payload = Socket->read(Length);
        // One message per connection; whatever follows it is not read.
        Drop();
        if (const auto Lines = DecodeMacroText(Payload)) {
            Q_EMIT MacroReceived(*Lines);
        }
    });
    Deadline->start(FSilentClientMs);
}
