/*
 * Turns logind's PrepareForSleep signal into AboutToSleep and Woke, and keeps a delay lock between
 * sleeps so that listeners get time to work. The lock is requested at construction and again after
 * each wake. Once a sleep is announced, SleepReady or the timer gives it up, whichever comes
 * first. FSleeping ties these together: it decides whether SleepReady counts and whether a late
 * lock is kept. Built without D-Bus, the same methods exist but hold nothing.
 */
#include "shell/SleepWatch.h"

#include <QLoggingCategory>
#include <QTimer>

#ifdef ROAMLET_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#endif

namespace {

// Off by default: a machine without logind is no fault of the user's.
Q_LOGGING_CATEGORY(SleepLog, "roamlet.sleep", QtWarningMsg)

#ifdef ROAMLET_HAVE_DBUS
const QString LogindService = QStringLiteral("org.freedesktop.login1");
const QString LogindPath = QStringLiteral("/org/freedesktop/login1");
const QString LogindManager = QStringLiteral("org.freedesktop.login1.Manager");
#endif

}  // namespace

#ifdef ROAMLET_HAVE_DBUS

// Defined here and not in the header, so the D-Bus types stay out of it and the build without
// D-Bus can have an empty one.
struct TSleepWatch::THold {
    QString ConnectionName;  // a private bus's; empty for the system bus
    bool Connected = false;
    bool Taking = false;         // an Inhibit call is under way
    QDBusUnixFileDescriptor Fd;  // logind's delay lock while valid; closing it lets sleep come

    QDBusConnection Bus() const {
        return ConnectionName.isEmpty() ? QDBusConnection::systemBus()
                                        : QDBusConnection(ConnectionName);
    }
};

TSleepWatch::TSleepWatch(const QString& ABusAddress, QObject* AParent)
    : QObject(AParent), FHold(std::make_unique<THold>()) {
    FHoldTimer = new QTimer(this);
    FHoldTimer->setSingleShot(true);
    FHoldTimer->setInterval(DefaultHoldMs);
    connect(FHoldTimer, &QTimer::timeout, this, &TSleepWatch::ReleaseHold);
    if (!ABusAddress.isEmpty()) {
        // The object's address makes the name unique among living watches; two with the same name
        // would share one connection.
        FHold->ConnectionName =
            QStringLiteral("roamlet-sleep-%1").arg(reinterpret_cast<quintptr>(this));
        QDBusConnection::connectToBus(ABusAddress, FHold->ConnectionName);
    }
    QDBusConnection bus = FHold->Bus();
    FHold->Connected = bus.isConnected();
    if (!FHold->Connected) {
        qCInfo(SleepLog) << "no system bus: sleep is not watched";
        return;
    }
    // The slot is found by its text at run time, so renaming it or changing its bool parameter
    // breaks the link without a compile error.
    bus.connect(LogindService, LogindPath, LogindManager, QStringLiteral("PrepareForSleep"), this,
                SLOT(PrepareForSleep(bool)));
    TakeHold();
}

TSleepWatch::~TSleepWatch() {
    // Only a private connection is closed; the system bus connection is shared by the whole
    // process.
    if (!FHold->ConnectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(FHold->ConnectionName);
    }
}

bool TSleepWatch::HoldsSleep() const {
    return FHold->Fd.isValid();
}

// Asks without blocking, so HoldsSleep stays false until the reply is in. The guards keep it to
// one request and one lock at a time.
void TSleepWatch::TakeHold() {
    if (!FHold->Connected || FHold->Taking || FHold->Fd.isValid()) {
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(LogindService, LogindPath, LogindManager, "Inhibit");
    // Inhibit takes what, who, why and mode in this order. "delay" only postpones the sleep, where
    // "block" would forbid it.
    call << QStringLiteral("sleep") << QStringLiteral("Roamlet")
         << tr("スリープ前の通信量を記録します") << QStringLiteral("delay");
    FHold->Taking = true;
    auto* watcher = new QDBusPendingCallWatcher(FHold->Bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* AWatcher) {
                AWatcher->deleteLater();
                // Cleared before the error check, so that a refused request does not bar the next
                // attempt.
                FHold->Taking = false;
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *AWatcher;
                if (reply.isError()) {
                    qCInfo(SleepLog) << "no sleep lock:" << reply.error().message();
                    return;
                }
                // A lock that comes once the sleep is under way would only hold it up.
                if (!FSleeping) {
                    FHold->Fd = reply.value();
                }
            });
}

void TSleepWatch::ReleaseHold() {
    // A timer left running after an early SleepReady could fire after the wake and drop the lock
    // taken for the next sleep.
    FHoldTimer->stop();
    FHold->Fd = QDBusUnixFileDescriptor();
}

#else  // no D-Bus: nothing says when the machine sleeps

struct TSleepWatch::THold {};

TSleepWatch::TSleepWatch(const QString&, QObject* AParent)
    : QObject(AParent), FHold(std::make_unique<THold>()) {
    // Needed here as well, because SetHoldMs and ReleaseHold use the timer without a null check.
    FHoldTimer = new QTimer(this);
    FHoldTimer->setSingleShot(true);
    qCInfo(SleepLog) << "built without D-Bus: sleep is not watched";
}

TSleepWatch::~TSleepWatch() = default;

bool TSleepWatch::HoldsSleep() const {
    return false;
}

void TSleepWatch::TakeHold() {}

void TSleepWatch::ReleaseHold() {
    FHoldTimer->stop();
}

#endif

void TSleepWatch::SetHoldMs(int AMs) {
    FHoldTimer->setInterval(AMs);
}

void TSleepWatch::SleepReady() {
    if (FSleeping) {
        ReleaseHold();
    }
}

void TSleepWatch::PrepareForSleep(bool ASleeping) {
    // Set before the signal, so a listener that calls SleepReady straight from AboutToSleep is
    // heard.
    FSleeping = ASleeping;
    if (ASleeping) {
        // Started before the signal for the same reason: that direct call stops it again.
        FHoldTimer->start();
        Q_EMIT AboutToSleep();
    } else {
        // When a sleep is called off, its timer may still be running and must not cut short the
        // new hold.
        ReleaseHold();
        TakeHold();
        Q_EMIT Woke();
    }
}
