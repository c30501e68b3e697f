#include "shell/ChannelClient.h"

#include "shell/ChannelFrame.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bounds a connect or write to a listener that accepts nothing or reads nothing.
constexpr milliseconds IoTimeout{2000};
constexpr milliseconds RetryPause{25};

class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0) {
            ::close(FFd);
        }
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

enum class TConnect { Done, NobodyYet, Failed };

TConnect ConnectOnce(int Fd, const sockaddr_un& Addr) {
    timeval Tv{};
    Tv.tv_sec = IoTimeout.count() / 1000;
    Tv.tv_usec = (IoTimeout.count() % 1000) * 1000;
    // On a local socket the send time-out also bounds connect().
    ::setsockopt(Fd, SOL_SOCKET, SO_SNDTIMEO, &Tv, sizeof Tv);
    int Rc;
    do {
        Rc = ::connect(Fd, reinterpret_cast<const sockaddr*>(&Addr), sizeof Addr);
    } while (Rc != 0 && errno == EINTR);
    if (Rc == 0) {
        return TConnect::Done;
    }
    return (errno == ENOENT || errno == ECONNREFUSED) ? TConnect::NobodyYet : TConnect::Failed;
}

bool PeerIsThisUser(int Fd) {
    ucred Cred{};
    socklen_t Len = sizeof Cred;
    return ::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Cred, &Len) == 0 && Cred.uid == ::geteuid();
}

bool WriteAll(int Fd, const QByteArray& Data) {
    qsizetype Done = 0;
    while (Done < Data.size()) {
        const ssize_t N = ::send(Fd, Data.constData() + Done, Data.size() - Done, MSG_NOSIGNAL);
        if (N < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        Done += N;
    }
    return true;
}

}  // namespace

bool SendMacroLines(const QString& SocketPath, const QStringList& Lines, milliseconds Wait) {
    const QByteArray Frame = EncodeMacroFrame(Lines);
    const QByteArray Path = QFile::encodeName(SocketPath);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    if (Frame.isEmpty() || Path.isEmpty() || Path.size() >= qsizetype(sizeof Addr.sun_path)) {
        return false;
    }
    std::memcpy(Addr.sun_path, Path.constData(), Path.size());

    const auto Deadline = Clock::now() + Wait;
    for (;;) {
        TFd Sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (Sock.Get() < 0) {
            return false;
        }
        switch (ConnectOnce(Sock.Get(), Addr)) {
            case TConnect::Done:
                return PeerIsThisUser(Sock.Get()) && WriteAll(Sock.Get(), Frame);
            case TConnect::Failed:
                return false;
            case TConnect::NobodyYet:
                break;
        }
        if (Clock::now() + RetryPause > Deadline) {
            return false;
        }
        std::this_thread::sleep_for(RetryPause);
    }
}
