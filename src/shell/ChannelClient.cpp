/*
 * Talks to a running instance over its local socket, either sending macro lines one way or asking
 * for its status and reading the answer. Both ways connect, check that the peer runs as the same
 * user, and only then write a frame. The answer is a four-byte header carrying the length, then
 * that many bytes of text. Time-outs on the socket and an overall deadline keep a silent instance
 * from holding the caller.
 */
#include "shell/ChannelClient.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "shell/ChannelFrame.h"

namespace {

using TClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bounds a connect or write to a listener that accepts nothing or reads nothing.
constexpr milliseconds IoTimeout{2000};
// Pause between attempts while nobody listens yet.
constexpr milliseconds RetryPause{25};
// The instance answers a status request from what it holds; a busy one gets this long.
constexpr milliseconds AnswerTimeout{3000};

// Owns one descriptor and closes it on every way out. Copying is deleted because two owners would
// close the same number twice.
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

// NobodyYet is worth another try; Failed ends the attempts at once.
enum class TConnect { Done, NobodyYet, Failed };

// SO_SNDTIMEO or SO_RCVTIMEO: IoTimeout.
void SetIoTimeout(int AFd, int AOption) {
    timeval tv{};
    tv.tv_sec = IoTimeout.count() / 1000;
    // timeval wants whole seconds and the rest in microseconds: 2000 ms gives 2 and 0, 2500 ms
    // would give 2 and 500000.
    tv.tv_usec = (IoTimeout.count() % 1000) * 1000;
    ::setsockopt(AFd, SOL_SOCKET, AOption, &tv, sizeof tv);
}

TConnect ConnectOnce(int AFd, const sockaddr_un& ADdr) {
    // On a local socket the send time-out also bounds connect().
    SetIoTimeout(AFd, SO_SNDTIMEO);
    int rc;
    do {
        rc = ::connect(AFd, reinterpret_cast<const sockaddr*>(&ADdr), sizeof ADdr);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        return TConnect::Done;
    }
    // ENOENT means no socket file yet, ECONNREFUSED a file with no listener behind it. A time-out
    // on a full queue is neither and counts as Failed.
    return (errno == ENOENT || errno == ECONNREFUSED) ? TConnect::NobodyYet : TConnect::Failed;
}

// Asks the kernel for the peer's effective user instead of relying on anything the peer says. A
// failed query counts as a different user.
bool PeerIsThisUser(int AFd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(AFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

bool WriteAll(int AFd, const QByteArray& AData) {
    qsizetype done = 0;
    while (done < AData.size()) {
        // send() may take only part of the data, hence the running offset. MSG_NOSIGNAL turns a
        // closed peer into an error, where SIGPIPE would by default end the process. The send
        // time-out set before connecting still applies here.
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

namespace {

// A connection to the listener on ASocketPath, tried again while nobody listens there yet, for
// up to AWait; none (with varNobody telling why) when it cannot be had.
std::unique_ptr<TFd> ConnectTo(const QString& ASocketPath, milliseconds AWait, bool& varNobody) {
    varNobody = false;
    const QByteArray path = QFile::encodeName(ASocketPath);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for its closing zero, which the zeroed addr supplies. A path that
    // cannot fit is reported as nobody listening.
    if (path.isEmpty() || path.size() >= qsizetype(sizeof addr.sun_path)) {
        varNobody = true;
        return nullptr;
    }
    std::memcpy(addr.sun_path, path.constData(), path.size());

    const auto deadline = TClock::now() + AWait;
    for (;;) {
        // Each attempt gets a new socket; the previous one is closed as its TFd goes out of scope.
        auto sock = std::make_unique<TFd>(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (sock->Get() < 0) {
            return nullptr;
        }
        switch (ConnectOnce(sock->Get(), addr)) {
            case TConnect::Done:
                return sock;
            case TConnect::Failed:
                return nullptr;
            case TConnect::NobodyYet:
                break;
        }
        // Gives up when the next attempt would fall after the deadline. A wait of 0 thus means a
        // single attempt, and 100 ms allows about four: at 0, 25, 50 and 75 ms.
        if (TClock::now() + RetryPause > deadline) {
            varNobody = true;
            return nullptr;
        }
        std::this_thread::sleep_for(RetryPause);
    }
}

// Reads exactly ACount bytes before ADeadline.
bool ReadExactly(int AFd, char* AData, qsizetype ACount, TClock::time_point ADeadline) {
    qsizetype done = 0;
    while (done < ACount) {
        // The receive time-out starts anew with each recv(), so a peer that trickles single bytes
        // is stopped only by this check.
        if (TClock::now() >= ADeadline) {
            return false;
        }
        const ssize_t n = ::recv(AFd, AData + done, ACount - done, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;  // closed, or the receive time-out passed
        }
        done += n;
    }
    return true;
}

}  // namespace

bool SendMacroLines(const QString& ASocketPath, const QStringList& ALines, milliseconds AWait) {
    // An empty frame means there is nothing to send, so no connection is tried.
    const QByteArray frame = EncodeMacroFrame(ALines);
    if (frame.isEmpty()) {
        return false;
    }
    bool nobody = false;
    const auto sock = ConnectTo(ASocketPath, AWait, nobody);
    return sock && PeerIsThisUser(sock->Get()) && WriteAll(sock->Get(), frame);
}

TStatusAsk AskStatus(const QString& ASocketPath) {
    bool nobody = false;
    // No waiting: a status request asks whoever is there now, so an absent instance is reported
    // after one attempt.
    const auto sock = ConnectTo(ASocketPath, milliseconds(0), nobody);
    if (!sock) {
        return {nobody ? TStatusAsk::NoInstance : TStatusAsk::NoAnswer, {}};
    }
    const int fd = sock->Get();
    if (!PeerIsThisUser(fd) || !WriteAll(fd, EncodeMacroFrame({StatusRequestLine}))) {
        return {TStatusAsk::NoAnswer, {}};
    }
    // One deadline covers header and text together.
    const auto deadline = TClock::now() + AnswerTimeout;
    SetIoTimeout(fd, SO_RCVTIMEO);
    char header[4];
    if (!ReadExactly(fd, header, sizeof header, deadline)) {
        return {TStatusAsk::NoAnswer, {}};
    }
    const quint32 length = MacroFrameLength(header);
    // Checked before the buffer is allocated, since the length is the peer's claim.
    if (length > MaxStatusAnswerBytes) {
        return {TStatusAsk::NoAnswer, {}};
    }
    QByteArray text(qsizetype(length), '\0');
    if (!ReadExactly(fd, text.data(), text.size(), deadline)) {
        return {TStatusAsk::NoAnswer, {}};
    }
    // A length of 0 also ends here, as an answer with empty text.
    return {TStatusAsk::Answered, text};
}
