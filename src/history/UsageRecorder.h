#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "history/EveningRules.h"
#include "history/UsageHistory.h"
#include "router/HWD15Worker.h"

class QTimer;

// Keeps the usage history up to date while the program runs: books every read of the counters
// (its own, every five minutes without another, and those the data usage window makes), and
// raises the quota warnings, the evening notice and the tray hint's totals line from what is
// booked.
class TUsageRecorder : public QObject {
    Q_OBJECT
public:
    using TClock = std::function<QDateTime()>;

    // AHistory and AHWD15 outlive the recorder. AClock gives local now (the wall clock when
    // empty). The first own read comes five minutes after the last booked one.
    TUsageRecorder(THWD15Worker& AHWD15, TUsageHistory& AHistory, const QString& AIniFileName,
                   TClock AClock = {}, QObject* AParent = nullptr);

    TUsageHistory& History() const { return *FHistory; }
    const TQuotaSettings& Quota() const { return FQuota; }
    // The totals at the last booking or settings change; none while the history is paused.
    const std::optional<THistoryTotals>& Totals() const { return FTotals; }
    // Tonight's and the next evening's state, as of the last booking, settings change or evening
    // moment; none without a recent limit and an evening, or while the history is paused.
    const std::optional<TEveningState>& Evening() const { return FEvening; }
    const QString& HintLine() const { return FHintLine; }
    QDateTime Now() const { return FClock(); }

    // Books a read of the counters made elsewhere. AReadJob: the worker's job that made it,
    // when known, so that a read shared with the recorder's own is booked once.
    void Book(const TTrafficRead& ARead, THWD15Worker::TJobId AReadJob = 0);
    // Reads and books the counters now, as background work.
    void ReadNow();
    // ReadNow after the machine woke: the network may not be back yet, so a read that fails is
    // tried again after 30 s, a few times, before the five-minute rhythm resumes.
    void ReadAfterWake();
    // A last read before the program ends, as a command the end waits for; skipped unless a
    // read was booked in this run, a minute or more ago (60 s counts), and the last read found
    // the router.
    void ReadBeforeEnd();
    // A read before the machine sleeps, as a command; ADone runs once it is booked or failed,
    // or at once when the router did not answer the last read or none was booked in this run
    // (a router that is not there could hold the sleep up).
    void ReadBeforeSleep(std::function<void()> ADone);
    // The notice AlertRaised gave as ANotice was handed to the tray: remembered as given.
    void NoticeShown(int ANotice);
    // Re-reads the limits after the settings changed.
    void QuotaChanged();
    // Whether the router is in no-limit mode now, which tonight's evening does not slow: the
    // hint says so beside a limited tonight.
    void SetNoLimitNow(bool ANoLimit);
    // The whole history per day as CSV (UTF-8, CR LF, a heading line), replacing AFileName.
    bool WriteCsv(const QString& AFileName);
    // WriteCsv once every read of the counters asked before now is booked; the end of the
    // program waits for it, and for those reads. ADone gets WriteCsv's result.
    void WriteCsvAfterReads(const QString& AFileName, std::function<void(bool)> ADone);

    QTimer* ReadTimer() const { return FReadTimer; }
    // Due at the next moment the evening state changes without a booking (an evening's start or
    // end, midnight), and once at start, when the program's windows are connected.
    QTimer* EveningTimer() const { return FEveningTimer; }
    // What the evening timer does: the state and hint anew, the notice of a limited evening
    // that has begun, and the timer set again.
    void EveningMoment();

Q_SIGNALS:
    // Something was booked (or the limits changed): views show it anew.
    void HistoryChanged();
    // A total passed a warning level for the first time in its window, or a limited evening
    // began. It counts as given only once NoticeShown(ANotice) says the tray has it; until then
    // it is not raised again in this run, and a restart raises it anew.
    void AlertRaised(const QString& AText, int ANotice);
    // The tray hint's second line; empty when no limit is set or the history is paused.
    void HintLineChanged(const QString& ALine);
    // One of the recorder's own reads is done, booked or not (tests wait for it).
    void ReadFinished(bool ABooked);
    // One of the recorder's own reads found the counters (AReadJob: the worker's job that made
    // it), for the day's traffic to count as well.
    void CountersRead(const TTrafficRead& ARead, THWD15Worker::TJobId AReadJob);

private:
    // AThen, when given, runs after the read is booked or failed.
    void Read(TRouterJobKind AKind, std::function<void()> AThen = {});
    void Booked(const TTrafficRead& ARead, THWD15Worker::TJobId AReadJob);
    // The totals and the hint line from what is booked.
    void UpdateTotals();
    void UpdateHintLine();
    // UpdateTotals, then the warnings newly due.
    void Evaluate();
    // The evening's notice once per evening, then the evening timer set for the next moment.
    void EveningCheck();
    // A warning AKey at ALevel is due: neither given before nor raised in this run.
    bool Due(const QString& AKey, int ALevel);
    struct TTake {
        QString Key;
        int Level = 0;
    };
    // Raises AText, which gives ATakes once it is shown.
    void Raise(const QString& AText, const QList<TTake>& ATakes);

    THWD15Worker* const FHWD15;
    TUsageHistory* const FHistory;
    const QString FIniFileName;
    TClock FClock;
    TQuotaSettings FQuota;
    std::optional<THistoryTotals> FTotals;
    std::optional<TEveningState> FEvening;
    QString FHintLine;
    bool FNoLimitNow = false;
    QDateTime FLastBooked;
    THWD15Worker::TJobId FLastBookedJob = 0;
    bool FLastReadFailed = false;
    int FWakeRetries = 0;               // quick retries left after a wake
    QHash<int, QList<TTake>> FRaised;   // raised, not shown yet
    QHash<QString, int> FRaisedLevels;  // the highest level raised per key in this run
    int FLastNotice = 0;
    QTimer* FReadTimer = nullptr;
    QTimer* FEveningTimer = nullptr;
};
