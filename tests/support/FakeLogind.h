#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStringList>

#include <poll.h>
#include <unistd.h>
#include <vector>

#include "support/WaitUntil.h"

// A private bus (dbus-daemon) with a stand-in for logind on it: it hands out delay locks as
// logind does, one end of a pipe each, and says when the machine sleeps and wakes.
class TFakeLogind : public QDBusVirtualObject {
public:
    TFakeLogind() = default;
    ~TFakeLogind() override {
        if (FConnected) {
            QDBusConnection(ConnectionName).unregisterObject(Path);
            QDBusConnection::disconnectFromBus(ConnectionName);
        }
        for (int fd : FReadEnds) {
            ::close(fd);
        }
        FBus.kill();
        FBus.waitForFinished();
    }

    // Starts the bus; AWithLogind false leaves it without logind. False when that fails.
    bool Start(bool AWithLogind = true) {
        FBus.setProgram(QStringLiteral("dbus-daemon"));
        FBus.setArguments({"--session", "--nofork", "--print-address"});
        FBus.start();
        if (!FBus.waitForStarted() || !WaitUntil([&] { return FBus.canReadLine(); })) {
            return false;
        }
        FAddress = QString::fromUtf8(FBus.readLine()).trimmed();
        if (!AWithLogind) {
            return true;
        }
        QDBusConnection bus = QDBusConnection::connectToBus(FAddress, ConnectionName);
        FConnected = bus.isConnected();
        return FConnected && bus.registerService(Service) && bus.registerVirtualObject(Path, this);
    }
    const QString& Address() const { return FAddress; }

    // Each Inhibit call's four arguments: what, who, why, mode.
    const QList<QStringList>& Inhibits() const { return FInhibits; }
    // Locks handed out whose holder has not closed them yet.
    int HeldLocks() const {
        int held = 0;
        for (int fd : FReadEnds) {
            pollfd p{fd, POLLIN, 0};
            held += ::poll(&p, 1, 0) == 0 ? 1 : 0;  // no hang-up yet
        }
        return held;
    }
    void PrepareForSleep(bool ASleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(Path, Manager, "PrepareForSleep");
        signal << ASleeping;
        QDBusConnection(ConnectionName).send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override {
        if (AMessage.interface() != Manager || AMessage.member() != u"Inhibit") {
            return false;
        }
        QStringList arguments;
        for (const QVariant& a : AMessage.arguments()) {
            arguments << a.toString();
        }
        FInhibits << arguments;
        int ends[2];
        if (::pipe(ends) != 0) {
            return false;
        }
        FReadEnds.push_back(ends[0]);
        // The message holds its own copy: once sent, the holder's is the only write end left.
        AConnection.send(
            AMessage.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
        return true;
    }

private:
    static constexpr const char* ConnectionName = "roamlet-fake-logind";
    static inline const QString Service = QStringLiteral("org.freedesktop.login1");
    static inline const QString Path = QStringLiteral("/org/freedesktop/login1");
    static inline const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");

    QProcess FBus;
    QString FAddress;
    bool FConnected = false;
    QList<QStringList> FInhibits;
    std::vector<int> FReadEnds;
};
