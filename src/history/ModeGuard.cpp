/*
 * Switches the router's mode when a guard rule calls for it and records in the usage history what
 * was done. A booking or an evening moment starts Check, which gathers the facts and asks
 * DecideGuards; only the answer ReadMode queues a job. RunGuardJob then reads the mode on the
 * worker and decides a second time with it, and Apply stores, logs or announces the outcome.
 * Finished steps live in the history's alert levels, so the next round of facts sees them. FBusy
 * keeps it to one job at a time.
 */
#include "history/ModeGuard.h"

#include <QTimer>

#include "common/ProgramLog.h"
#include "history/UsageHistory.h"
#include "history/UsageRecorder.h"

namespace {

// Has the same category name as HistoryLog, so one logging filter rule governs both.
Q_LOGGING_CATEGORY(GuardLog, "roamlet.history")

std::optional<TGuardDone> DoneOf(TUsageHistory& AHistory, const QString& AKey) {
    const std::optional<int> level = AHistory.TakenLevel(AKey);
    if (!level) {
        return std::nullopt;
    }
    // Tested from the highest step down, so a level between two steps counts as the lower one.
    return *level >= int(TGuardDone::Finished)   ? TGuardDone::Finished
           : *level >= int(TGuardDone::Switched) ? TGuardDone::Switched
                                                 : TGuardDone::Nothing;
}

}  // namespace

std::optional<TGuardFacts> ReadGuardFacts(TUsageHistory& AHistory, const TGuardSettings& ASettings,
                                          const TQuotaSettings& AQuota,
                                          const std::optional<THistoryTotals>& ATotals,
                                          const std::optional<TEveningState>& AEvening,
                                          const QDateTime& ANow) {
    TGuardFacts f;
    f.Now = ANow;
    f.Settings = ASettings;
    f.Quota = AQuota;
    if (ATotals) {
        // Only what certainly moved this month: a switch is never made on a guess.
        f.MonthLteBytes = ATotals->MonthLte.Min;
    }
    f.Evening = GuardEveningOf(AQuota, AEvening, ANow);
    // The evening keys follow the evening's own Day, the LTE key the calendar date. With an
    // evening of 5 May still current at 00:30 on 6 May, the keys are 5 and 4 May for the evenings
    // and 6 May for LTE.
    const QDate tonight = f.Evening ? f.Evening->Day : ANow.date();
    const auto lte = DoneOf(AHistory, LteGuardKey(ANow.date()));
    const auto current = DoneOf(AHistory, EveningGuardKey(tonight));
    const auto previous = DoneOf(AHistory, EveningGuardKey(tonight.addDays(-1)));
    // One missing level voids all the facts, since "not known" must not pass for "nothing done
    // yet".
    if (!lte || !current || !previous) {
        return std::nullopt;
    }
    f.LteDone = *lte;
    f.TonightDone = *current;
    f.PreviousDone = *previous;
    return f;
}

TGuardRun RunGuardJob(THWD15& AClient, TGuardFacts AFacts) {
    TGuardRun run;
    run.Mode = AClient.GetWimaxMode();
    if (run.Mode == ModeUnknown || run.Mode == ModeUnsupported) {
        return run;  // no answer, or a router without modes: no switch
    }
    AFacts.Mode = run.Mode;
    run.Step = DecideGuards(AFacts);
    if (run.Step.Action == TGuardAction::Switch) {
        AClient.SetWimaxMode(run.Step.ToMode);
        // The mode is read back because Apply judges by Mode and After whether the switch took.
        run.After = AClient.GetWimaxMode();
    }
    return run;
}

TModeGuard::TModeGuard(THWD15Worker& AHWD15, TUsageRecorder& ARecorder, const QString& AIniFileName,
                       QObject* AParent)
    : QObject(AParent), FHWD15(&AHWD15), FRecorder(&ARecorder), FIniFileName(AIniFileName) {
    connect(FRecorder, &TUsageRecorder::HistoryChanged, this, &TModeGuard::Check);
    // After the recorder's own handler, which brings the evening state up to the moment; it also
    // fires once at the start, when a start inside an evening is looked at.
    connect(FRecorder->EveningTimer(), &QTimer::timeout, this, &TModeGuard::Check);
    FHintWords = GuardHintText(States());
}

