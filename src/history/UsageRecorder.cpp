#include "history/UsageRecorder.h"

#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

#include "history/QuotaAlerts.h"
#include "router/TrafficReadJob.h"

namespace {

constexpr int ReadIntervalMs = 5 * 60 * 1000;
// After a wake the network often takes a while to come back: two minutes of quick retries.
constexpr int WakeRetryMs = 30 * 1000;
constexpr int WakeRetries = 4;
// A read booked this recently leaves nothing worth an end's wait.
constexpr qint64 EndReadAfterSecs = 60;
// An evening moment that cannot be placed (a local time the clock skips) waits this long.
constexpr qint64 MinEveningDelayMs = 1000;

// The first moment after ANow at which the evening state changes by the clock alone: an
// evening's start or end, or midnight, which moves the days the limit counts.
QDateTime NextEveningMoment(const TQuotaSettings& AQuota, const QDateTime& ANow) {
    const QDate today = ANow.date();
    QDateTime next(today.addDays(1), QTime(0, 0));
    for (const QDate& day : {today.addDays(-1), today}) {
        for (const QDateTime& moment : {EveningStart(AQuota.EveningFrom, day),
                                        EveningEnd(AQuota.EveningFrom, AQuota.EveningTo, day)}) {
            if (moment > ANow && moment < next) {
                next = moment;
            }
        }
    }
    return next;
}

}  // namespace

TUsageRecorder::TUsageRecorder(THWD15Worker& AHWD15, TUsageHistory& AHistory,
                               const QString& AIniFileName, TClock AClock, QObject* AParent)
    : QObject(AParent),
      FHWD15(&AHWD15),
      FHistory(&AHistory),
      FIniFileName(AIniFileName),
      FClock(AClock ? std::move(AClock) : TClock([] { return QDateTime::currentDateTime(); })),
      FQuota(ReadQuotaSettings(AIniFileName)) {
    FReadTimer = new QTimer(this);
    FReadTimer->setSingleShot(true);
    FReadTimer->setInterval(ReadIntervalMs);
    connect(FReadTimer, &QTimer::timeout, this, &TUsageRecorder::ReadNow);
    FReadTimer->start();
    FEveningTimer = new QTimer(this);
    FEveningTimer->setSingleShot(true);
    FEveningTimer->setTimerType(Qt::PreciseTimer);  // a coarse one may fire minutes early
    connect(FEveningTimer, &QTimer::timeout, this, &TUsageRecorder::EveningMoment);
    // A start inside a limited evening gives its notice once the event loop runs, when the
    // windows that show it are connected.
    FEveningTimer->start(0);
    // Warnings wait for the first booking: nobody listens yet, and a warning taken now would
    // never be seen.
    UpdateTotals();
}

void TUsageRecorder::ReadNow() {
    Read(TRouterJobKind::Background);
}

void TUsageRecorder::ReadAfterWake() {
    FWakeRetries = WakeRetries;
    Read(TRouterJobKind::Background);
}

void TUsageRecorder::ReadBeforeEnd() {
    // Only a router that answered in this run is waited for: one that never did may hang.
    if (FLastReadFailed || !FLastBooked.isValid() ||
        FLastBooked.secsTo(FClock()) < EndReadAfterSecs) {
        return;
    }
    Read(TRouterJobKind::Command);
}

void TUsageRecorder::ReadBeforeSleep(std::function<void()> ADone) {
    if (FLastReadFailed || !FLastBooked.isValid()) {
        ADone();
        return;
    }
    Read(TRouterJobKind::Command, std::move(ADone));
}

void TUsageRecorder::Read(TRouterJobKind AKind, std::function<void()> AThen) {
    ReadCounters(TCountersFor::Recorder, AKind, std::move(AThen));
}

void TUsageRecorder::ReadCounters(TCountersFor AFor, TRouterJobKind AKind,
                                  std::function<void()> AThen) {
    const bool own = AFor == TCountersFor::Recorder;
    if (own) {
        FReadTimer->stop();
    }
    const bool shared = AKind == TRouterJobKind::Background;
    if (shared && FWaitingRead) {
        FWaitingRead->Recorder = FWaitingRead->Recorder || own;
        if (AThen) {
            FWaitingRead->Then << std::move(AThen);
        }
        return;
    }
    auto askers = std::make_shared<TAskers>();
    askers->Recorder = own;
    if (AThen) {
        askers->Then << std::move(AThen);
    }
    auto done = [this, askers](std::optional<TTrafficRead> ARead) {
        if (FWaitingRead == askers) {
            FWaitingRead.reset();
        }
        ReadDone(ARead, *askers);
    };
    if (RunTrafficRead(*FHWD15, this, AKind, std::move(done)) != 0 && shared) {
        FWaitingRead = askers;
    }
}

