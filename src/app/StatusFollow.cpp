#include "app/StatusFollow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/ProgramSetup.h"
#include "app/StatusRead.h"
#include "router/HWD15Utils.h"
#include "shell/ChannelFrame.h"
#include "shell/RuntimeDir.h"
#include "shell/TaskTraySettings.h"
#include "status/StatusText.h"

namespace {

constexpr int MinLineGapMs = 1000;
constexpr int ConnectWaitMs = 500;
// The counters move today's figure only: read as often as the instance's recorder reads them.
constexpr qint64 TrafficEveryMs = 5 * 60 * 1000;

void EndQuietly(int) {
    ::_exit(0);
}

// True once nobody reads our output any more (the bar closed its end of the pipe).
bool OutputClosed() {
    pollfd fd{STDOUT_FILENO, 0, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLERR | POLLHUP)) != 0;
}

// What tells one state from another: the object without the time of its read and its source.
QByteArray StateKey(QJsonObject AStatus) {
    AStatus.remove(QStringLiteral("read_at"));
    AStatus.remove(QStringLiteral("source"));
    return QJsonDocument(AStatus).toJson(QJsonDocument::Compact);
}

class TStatusFollower : public QObject {
public:
    explicit TStatusFollower(const TStatusOptions& AOptions)
        : FOptions(AOptions), FSetup(UserProgramSetup(false)) {
        FReadTimer.setSingleShot(true);
        connect(&FReadTimer, &QTimer::timeout, this, &TStatusFollower::Tick);
        FHoldTimer.setSingleShot(true);
        connect(&FHoldTimer, &QTimer::timeout, this, &TStatusFollower::PrintHeld);
    }

    void Start() { Tick(); }

private:
    // Without an instance: take one up if it has started, else read the router.
    void Tick() {
        if (OutputClosed()) {
            QCoreApplication::exit(0);
            return;
        }
        if (!FInstance && TryInstance()) {
            return;
        }
        Show(StatusJson(StatusOfRead(FSetup, ReadOwn())));
        const int sec = qMax(1, ReadTaskTraySettings(FSetup.IniFileName).UpdateSec);
        FReadTimer.start(sec * 1000);
    }

    // A read with the follower's own client, kept from read to read (its session and connection
    // with it); the counters every TrafficEveryMs, the last ones in between.
    TRouterRead ReadOwn() {
        if (!FClient) {
            FClient = std::make_unique<THWD15>(FSetup.HostName);
            // The answer cache ages by reads, not by time: the answers of one read are shared
            // (the battery's part of the status answer), none is taken into the next.
            FClient->SetClock([this] { return FReads * 3'600'000LL; });
        }
        ++FReads;
        const bool withTraffic = !FTraffic || FTrafficAge.hasExpired(TrafficEveryMs);
        TRouterRead read = ReadRouter(*FClient, QDeadlineTimer(StatusReadLimitMs), withTraffic);
        if (read.Traffic) {
            FTraffic = read.Traffic;
            FTrafficAge.start();
        } else if (read.Reading.Status.Answered) {
            read.Traffic = FTraffic;
        }
        return read;
    }

    bool TryInstance() {
        const QString runtime = RoamletRuntimeDir();
        if (runtime.isEmpty()) {
            return false;
        }
        auto* socket = new QLocalSocket(this);
        socket->connectToServer(ChannelSocketPath(runtime, ChannelTopic));
        if (!socket->waitForConnected(ConnectWaitMs) || !PeerIsThisUser(*socket)) {
            delete socket;
            return false;
        }
        FInstance = socket;
        FFrame.clear();
        // The instance books meanwhile: counters read before that must not count again.
        FTraffic.reset();
        connect(socket, &QLocalSocket::readyRead, this, &TStatusFollower::ReadFrames);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            // Read at once: the bar has no gap longer than one poll.
            FReadTimer.stop();
            Tick();
        });
        socket->write(EncodeMacroFrame({StatusFollowLine}));
        FReadTimer.stop();
        return true;
    }

    static bool PeerIsThisUser(const QLocalSocket& ASocket) {
        ucred cred{};
        socklen_t len = sizeof cred;
        return ::getsockopt(static_cast<int>(ASocket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                            &cred, &len) == 0 &&
               cred.uid == ::geteuid();
    }

    void ReadFrames() {
        FFrame += FInstance->readAll();
        while (FFrame.size() >= 4) {
            const quint32 length = MacroFrameLength(FFrame.constData());
            if (length > MaxStatusAnswerBytes) {
                FInstance->abort();
                return;
            }
            if (FFrame.size() < 4 + qsizetype(length)) {
                return;
            }
            const QJsonDocument doc = QJsonDocument::fromJson(FFrame.mid(4, length));
            FFrame.remove(0, 4 + length);
            if (doc.isObject()) {
                Show(doc.object());
            }
        }
        if (OutputClosed()) {
            QCoreApplication::exit(0);
        }
    }

    void Show(const QJsonObject& AStatus) {
        // An instance that has just started has read nothing yet: what was shown stands until
        // its first poll.
        if (AStatus.value(QStringLiteral("read_at")).isNull() && !FShownKey.isEmpty() &&
            AStatus.value(QStringLiteral("source")).toString() == u"instance") {
            return;
        }
        const QByteArray key = StateKey(AStatus);
        if (key == FShownKey) {
            FHeld.reset();
            return;
        }
        FHeld = AStatus;
        if (!FHoldTimer.isActive()) {
            const qint64 since = FLastLine.isValid() ? FLastLine.elapsed() : MinLineGapMs;
            FHoldTimer.start(int(qMax<qint64>(0, MinLineGapMs - since)));
        }
    }

    void PrintHeld() {
        if (!FHeld) {
            return;
        }
        const QJsonObject status = *std::exchange(FHeld, std::nullopt);
        FShownKey = StateKey(status);
        FLastLine.start();
        const QByteArray line = StatusOutput(FOptions, status) + '\n';
        if (std::fwrite(line.constData(), 1, line.size(), stdout) != size_t(line.size()) ||
            std::fflush(stdout) != 0) {
            QCoreApplication::exit(0);
        }
    }

    const TStatusOptions FOptions;
    const TProgramSetup FSetup;
    std::unique_ptr<THWD15> FClient;
    qint64 FReads = 0;
    std::optional<TTrafficRead> FTraffic;
    QElapsedTimer FTrafficAge;
    QPointer<QLocalSocket> FInstance;
    QByteArray FFrame;
    QTimer FReadTimer;
    QTimer FHoldTimer;
    QElapsedTimer FLastLine;
    QByteArray FShownKey;
    std::optional<QJsonObject> FHeld;
};

}  // namespace

int RunStatusFollow(const TStatusOptions& AOptions) {
    // A closed output ends us at the next line we write; the bar's SIGTERM ends us at once.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, EndQuietly);
    std::signal(SIGINT, EndQuietly);
    TStatusFollower follower(AOptions);
    QTimer::singleShot(0, &follower, &TStatusFollower::Start);
    return QCoreApplication::exec();
}
