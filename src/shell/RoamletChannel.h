#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// The receiving side of the hand-over: a local server in the user's runtime folder, named after
// the topic, reachable by this user only. It is offered from construction to destruction and
// delivers the lines of each message, in order, on the thread it lives on (the GUI thread).
//
// A peer that runs as another user is dropped unread; a message over MaxMacroBytes, one that is
// not UTF-8 text, and a client that sends no whole message within the silent-client time are
// dropped without effect.
//
// A status request is no hand-over: it is answered on the same connection with the text the
// status answer gives, or dropped when there is none (or it is over MaxStatusAnswerBytes). A
// client that does not take the answer within the silent-client time is dropped too. A follow
// request is answered likewise, and the connection then stays: each StatusChanged() that gives
// a new answer sends it to every follower; a follower that does not take what it is sent (more
// than MaxFollowerBacklog waiting) is dropped.
class TRoamletChannel : public QObject {
    Q_OBJECT
public:
    // Reads the uid of the process behind a connected socket; none when unknown.
    using TPeerUidReader = std::function<std::optional<uid_t>(qintptr ASocketDescriptor)>;

    static constexpr int DefaultSilentClientMs = 3000;

    // Listens for ATopic in the runtime folder, but only while this process holds the
    // single-instance guard (a socket file a crashed instance left there is replaced).
    explicit TRoamletChannel(const QString& ATopic, QObject* AParent = nullptr);
    ~TRoamletChannel() override;

    bool IsListening() const;
    QString SocketPath() const { return FSocketPath; }

    void SetSilentClientMs(int AMs) { FSilentClientMs = AMs; }
    void SetPeerUidReader(TPeerUidReader AReader) { FPeerUid = std::move(AReader); }

    // The answer to a status request, made when one comes: UTF-8 JSON.
    using TStatusAnswer = std::function<QByteArray()>;
    void SetStatusAnswer(TStatusAnswer AAnswer) { FStatusAnswer = std::move(AAnswer); }

    static constexpr qint64 MaxFollowerBacklog = 64 * 1024;
    // The status may have changed: followers get the answer when it differs from the last sent.
    void StatusChanged();
    qsizetype FollowerCount() const { return FFollowers.size(); }

Q_SIGNALS:
    void MacroReceived(const QStringList& ALines);

private:
    void AcceptPending();
    void Serve(QLocalSocket* ASocket);
    void Follow(QLocalSocket* ASocket);

    QLocalServer* FServer = nullptr;
    QString FSocketPath;
    int FSilentClientMs = DefaultSilentClientMs;
    TPeerUidReader FPeerUid;
    TStatusAnswer FStatusAnswer;
    QList<QLocalSocket*> FFollowers;
    QByteArray FLastFollowAnswer;  // the frame last sent to the followers
};
