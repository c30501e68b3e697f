/*
 * Wraps a single-shot QTimer that is rearmed after each tick, with every change of interval or
 * state passing through Restart, which schedules nothing for an interval QTimer cannot hold.
 */
#include "tray/StateCheckTimer.h"

#include <limits>

TStateCheckTimer::TStateCheckTimer(QObject* AParent) : QObject(AParent) {
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::CoarseTimer);
    // Periodic while enabled, as long as the handler does not switch it off.
    connect(&FTimer, &QTimer::timeout, this, [this] {
        Q_EMIT Timeout();
        // A handler that called SetInterval or SetEnabled(true) has already started the next
        // countdown.
        if (FEnabled && !FTimer.isActive()) {
            Restart();
        }
    });
}

quint32 TStateCheckTimer::IntervalFromSeconds(qint32 ASeconds) {
    // -1 wraps to 4294966296 ms, which Restart never schedules.
    return quint32(ASeconds) * 1000u;
}

void TStateCheckTimer::SetInterval(quint32 AMs) {
    FInterval = AMs;
    if (FEnabled) {
        Restart();
    }
}

void TStateCheckTimer::SetEnabled(bool AEnabled) {
    FEnabled = AEnabled;
    Restart();
}

void TStateCheckTimer::Restart() {
    FTimer.stop();
    const bool fits = FInterval > 0 && FInterval <= quint32(std::numeric_limits<int>::max());
    if (FEnabled && fits) {
        FTimer.start(int(FInterval));
    }
}
