#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

#include "guard/GuardRules.h"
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
                                          const std::optional<TUsageNow>& AUsage,
                                          const QDateTime& ANow);

// Carries out the guards (see GuardRules.h) while the program runs: it looks at every booking
// and every evening moment of the recorder, and when a guard is due it reads the router's mode,
// decides with it and switches: three requests, the read, the POST and a read that confirms it,
// in two command jobs, which the end of the program waits for as it does for a switch from the
// menu. A mode chosen by hand between the two leaves the switch unsent.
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

    // What each guard did, as of now; both off while the history is paused. The recorder's
    // usage now holds them as of the last check.
    TGuardStates States() const;
    const QString& HintWords() const { return FHintWords; }
    // A guard's job is under way.
    bool Busy() const { return FBusy; }

Q_SIGNALS:
    // A guard switched the router: the notification's text.
    void SwitchAnnounced(const QString& AText);
    // The hint's words changed.
    void HintWordsChanged(const QString& AWords);
    // The guard read the router's mode (before a switch, and again after it): what the tray
    // shows of the mode, as a read after a switch from the menu is.
    void ModeRead(int AMode);
    // A guard's job is done, whatever it found (tests wait for it).
    void JobFinished();

private:
    std::optional<TGuardFacts> Facts() const;
    // The mode read found AMode (ModeUnknown: no answer): decides with it and carries out the
    // step; a switch goes on in Switch, everything else ends the job here.
    void ModeFound(int AMode, int AHandChoices);
    // Sends AStep's switch and reads the mode again; AMode is the one it was decided in.
    void Switch(const TGuardStep& AStep, int AMode);
    // Remembers AStep's key at its level; false when the history would not (paused, or
    // remembered already).
    bool Remember(const TGuardStep& AStep);
    // The job is over; AMore: something new was remembered, so that the next step may be due
    // (never the same one again).
    void Finish(bool AMore);
    void UpdateHintWords();

    THWD15Worker* const FHWD15;
    TUsageRecorder* const FRecorder;
    const QString FIniFileName;
    std::optional<TLteLook> FLteLook;
    QString FHintWords;
    bool FBusy = false;
    bool FCheckAgain = false;
    // Modes chosen by hand in this run: one chosen while a guard's job is under way outdates its
    // read.
    int FHandChoices = 0;
};
