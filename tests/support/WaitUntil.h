#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Serves the calling thread's events until ACondition holds; false when AGuardMs pass first.
// The limit only guards against a hang; it is no measure of speed.
inline bool WaitUntil(const std::function<bool()>& ACondition, int AGuardMs = 10000) {
    const QDeadlineTimer guard(AGuardMs);
    while (!ACondition()) {
        if (guard.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
