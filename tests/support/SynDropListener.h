#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// A loopback port whose connects are never answered, as behind a router that drops SYNs: a
// listener that never accepts, with a backlog of 0 whose queue its own connections fill, so the
// kernel drops every later SYN.
class TSynDropListener {
public:
    TSynDropListener() {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (FListener < 0 ||
            ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(FListener, 0) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        FPort = ntohs(address.sin_port);
        // Fill until a connect stays unanswered.
        for (int i = 0; i < 16 && !FFull; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (filler < 0) {
                return;
            }
            FFillers.push_back(filler);
            ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            pollfd wait{filler, POLLOUT, 0};
            FFull = ::poll(&wait, 1, 300) == 0;
        }
    }

    ~TSynDropListener() {
        for (const int filler : FFillers) {
            ::close(filler);
        }
        if (FListener >= 0) {
            ::close(FListener);
        }
    }

    TSynDropListener(const TSynDropListener&) = delete;
    TSynDropListener& operator=(const TSynDropListener&) = delete;

    // The queue is full: connects to Port() now go unanswered.
    bool Ready() const { return FFull; }
    quint16 Port() const { return FPort; }

private:
    int FListener = -1;
    quint16 FPort = 0;
    bool FFull = false;
    std::vector<int> FFillers;
};
