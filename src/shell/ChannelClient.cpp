#include "shell/ChannelClient.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "shell/ChannelFrame.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bounds a connect or write to a listener that accepts nothing or reads nothing.
constexpr milliseconds IoTimeout{2000};
constexpr milliseconds RetryPause{25};

class TFd {
public:
    explicit TFd(int AFd) : FFd(AFd) {}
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

TConnect ConnectOnce(int AFd, const sockaddr_un& ADdr) {
    timeval tv{};
    tv.tv_sec = IoTimeout.count() / 1000;
    tv.tv_usec = (IoTimeout.count() % 1000) * 1000;
    // On a local socket the send time-out also bounds connect().
    ::setsockopt(AFd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int rc;
    do {
        rc = ::connect(AFd, reinterpret_cast<const sockaddr*>(&ADdr), sizeof ADdr);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        return TConnect::Done;
    }
    return (errno == ENOENT || errno == ECONNREFUSED) ? TConnect::NobodyYet : TConnect::Failed;
}

bool PeerIsThisUser(int AFd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(AFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

bool WriteAll(int AFd, const QByteArray& AData) {
    qsizetype done = 0;
    while (done < AData.size()) {
        const ssize_t n = ::send(AFd, AData.constData() + done, AData.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

bool SendMacroLines(const QString& ASocketPath, const QStringList& ALines, milliseconds AWait) {
    const QByteArray frame = EncodeMacroFrame(ALines);
    const QByteArray path = QFile::encodeName(ASocketPath);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (frame.isEmpty() || path.isEmpty() || path.size() >= qsizetype(sizeof addr.sun_path)) {
        return false;
    }
    std::memcpy(addr.sun_path, path.constData(), path.size());

    const auto deadline = Clock::now() + AWait;
    for (;;) {
        TFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (sock.Get() < 0) {
            return false;
        }
        switch (ConnectOnce(sock.Get(), addr)) {
            case TConnect::Done:
                return PeerIsThisUser(sock.Get()) && WriteAll(sock.Get(), frame);
            case TConnect::Failed:
                return false;
            case TConnect::NobodyYet:
                break;
        }
        if (Clock::now() + RetryPause > deadline) {
            return false;
        }
        std::this_thread::sleep_for(RetryPause);
    }
}
