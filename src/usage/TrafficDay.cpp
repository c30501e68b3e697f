/*
 * Keeps one day's traffic current by passing each counter read the recorder announces through
 * Apply, whoever asked for it. Apply updates the settings file first, then the day in memory, and
 * emits Changed last, so that slots find the new values. A single-shot timer, started anew after
 * each tick, asks for a read of its own when the date calls for one.
 */
#include "usage/TrafficDay.h"

#include <QTimer>

#include "history/UsageRecorder.h"
#include "shell/SettingsFile.h"

TTrafficDay::TTrafficDay(TUsageRecorder& ARecorder, const QString& AIniFileName, TClock AClock,
                         QObject* AParent)
    : QObject(AParent),
      FRecorder(&ARecorder),
      FIniFileName(AIniFileName),
      FClock(AClock ? std::move(AClock) : TClock([] { return QDateTime::currentDateTime(); })) {
    connect(FRecorder, &TUsageRecorder::CountersRead, this, &TTrafficDay::Apply);
    FDayChangeTimer = new QTimer(this);
    FDayChangeTimer->setSingleShot(true);
    FDayChangeTimer->setTimerType(Qt::PreciseTimer);  // a coarse one may fire seconds early
    connect(FDayChangeTimer, &QTimer::timeout, this, &TTrafficDay::DayChangeTick);
    FLastTickDate = FClock().date();
    FDayChangeTimer->start(DayChangeIntervalMs(FClock().time()));
}

void TTrafficDay::Read(TRouterJobKind AKind, std::function<void()> AThen) {
    FRecorder->ReadCounters(TCountersFor::Day, AKind, std::move(AThen));
}

void TTrafficDay::Apply(const TTrafficRead& ARead) {
    TSettingsFile file(FIniFileName);
    // A refused write leaves the file as it was; the day goes on from memory.
    const TTrafficUpdate update = UpdateTrafficFile(file, ARead, FClock(), &FUnsaved);
    FSaveError = update.Saved ? QString() : update.Error;
    if (!update.Step.NewBaseline) {
        FToday = update.Step;
    }
    FLastRead = ARead;
    Q_EMIT Changed();
}

void TTrafficDay::DayChangeTick() {
    FDayChangeTimer->stop();
    const QDateTime now = FClock();
    // The comparison needs the date of the previous tick, so it must come before the next line
    // overwrites it.
    const bool update = DayChangeUpdates(now, FLastTickDate);
    FLastTickDate = now.date();
    auto again = [this] {
        FDayChangeTimer->start(DayChangeIntervalMs(FClock().time()));
        Q_EMIT DayChangeFinished();
    };
    if (update) {
        // The timer starts again only once the read has ended, even in failure, so ticks neither
        // overlap a read nor stop after a failed one.
        Read(TRouterJobKind::Background, again);
    } else {
        again();
    }
}
