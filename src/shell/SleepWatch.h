#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

// Says when the machine is about to sleep and when it woke, and holds the sleep back for a
// moment so that what must come before it can. On Linux logind says so on the system bus and
// hands out the lock that holds the sleep back; without the bus or without logind the watch
// stays silent and says nothing about it, for the program runs as well without it. Another
// system brings its own SleepWatch.cpp behind this header.
class TSleepWatch : public QObject {
    Q_OBJECT
public:
    // How long the sleep waits at most for SleepReady (logind lets a lock delay it 5 s).
    static constexpr int DefaultHoldMs = 4000;

    // ABusAddress: the D-Bus address logind is on; empty for the system bus.
    explicit TSleepWatch(const QString& ABusAddress = {}, QObject* AParent = nullptr);
    ~TSleepWatch() override;
    TSleepWatch(const TSleepWatch&) = delete;
    TSleepWatch& operator=(const TSleepWatch&) = delete;

    void SetHoldMs(int AMs);
    // True while the watch holds a coming sleep back: from the start and from each wake until
    // the work of AboutToSleep is done or the hold runs out.
    bool HoldsSleep() const;
    // What AboutToSleep started is done: the machine may sleep. Outside a sleep it does nothing,
    // so that the end of work that outlasted its hold keeps the next sleep held.
    void SleepReady();

Q_SIGNALS:
    // The machine sleeps once SleepReady is called or the hold runs out.
    void AboutToSleep();
    // The machine woke, or the sleep it was about to go to was called off.
    void Woke();

private Q_SLOTS:
    // The system's word: ASleeping true before the sleep, false after it.
    void PrepareForSleep(bool ASleeping);

private:
    void TakeHold();
    void ReleaseHold();

    struct THold;  // the system's lock on the sleep
    std::unique_ptr<THold> FHold;
    QTimer* FHoldTimer = nullptr;
    bool FSleeping = false;
};
