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
// settings file, kept by every read of the counters (its own, and those the usage recorder
// makes), and what the window shows of it. Built at the start, whose read takes the day's
// baseline; a new day takes a new one just after midnight.
class TTrafficDay : public QObject {
    Q_OBJECT
public:
    using TClock = std::function<QDateTime()>;

    // AHWD15 and ARecorder outlive it. ARecorder books the reads it makes itself (none: no
    // history). AClock gives local now (the wall clock when empty).
    TTrafficDay(THWD15Worker& AHWD15, const QString& AIniFileName, TClock AClock = {},
                TUsageRecorder* ARecorder = nullptr, QObject* AParent = nullptr);

    // Reads the counters as AKind (background reads are shared with the recorder's) and applies
    // the read. AThen runs whatever happened.
    void Read(TRouterJobKind AKind, std::function<void()> AThen = {});
    // Applies a read made elsewhere. AReadJob: the worker's job that made it, so that a read
    // shared by two askers is applied once.
    void Apply(const TTrafficRead& ARead, THWD15Worker::TJobId AReadJob = 0);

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
    THWD15Worker* const FHWD15;
    const QString FIniFileName;
    TUsageRecorder* const FRecorder;
    TClock FClock;
    std::optional<TTrafficStep> FToday;
    std::optional<TTrafficRead> FLastRead;
    QString FSaveError;
    THWD15Worker::TJobId FLastJob = 0;
    QDate FLastTickDate;
    // The day's sections while the settings file refuses them.
    std::optional<TTrafficUnsaved> FUnsaved;
    QTimer* FDayChangeTimer = nullptr;
};
