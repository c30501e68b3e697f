#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

#include "history/GuardRules.h"
#include "history/HistoryRules.h"
#include "router/HWD15Worker.h"
#include "shell/GuardSettings.h"
#include "shell/QuotaSettings.h"

class TUsageHistory;
class TUsageRecorder;

// The facts the guards decide on, read from the usage history; none while it is paused, when
// nothing could be remembered.
std::optional<TGuardFacts> ReadGuardFacts(TUsageHistory& AHistory, const TGuardSettings& ASettings,
                                          const TQuotaSettings& AQuota,
                                          const std::optional<THistoryTotals>& ATotals,
                                          const std::optional<TEveningState>& AEvening,
                                          const QDateTime& ANow);

// What a guard's job found on the router.
struct TGuardRun {
    int Mode = ModeUnknown;   // the fresh read; ModeUnknown when it got no answer
    TGuardStep Step;          // decided with it
    int After = ModeUnknown;  // the mode read again after a switch
};

// A guard's job, on the worker's thread: reads the mode, decides with it and, when the step is
// a switch, switches as the menu does and reads the mode again.
TGuardRun RunGuardJob(THWD15& AClient, TGuardFacts AFacts);

// Carries out the guards (see GuardRules.h) while the program runs: it looks at every booking
// and every evening moment of the recorder, and when a guard is due it reads the router's mode
// and switches in one command job, so that nothing comes between the read and the switch and the
// end of the program waits for it, as it does for a switch from the menu.
class TModeGuard : public QObject {
    Q_OBJECT
public:
    // AHWD15 and ARecorder outlive the guard; the recorder's clock is the guard's.
    TModeGuard(THWD15Worker& AHWD15, TUsageRecorder& ARecorder, const QString& AIniFileName,
               QObject* AParent = nullptr);

    // Decides whether a guard is due and sets its job going; a check asked while a job is under
    // way follows it.
    void Check();
    // The user chose a mode (the menu, command words): the evening guard does nothing more
    // this evening.
    void ModeChosenByHand();

    // What each guard did, as of now; both off while the history is paused.
    TGuardStates States() const;
    const QString& HintWords() const { return FHintWords; }

Q_SIGNALS:
    // A guard switched the router: the notification's text.
    void SwitchAnnounced(const QString& AText);
    // The hint's words changed.
    void HintWordsChanged(const QString& AWords);
    // A guard's job is done, whatever it found (tests wait for it).
    void JobFinished();

private:
    std::optional<TGuardFacts> Facts() const;
    // What the job found; true when something new was remembered, so that the next step may be
    // due (never the same one again).
    bool Apply(const TGuardFacts& AFacts, const TGuardRun& ARun);
    void UpdateHintWords();

    THWD15Worker* const FHWD15;
    TUsageRecorder* const FRecorder;
    const QString FIniFileName;
    std::optional<TLteLook> FLteLook;
    QString FHintWords;
    bool FBusy = false;
    bool FCheckAgain = false;
};
