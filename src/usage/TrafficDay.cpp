#include "usage/TrafficDay.h"

#include <QTimer>

#include <memory>

#include "history/UsageRecorder.h"
#include "router/TrafficReadJob.h"
#include "shell/SettingsFile.h"

TTrafficDay::TTrafficDay(THWD15Worker& AHWD15, const QString& AIniFileName, TClock AClock,
                         TUsageRecorder* ARecorder, QObject* AParent)
    : QObject(AParent),
      FHWD15(&AHWD15),
      FIniFileName(AIniFileName),
      FRecorder(ARecorder),
      FClock(AClock ? std::move(AClock) : TClock([] { return QDateTime::currentDateTime(); })) {
    FDayChangeTimer = new QTimer(this);
    FDayChangeTimer->setSingleShot(true);
    FDayChangeTimer->setTimerType(Qt::PreciseTimer);  // a coarse one may fire seconds early
    connect(FDayChangeTimer, &QTimer::timeout, this, &TTrafficDay::DayChangeTick);
    FLastTickDate = FClock().date();
    FDayChangeTimer->start(DayChangeIntervalMs(FClock().time()));
}

void TTrafficDay::Read(TRouterJobKind AKind, std::function<void()> AThen) {
    // Known once RunTrafficRead returns, which is before any continuation runs.
    auto job = std::make_shared<THWD15Worker::TJobId>(0);
    *job = RunTrafficRead(*FHWD15, this, AKind,
                          [this, job, then = std::move(AThen)](std::optional<TTrafficRead> ARead) {
                              if (ARead) {
                                  if (FRecorder != nullptr) {
                                      FRecorder->Book(*ARead, *job);
                                  }
                                  Apply(*ARead, *job);
                              }
                              if (then) {
                                  then();
                              }
                          });
}

void TTrafficDay::Apply(const TTrafficRead& ARead, THWD15Worker::TJobId AReadJob) {
    // Those who joined one read get it one after the other; the first applies it.
    if (AReadJob != 0 && AReadJob == FLastJob) {
        return;
    }
    FLastJob = AReadJob;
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
    const bool update = DayChangeUpdates(now, FLastTickDate);
    FLastTickDate = now.date();
    auto again = [this] {
        FDayChangeTimer->start(DayChangeIntervalMs(FClock().time()));
        Q_EMIT DayChangeFinished();
    };
    if (update) {
        Read(TRouterJobKind::Background, again);
    } else {
        again();
    }
}
