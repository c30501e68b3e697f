/*
 * Connects a non-blocking socket and polls it in slices, looking at the abort flag and the
 * deadline between them. Every failure after the socket exists closes it before returning; on
 * success the caller owns the descriptor, which is still non-blocking. The two flags are set here
 * but never cleared, so they must come in false.
 */
#include "router/TcpConnect.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

int TcpConnect(const QHostAddress& AAddress, quint16 APort, const QDeadlineTimer& AUntil,
               const std::atomic<bool>& AAborted, int ASliceMs, bool& varTimedOut, bool& varAborted,
               QString& varText) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (AAddress.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(APort);
        const Q_IPV6ADDR bytes = AAddress.toIPv6Address();
        std::memcpy(&v6->sin6_addr, bytes.c, sizeof(bytes.c));
        length = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(APort);
        // toIPv4Address() gives host byte order, hence htonl(); the IPv6 bytes above are in
        // network order already.
        v4->sin_addr.s_addr = htonl(AAddress.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    const int fd = socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        varText = qt_error_string(errno);
        return -1;
    }
    int error = 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
        // EINPROGRESS is the normal start of a non-blocking connect; any other errno is final and
        // skips the loop.
        error = errno == EINPROGRESS ? 0 : errno;
        while (error == 0) {
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, ASliceMs) > 0) {
                socklen_t size = sizeof(error);
                // A refused connect makes the socket writable as well, so only SO_ERROR tells
                // success (0) from failure.
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                    error = errno;
                }
                break;
            }
            // Reached after an empty slice or an interrupted poll(), so a connect that has just
            // finished wins over an abort or an expired deadline.
            if (AAborted.load()) {
                varAborted = true;
                break;
            }
            if (AUntil.hasExpired()) {
                varTimedOut = true;
                break;
            }
        }
    }
    if (error != 0 || varAborted || varTimedOut) {
        if (error != 0) {
            varText = qt_error_string(error);
        }
        close(fd);
        return -1;
    }
    return fd;
}
