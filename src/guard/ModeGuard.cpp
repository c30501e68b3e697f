/*
 * Carries out the guards' decisions against the router, one job at a time. Check gathers facts
 * from the usage history and the recorder and asks DecideGuards for a step; if that needs the
 * mode, a worker job reads it and ModeFound decides again with fresh facts. Switch then posts the
 * new mode and reads it back. FBusy is set from the first job until Finish, which clears it and
 * runs Check again if something new was remembered or a check was asked for meanwhile, so due
 * steps follow one another.
 */
#include "guard/ModeGuard.h"

#include <QTimer>

#include "common/ProgramLog.h"
#include "history/HistoryLog.h"
#include "history/UsageHistory.h"
#include "history/UsageRecorder.h"

namespace {

// Folds a stored level into the enum by thresholds, so 2 and above count as Finished and 0 or
// below as Nothing. No level at all is passed on as none, which must not be mistaken for "nothing
// done yet".
std::optional<TGuardDone> DoneOf(TUsageHistory& AHistory, const QString& AKey) {
    const std::optional<int> level = AHistory.RememberedLevel(AKey);
    if (!level) {
        return std::nullopt;
    }
    return *level >= int(TGuardDone::Finished)   ? TGuardDone::Finished
           : *level >= int(TGuardDone::Switched) ? TGuardDone::Switched
                                                 : TGuardDone::Nothing;
}

}  // namespace

std::optional<TGuardFacts> ReadGuardFacts(TUsageHistory& AHistory, const TGuardSettings& ASettings,
                                          const TQuotaSettings& AQuota,
                                          const std::optional<TUsageNow>& AUsage,
                                          const QDateTime& ANow) {
    TGuardFacts f;
    f.Now = ANow;
    f.Settings = ASettings;
    f.Quota = AQuota;
    if (AUsage) {
        // Only what certainly moved this month: a switch is never made on a guess.
        f.MonthLteBytes = AUsage->Totals.MonthLte.Min;
    }
    f.Evening = GuardEveningOf(AQuota, AUsage ? AUsage->Evening : std::nullopt, ANow);
    // The evening's day can lag the calendar: at 01:00 on 1 January, in an evening of 18:00 to
    // 2:00, tonight is 31 December while the LTE key below is already January's. Without an
    // evening, today stands in so that the keys can still be built.
    const QDate tonight = f.Evening ? f.Evening->Day : ANow.date();
    const auto lte = DoneOf(AHistory, LteGuardKey(ANow.date()));
    const auto current = DoneOf(AHistory, EveningGuardKey(tonight));
    const auto previous = DoneOf(AHistory, EveningGuardKey(tonight.addDays(-1)));
    // One unreadable key voids all the facts: a guess of Nothing could repeat a switch that was
    // already made.
    if (!lte || !current || !previous) {
        return std::nullopt;
    }
    f.LteDone = *lte;
    f.TonightDone = *current;
    f.PreviousDone = *previous;
    return f;
}

TModeGuard::TModeGuard(THWD15Worker& AHWD15, TUsageRecorder& ARecorder, const QString& AIniFileName,
                       QObject* AParent)
    : QObject(AParent), FHWD15(&AHWD15), FRecorder(&ARecorder), FIniFileName(AIniFileName) {
    connect(FRecorder, &TUsageRecorder::HistoryChanged, this, &TModeGuard::Check);
    // After the recorder's own handler, which brings the evening state up to the moment; it also
    // fires once at the start, when a start inside an evening is looked at.
    connect(FRecorder->EveningTimer(), &QTimer::timeout, this, &TModeGuard::Check);
    const TGuardStates states = States();
    FRecorder->SetGuardStates(states);
    FHintWords = GuardHintText(states);
}

std::optional<TGuardFacts> TModeGuard::Facts() const {
    auto facts = ReadGuardFacts(FRecorder->History(), ReadGuardSettings(FIniFileName),
                                FRecorder->Quota(), FRecorder->Usage(), FRecorder->Now());
    if (facts) {
        // Kept only in memory, so after a restart the LTE guard may read the mode once more.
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
        FCheckAgain = true;
        return;
    }
    UpdateHintWords();
    const auto facts = Facts();
    if (!facts) {
        return;
    }
    const TGuardStep step = DecideGuards(*facts);
    if (step.Action == TGuardAction::Remember) {
        // Decided without the router (an evening that ends while tonight holds it).
        if (Remember(step)) {
            LogLine(HistoryLog(), step.Log);
            // Decides again at once, as another step may be due; this ends because Remember
            // returns false for what is already remembered.
            Check();
        }
        return;
    }
    if (step.Action != TGuardAction::ReadMode) {
        return;
    }
    // From here every path must end in Finish, or later checks would only set FCheckAgain.
    FBusy = true;
    FHWD15->Run(
        this, TRouterJobKind::Command, [](THWD15& c) { return c.GetWimaxMode(); },
        [this, hand = FHandChoices](std::optional<int> AMode) {
            ModeFound(AMode.value_or(ModeUnknown), hand);
        });
}

