#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "router/HWD15Worker.h"
#include "router/TrafficLog.h"
#include "usage/TrafficRules.h"

class QTimer;
class TUsageRecorder;

// The day's traffic, whether the data usage window is built or not: the day's baseline in the
// settings file, kept by every read of the counters the usage recorder tells of (those asked
// here, and the recorder's own), and what the window shows of it. Built at the start, whose read
// takes the day's baseline; a new day takes a new one just after midnight.
class TTrafficDay : public QObject {
    Q_OBJECT
public:
    using TClock = std::function<QDateTime()>;

    // ARecorder outlives it; every read of the counters goes through it. AClock gives local now
    // (the wall clock when empty).
    TTrafficDay(TUsageRecorder& ARecorder, const QString& AIniFileName, TClock AClock = {},
                QObject* AParent = nullptr);

    // Asks the recorder for a read of the counters as AKind (a background one joins a read still
    // waiting); the day takes it as it takes every read the recorder tells of. AThen runs after
    // that, or after the read failed.
    void Read(TRouterJobKind AKind, std::function<void()> AThen = {});

    // Today's traffic and its baseline, as of the last read on the baseline's own day; none
    // before one. A read that takes a new baseline leaves it as it was.
    const std::optional<TTrafficStep>& Today() const { return FToday; }
    // The router's counters at the last read; none before one.
    const std::optional<TTrafficRead>& LastRead() const { return FLastRead; }
    // Why the day's baseline could not be saved; empty while it is.
    const QString& SaveError() const { return FSaveError; }
    bool Saved() const { return FSaveError.isEmpty(); }
    QDateTime Now() const { return FClock(); }

    QTimer* DayChangeTimer() const { return FDayChangeTimer; }
    // Just after each full minute: the first tick of a new day takes a new baseline.
    void DayChangeTick();

Q_SIGNALS:
    // A read was applied: views show the day anew.
    void Changed();
    // A clock tick is done (tests wait for it).
    void DayChangeFinished();

private:
    // A read the recorder booked: the day's baseline kept, today's traffic counted.
    void Apply(const TTrafficRead& ARead);

    TUsageRecorder* const FRecorder;
    const QString FIniFileName;
    TClock FClock;
    std::optional<TTrafficStep> FToday;
    std::optional<TTrafficRead> FLastRead;
    QString FSaveError;
    QDate FLastTickDate;
    // The day's sections while the settings file refuses them.
    std::optional<TTrafficUnsaved> FUnsaved;
    QTimer* FDayChangeTimer = nullptr;
};
