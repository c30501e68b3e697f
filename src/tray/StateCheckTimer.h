#pragma once

#include <QObject>
#include <QTimer>

// A poll timer that, like the classic component timers, can be enabled with an interval it will
// never fire at: 0 ms, or a count of milliseconds beyond what QTimer can hold. A bare QTimer
// would fire on every idle pass at 0 ms and hammer the router.
class TStateCheckTimer : public QObject {
    Q_OBJECT
public:
    explicit TStateCheckTimer(QObject* AParent = nullptr);

    // "UpdateSec" × 1000, taken as an unsigned 32-bit count of milliseconds.
    static quint32 IntervalFromSeconds(qint32 ASeconds);

    quint32 Interval() const { return FInterval; }
    void SetInterval(quint32 AMs);
    bool Enabled() const { return FEnabled; }
    // Enabling (again) starts the countdown afresh.
    void SetEnabled(bool AEnabled);
    // True while a tick is actually scheduled.
    bool WillFire() const { return FTimer.isActive(); }

Q_SIGNALS:
    void Timeout();

private:
    void Restart();

    QTimer FTimer;
    quint32 FInterval = 0;
    bool FEnabled = false;
};