std::optional<TGuardFacts> TModeGuard::Facts() const {
    auto facts =
        ReadGuardFacts(FRecorder->History(), ReadGuardSettings(FIniFileName), FRecorder->Quota(),
                       FRecorder->Totals(), FRecorder->Evening(), FRecorder->Now());
    if (facts) {
        // The last LTE look is kept in memory only, so it is added to what the history gave.
        facts->LteLook = FLteLook;
    }
    return facts;
}

TGuardStates TModeGuard::States() const {
    const auto facts = Facts();
    return facts ? GuardStates(*facts) : TGuardStates{};
}

void TModeGuard::Check() {
    if (FBusy) {
        // Several checks during one job collapse into a single one after it.
        FCheckAgain = true;
        return;
    }
    UpdateHintWords();
    const auto facts = Facts();
    if (!facts || DecideGuards(*facts).Action != TGuardAction::ReadMode) {
        return;
    }
    FBusy = true;
    FHWD15->Run(
        this, TRouterJobKind::Command, [f = *facts](THWD15& c) { return RunGuardJob(c, f); },
        [this, f = *facts](std::optional<TGuardRun> ARun) {
            // Cleared before the Check below, which would otherwise only set FCheckAgain and start
            // nothing.
            FBusy = false;
            const bool remembered = ARun && Apply(f, *ARun);
            const bool again = FCheckAgain || remembered;
            FCheckAgain = false;
            UpdateHintWords();
            Q_EMIT JobFinished();
            if (again) {
                Check();
            }
        });
}

bool TModeGuard::Apply(const TGuardFacts& AFacts, const TGuardRun& ARun) {
    const TGuardStep& step = ARun.Step;
    const QDateTime now = FRecorder->Now();
    switch (step.Action) {
        case TGuardAction::Switch:
            // A switch that did not take stores nothing, so the key keeps its level and a later
            // check can decide on it again.
            if (!GuardSwitchTook(ARun.Mode, ARun.After)) {
                LogLine(GuardLog(), step.NotTakenLog);
                return false;
            }
            // Stored before it is announced: if the history does not take the step, there is no
            // notification and no immediate further check.
            if (!FRecorder->History().TakeAlert(step.Key, int(step.Done), now)) {
                return false;
            }
            LogLine(GuardLog(), step.Log);
            Q_EMIT SwitchAnnounced(step.Text);
            return true;
        case TGuardAction::Remember:
            if (!FRecorder->History().TakeAlert(step.Key, int(step.Done), now)) {
                return false;
            }
            LogLine(GuardLog(), step.Log);
            return true;
        case TGuardAction::LteLooked:
            // Dated by its month, so 17 May is kept as 1 May. It returns false because nothing
            // went into the history.
            FLteLook = TLteLook{MonthStart(AFacts.Now.date()), AFacts.MonthLteBytes.value_or(0)};
            return false;
        case TGuardAction::None:
        case TGuardAction::ReadMode:
            break;
    }
    return false;
}

void TModeGuard::ModeChosenByHand() {
    const auto facts = Facts();
    if (!facts) {
        return;
    }
    if (const auto key = HandSwitchKey(*facts)) {
        if (FRecorder->History().TakeAlert(*key, int(TGuardDone::Finished), facts->Now)) {
            LogLine(GuardLog(), QStringLiteral("evening guard: the mode was chosen by hand; "
                                               "nothing more this evening"));
        }
        UpdateHintWords();
    }
}

void TModeGuard::UpdateHintWords() {
    const QString words = GuardHintText(States());
    // Stored before the signal, so a slot that calls HintWords already gets the new words.
    if (words != FHintWords) {
        FHintWords = words;
        Q_EMIT HintWordsChanged(words);
    }
}
