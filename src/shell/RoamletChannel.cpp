/*
 * Accepts local connections, checks who is behind each and reads one message from it. Serve()
 * gathers the message under a deadline and then takes one of three ways: lines go out through
 * MacroReceived, a status request gets one answer, and a follow request moves the socket to
 * FFollowers. From there StatusChanged() pushes new answers, using FLastFollowAnswer to skip
 * repeats. The work runs in signal handlers on the object's thread, so the lists need no lock.
 */
#include "shell/RoamletChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include "shell/ChannelFrame.h"
#include "shell/MutexCheck.h"
#include "shell/RuntimeDir.h"

namespace {

std::optional<uid_t> SocketPeerUid(qintptr AFd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies these credentials, so they do not rest on anything the client sends.
    if (::getsockopt(static_cast<int>(AFd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        return std::nullopt;
    }
    return cred.uid;
}

}  // namespace

TRoamletChannel::TRoamletChannel(const QString& ATopic, QObject* AParent)
    : QObject(AParent), FPeerUid(SocketPeerUid) {
    const QString dir = RoamletRuntimeDir();
    if (dir.isEmpty()) {
        return;
    }
    FSocketPath = ChannelSocketPath(dir, ATopic);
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

TRoamletChannel::~TRoamletChannel() {
    // Cuts the followers' signals to this object first, so that a socket closing during teardown
    // cannot reach the handler that changes FFollowers.
    for (QLocalSocket* follower : FFollowers) {
        follower->disconnect(this);
    }
}

bool TRoamletChannel::IsListening() const {
    return FServer != nullptr && FServer->isListening();
}

void TRoamletChannel::AcceptPending() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        const std::optional<uid_t> uid = FPeerUid(socket->socketDescriptor());
        // An unknown uid is treated like a foreign one.
        if (!uid || *uid != ::geteuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Serve(socket);
    }
}

void TRoamletChannel::Serve(QLocalSocket* ASocket) {
    // As a child of the socket, the timer goes away with it.
    auto* deadline = new QTimer(ASocket);
    deadline->setSingleShot(true);
    // The order matters: the signals are cut before abort(), whose disconnected signal would
    // otherwise run this a second time. Deletion is deferred because drop may be running inside
    // one of the socket's own signals.
    auto drop = [ASocket, deadline] {
        deadline->stop();
        ASocket->disconnect();
        ASocket->abort();
        ASocket->deleteLater();
    };
    connect(deadline, &QTimer::timeout, ASocket, drop);
    connect(ASocket, &QLocalSocket::disconnected, ASocket, drop);
    connect(ASocket, &QLocalSocket::readyRead, this, [this, ASocket, deadline, drop] {
        if (ASocket->bytesAvailable() < 4) {
            return;
        }
        char header[4];
        // Only peeked at: a message may arrive in pieces, and each readyRead has to find the
        // header still in front.
        ASocket->peek(header, sizeof header);
        const quint32 length = MacroFrameLength(header);
        if (length > MaxMacroBytes) {
            drop();
            return;
        }
        // A lone "--status" line is 10 bytes of text with its CR LF, so this waits until 14 bytes
        // are there.
        if (ASocket->bytesAvailable() < 4 + qint64(length)) {
            return;
        }
        ASocket->skip(4);
        const QByteArray payload = ASocket->read(length);
        const auto lines = DecodeMacroText(payload);
        if (lines && IsStatusFollowRequest(*lines)) {
            if (!FStatusAnswer) {
                drop();
                return;
            }
            // A follower may stay silent for as long as it likes, so the deadline must not outlive
            // this point.
            deadline->stop();
            deadline->deleteLater();
            // Both old handlers go before Follow() connects its own. Done afterwards, this call
            // would also remove the new disconnected handler, and the follower would stay in the
            // list after closing.
            disconnect(ASocket, nullptr, this, nullptr);
            disconnect(ASocket, &QLocalSocket::disconnected, ASocket, nullptr);
            Follow(ASocket);
            return;
        }
        if (lines && IsStatusRequest(*lines)) {
            const QByteArray answer =
                FStatusAnswer ? EncodeAnswerFrame(FStatusAnswer()) : QByteArray();
            if (answer.isEmpty()) {
                drop();
                return;
            }
            // Nothing more is read; the connection closes once the answer is written, and the
            // deadline still drops a client that does not take it.
            disconnect(ASocket, &QLocalSocket::readyRead, this, nullptr);
            ASocket->write(answer);
            // Closes only after the pending bytes are written; the disconnected signal then runs
            // drop, which deletes the socket.
            ASocket->disconnectFromServer();
            return;
        }
        // One message per connection; whatever follows it is not read.
        drop();
        // The socket is already closed and due for deletion here; only the decoded lines are still
        // used, so receivers may take their time without holding the client.
        if (lines) {
            Q_EMIT MacroReceived(*lines);
        }
    });
    // Started once and not renewed by arriving data, so it limits the whole exchange, not the gap
    // between two pieces.
    deadline->start(FSilentClientMs);
}

void TRoamletChannel::Follow(QLocalSocket* ASocket) {
    FFollowers.append(ASocket);
    connect(ASocket, &QLocalSocket::disconnected, this, [this, ASocket] {
        FFollowers.removeAll(ASocket);
        ASocket->deleteLater();
    });
    // A follower says nothing more; whatever it sends is not read.
    connect(ASocket, &QLocalSocket::readyRead, ASocket, [ASocket] { ASocket->readAll(); });
    const QByteArray frame = EncodeAnswerFrame(FStatusAnswer());
    FLastFollowAnswer = frame;
    ASocket->write(frame);
}

void TRoamletChannel::StatusChanged() {
    if (FFollowers.isEmpty() || !FStatusAnswer) {
        return;
    }
    const QByteArray frame = EncodeAnswerFrame(FStatusAnswer());
    // An answer that is too long gives an empty frame; the followers then keep what they had, and
    // the last sent frame stays the one to compare with.
    if (frame.isEmpty() || frame == FLastFollowAnswer) {
        return;
    }
    FLastFollowAnswer = frame;
    // Runs over a copy, because dropping a follower changes FFollowers.
    for (QLocalSocket* follower : QList(FFollowers)) {
        // Tested before writing, so the queue can exceed the limit by one frame: at most 65536 +
        // 16388 bytes.
        if (follower->bytesToWrite() > MaxFollowerBacklog) {
            FFollowers.removeAll(follower);
            // Cut before abort(), so Follow()'s handler does not remove and delete the same socket
            // again.
            follower->disconnect(this);
            follower->abort();
            follower->deleteLater();
            continue;
        }
        follower->write(frame);
    }
}