void TUsageRecorder::ReadDone(const std::optional<TTrafficRead>& ARead, const TAskers& AAskers) {
    if (ARead) {
        FLastReadFailed = false;
        FWakeRetries = 0;
        Booked(*ARead);
        Q_EMIT CountersRead(*ARead);
    } else if (AAskers.Recorder) {
        FLastReadFailed = true;
        if (FWakeRetries > 0) {
            --FWakeRetries;
            FReadTimer->start(WakeRetryMs);
        } else {
            FReadTimer->start(ReadIntervalMs);
        }
    }
    if (AAskers.Recorder) {
        Q_EMIT ReadFinished(ARead.has_value());
    }
    for (const auto& then : AAskers.Then) {
        then();
    }
}

void TUsageRecorder::WriteCsvAfterReads(const QString& AFileName, std::function<void(bool)> ADone) {
    FHWD15->RunAfterShared(this, TrafficReadKey, [this, AFileName, done = std::move(ADone)] {
        done(WriteCsv(AFileName));
    });
}

void TUsageRecorder::Booked(const TTrafficRead& ARead) {
    const QDateTime now = FClock();
    FHistory->Record(ARead, now);
    FLastBooked = now;
    FReadTimer->start(ReadIntervalMs);  // five minutes after the last read, whoever made it
    Evaluate();
    Q_EMIT HistoryChanged();
}

void TUsageRecorder::QuotaChanged() {
    FQuota = ReadQuotaSettings(FIniFileName);
    Evaluate();
    Q_EMIT HistoryChanged();
}

void TUsageRecorder::SetGuardStates(const TGuardStates& AStates) {
    FGuards = AStates;
    if (FUsage) {
        FUsage->Guards = AStates;
    }
}

void TUsageRecorder::UpdateTotals() {
    FUsage = ReadUsageNow(*FHistory, FQuota, FClock());
    if (FUsage) {
        FUsage->Guards = FGuards;
    }
    UpdateHintLine();
}

void TUsageRecorder::SetNoLimitNow(bool ANoLimit) {
    if (ANoLimit != FNoLimitNow) {
        FNoLimitNow = ANoLimit;
        UpdateHintLine();
    }
}

void TUsageRecorder::UpdateHintLine() {
    const QString line =
        FUsage ? UsageHintLine(FUsage->Totals, FQuota, FUsage->Evening, FNoLimitNow) : QString();
    if (line != FHintLine) {
        FHintLine = line;
        Q_EMIT HintLineChanged(line);
    }
}

void TUsageRecorder::Evaluate() {
    UpdateTotals();
    if (!FUsage) {
        EveningCheck();
        return;
    }
    const QDateTime now = FClock();
    // Of the levels newly reached in one window only the highest is shown; the lower ones are
    // taken with it, so that they never come after it.
    std::optional<TQuotaAlert> shown;
    QList<TTake> takes;
    for (const TQuotaAlert& alert : DueQuotaAlerts(FUsage->Totals, FQuota, now.date())) {
        if (!Due(alert.Key, alert.Level)) {
            continue;
        }
        if (shown && shown->Key != alert.Key) {
            Raise(shown->Text, std::exchange(takes, {}));
        }
        takes.append({alert.Key, alert.Level});
        shown = alert;
    }
    if (shown) {
        Raise(shown->Text, takes);
    }
    EveningCheck();
}

void TUsageRecorder::EveningMoment() {
    UpdateTotals();
    EveningCheck();
}

void TUsageRecorder::EveningCheck() {
    FEveningTimer->stop();
    if (FQuota.RecentMB <= 0 || !FQuota.HasEvening()) {
        return;
    }
    const QDateTime now = FClock();
    if (FUsage && FUsage->Evening) {
        const auto notice = EveningNotice(*FUsage->Evening, FQuota);
        // Remembered in the history once shown, so that a restart inside the same evening says
        // nothing.
        if (notice && Due(notice->Key, 100)) {
            Raise(notice->Text, {{notice->Key, 100}});
        }
    }
    // Also set anew at every booking, which puts it right after a suspend or a clock change.
    const qint64 delay = now.msecsTo(NextEveningMoment(FQuota, now));
    FEveningTimer->start(static_cast<int>(std::max(delay, MinEveningDelayMs)));
}

bool TUsageRecorder::Due(const QString& AKey, int ALevel) {
    // Nothing is due while the history is paused: a warning given then could not be remembered.
    const std::optional<int> taken = FHistory->RememberedLevel(AKey);
    return taken && *taken < ALevel && FRaisedLevels.value(AKey) < ALevel;
}

void TUsageRecorder::Raise(const QString& AText, const QList<TTake>& ATakes) {
    for (const TTake& take : ATakes) {
        FRaisedLevels[take.Key] = std::max(FRaisedLevels.value(take.Key), take.Level);
    }
    const int notice = ++FLastNotice;
    FRaised.insert(notice, ATakes);
    Q_EMIT AlertRaised(AText, notice);
}

void TUsageRecorder::NoticeShown(int ANotice) {
    const QDateTime now = FClock();
    for (const TTake& take : FRaised.take(ANotice)) {
        FHistory->Remember(take.Key, take.Level, now);
    }
}

bool TUsageRecorder::WriteCsv(const QString& AFileName) {
    const auto days = FHistory->AllDays();
    if (!days) {
        return false;
    }
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(HistoryDayTable(*days, u',').toUtf8());
    return file.commit();
}