void TModeGuard::ModeFound(int AMode, int AHandChoices) {
    if (AMode == ModeUnknown || AMode == ModeUnsupported) {
        Finish(false);  // no answer, or a router without modes: no switch
        return;
    }
    Q_EMIT ModeRead(AMode);
    // Decided with the facts of now, which may have changed while the mode was read.
    auto facts = Facts();
    if (!facts) {
        Finish(false);
        return;
    }
    facts->Mode = AMode;
    const TGuardStep step = DecideGuards(*facts);
    switch (step.Action) {
        case TGuardAction::Switch:
            if (FHWD15->Ending()) {
                Finish(false);  // it would come after the end's last command, and never be sent
            } else if (AHandChoices != FHandChoices) {
                FCheckAgain = true;  // the read is outdated by the user's choice
                // With FCheckAgain set, Finish starts a new check, which reads the mode afresh.
                Finish(false);
            } else if (!step.RememberFirst || Remember(step)) {
                // FBusy stays set across this second job; a RememberFirst step is in the history
                // by now.
                Switch(step, AMode);
            } else {
                Finish(false);
            }
            return;
        case TGuardAction::Remember:
            if (Remember(step)) {
                LogLine(HistoryLog(), step.Log);
                Finish(true);
                return;
            }
            break;
        case TGuardAction::LteLooked:
            FLteLook = TLteLook{MonthStart(facts->Now.date()), facts->MonthLteBytes.value_or(0)};
            break;
        case TGuardAction::None:
        case TGuardAction::ReadMode:
            break;
    }
    Finish(false);
}

void TModeGuard::Switch(const TGuardStep& AStep, int AMode) {
    FHWD15->Run(
        this, TRouterJobKind::Command,
        [to = AStep.ToMode](THWD15& c) {
            // Whether the POST worked is judged only by the read that follows.
            c.PostWimaxMode(to);
            return c.GetWimaxMode();
        },
        [this, AStep, AMode](std::optional<int> AAfter) {
            const int after = AAfter.value_or(ModeUnknown);
            if (after != ModeUnknown) {
                Q_EMIT ModeRead(after);
            }
            if (!GuardSwitchTook(AMode, after)) {
                LogLine(HistoryLog(), AStep.NotTakenLog);
                if (AStep.RememberFirst) {
                    // Takes back what was remembered before the POST, since the router kept its
                    // mode. Finish(false) avoids an immediate retry.
                    FRecorder->History().Forget(AStep.Key, int(AStep.Done));
                }
                Finish(false);
                return;
            }
            if (!AStep.RememberFirst && !Remember(AStep)) {
                Finish(false);
                return;
            }
            LogLine(HistoryLog(), AStep.Log);
            Q_EMIT SwitchAnnounced(AStep.Text);
            Finish(true);
        });
}

bool TModeGuard::Remember(const TGuardStep& AStep) {
    return FRecorder->History().Remember(AStep.Key, int(AStep.Done), FRecorder->Now());
}

void TModeGuard::Finish(bool AMore) {
    // Cleared before Check below, which would otherwise only note the request. FCheckAgain is
    // reset before JobFinished so that a check asked for by a slot is not lost.
    FBusy = false;
    const bool again = FCheckAgain || AMore;
    FCheckAgain = false;
    UpdateHintWords();
    Q_EMIT JobFinished();
    if (again) {
        Check();
    }
}

void TModeGuard::ModeChosenByHand() {
    // Counted before the facts are read, so a job under way notices the choice even while the
    // history is paused: a read queued at 2 finds 3 and does not switch.
    ++FHandChoices;
    const auto facts = Facts();
    if (!facts) {
        return;
    }
    if (const auto key = HandSwitchKey(*facts)) {
        if (FRecorder->History().Remember(*key, int(TGuardDone::Finished), facts->Now)) {
            LogLine(HistoryLog(), QStringLiteral("evening guard: the mode was chosen by hand; "
                                                 "nothing more this evening"));
        }
        UpdateHintWords();
    }
}

void TModeGuard::UpdateHintWords() {
    const TGuardStates states = States();
    // Handed over every time, because states can change while the words, and so the signal, stay
    // the same.
    FRecorder->SetGuardStates(states);
    const QString words = GuardHintText(states);
    if (words != FHintWords) {
        FHintWords = words;
        Q_EMIT HintWordsChanged(words);
    }
}
