#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "history/EveningRules.h"
#include "history/UsageHistory.h"
#include "history/UsageNow.h"
#include "router/HWD15Worker.h"

class QTimer;

// Who asks for a read of the counters.
enum class TCountersFor {
    Recorder,  // the recorder's own: five minutes after the last read, after a wake, before the
               // end or a sleep (ReadFinished tells of these)
    Day,       // the day's traffic: the start's baseline, midnight, the data usage window
};

// Keeps the usage history up to date while the program runs. Every read of the router's
// counters goes through it (its own, every five minutes without another, and those the day's
// traffic asks for): it books each and tells what was read (CountersRead). It raises the quota
// warnings, the evening notice and the tray hint's totals line from what is booked.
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
    // The usage now, as of the last booking, settings change or evening moment, with the guards'
    // states as they last told them; none while the history is paused.
    const std::optional<TUsageNow>& Usage() const { return FUsage; }
    // The guards' states changed: kept in the usage now.
    void SetGuardStates(const TGuardStates& AStates);
    const QString& HintLine() const { return FHintLine; }
    QDateTime Now() const { return FClock(); }

    // Reads the counters as AKind for AFor, books the read and tells it (CountersRead). A
    // background read asked while another is waiting joins it: one read, booked and told once.
    // AThen, when given, runs after that, or after the read failed.
    void ReadCounters(TCountersFor AFor, TRouterJobKind AKind, std::function<void()> AThen = {});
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
    // A read of the counters was booked, whoever asked for it: for the day's traffic to count.
    void CountersRead(const TTrafficRead& ARead);

private:
    // Those who asked for one read.
    struct TAskers {
        bool Recorder = false;  // the recorder itself among them
        QList<std::function<void()>> Then;
    };

    void Read(TRouterJobKind AKind, std::function<void()> AThen = {});
    void ReadDone(const std::optional<TTrafficRead>& ARead, const TAskers& AAskers);
    void Booked(const TTrafficRead& ARead);
    // The usage now and the hint line from what is booked.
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
    std::optional<TUsageNow> FUsage;
    TGuardStates FGuards;
    QString FHintLine;
    bool FNoLimitNow = false;
    QDateTime FLastBooked;
    // The background read under way, which later background reads join; none while none is.
    std::shared_ptr<TAskers> FWaitingRead;
    bool FLastReadFailed = false;
    int FWakeRetries = 0;               // quick retries left after a wake
    QHash<int, QList<TTake>> FRaised;   // raised, not shown yet
    QHash<QString, int> FRaisedLevels;  // the highest level raised per key in this run
    int FLastNotice = 0;
    QTimer* FReadTimer = nullptr;
    QTimer* FEveningTimer = nullptr;
};
