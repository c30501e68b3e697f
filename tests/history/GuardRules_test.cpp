/*
 * Checks the rules that switch the router's mode when the month's LTE traffic nears its limit or
 * an evening is forecast to be limited. Facts turns a row into a TGuardFacts, and DecideGuards
 * answers with one step: an action, the key to remember it under, the mode to go to and its texts.
 * A switch takes two decisions: the first, made without a mode, asks for it to be read, and the
 * second acts on the mode read. The later tests cover the evening's bounds, a switch made by hand,
 * the states shown and whether a switch took.
 */
#include "history/GuardRules.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using TDone = TGuardDone;
using TAction = TGuardAction;

// January falls in 2027 and the other months in 2026, so that When(1, 2, 12) comes after the
// December rows and crosses the turn of the year.
QDateTime When(int AMonth, int ADay, int AHour, int AMinute = 0, int ASecond = 0) {
    return QDateTime(QDate(AMonth == 1 ? 2027 : 2026, AMonth, ADay),
                     QTime(AHour, AMinute, ASecond));
}

// 95 % of 100 MB, in bytes: 99,614,720.
constexpr qint64 Share = 100 * BytesPerMB * 95 / 100;

// What a row starts from: both guards on at 20:00 on 12/16, inside an evening the forecast calls
// limited, the month's LTE traffic far under its share, nothing done yet.
struct TRow {
    const char* Name;
    QDateTime Now;
    std::optional<bool> Limited;  // tonight's forecast; none: unknown
    // Runs before Facts works out the evening and sets the mode, so a change to either of those
    // would be overwritten. Empty means the defaults stay.
    std::function<void(TGuardFacts&)> Change;
    // None stands for a decision taken before the router was asked; such rows expect None or
    // ReadMode, not a switch.
    std::optional<int> Mode;  // the fresh read
    TAction Action;
    // These defaults are what a step holds when it neither switches nor remembers. Rows for None,
    // ReadMode and LteLooked leave them out and still have them compared.
    const char* Key = "";
    TDone Done = TDone::Nothing;
    int ToMode = ModeUnknown;
};

// The order matters: the row's change comes before GuardEveningOf, which reads the changed quota.
// The forecast's day is fixed before the change, from the default evening hours, so a row with
// other hours still has its forecast made for the default evening.
TGuardFacts Facts(const TRow& ARow) {
    TGuardFacts f;
    f.Now = ARow.Now;
    // The 95 here and the 100 MB below put the LTE guard's threshold at exactly Share bytes.
    f.Settings = {true, 95, true};
    f.Quota.RecentMB = 10 * 1024;
    f.Quota.MonthLteMB = 100;
    // A tenth of the limit, so the evening rows leave the LTE guard quiet unless they set the
    // bytes themselves.
    f.MonthLteBytes = 10 * BytesPerMB;
    std::optional<TEveningState> state;
    if (ARow.Limited) {
        state = TEveningState{};
        state->Tonight = EveningDay(f.Quota.EveningFrom, f.Quota.EveningTo, ARow.Now);
        state->TonightLimited = *ARow.Limited;
    }
    if (ARow.Change) {
        ARow.Change(f);  // may change the quota's evening, so the evening is made after
    }
    f.Evening = GuardEveningOf(f.Quota, state, f.Now);
    f.Mode = ARow.Mode;
    return f;
}

// Leaves the LTE guard alone in the decision: with the evening guard off, the hour of the row and
// its forecast have no say.
void Lte(TGuardFacts& AFacts, qint64 ABytes) {
    AFacts.Settings.EveningGuard = false;
    AFacts.MonthLteBytes = ABytes;
}

}  // namespace

// The rows walk along the edges, a byte or a second either side of a threshold, and then through
// the marks of earlier steps (LteDone, LteLook, TonightDone, PreviousDone) that keep a guard from
// acting twice.
TEST(GuardRules, DecideGuards) {
    const std::optional<int> none;
    const TRow rows[] = {
        // The LTE guard.
        {"one byte under the share", When(12, 16, 12), false, [](auto& f) { Lte(f, Share - 1); },
         none, TAction::None},
        {"the share reached exactly: read the mode", When(12, 16, 12), false,
         [](auto& f) { Lte(f, Share); }, none, TAction::ReadMode},
        {"the share reached in the LTE mode", When(12, 16, 12), false,
         [](auto& f) { Lte(f, Share); }, ModeHighSpeedPlus, TAction::Switch, "lte-guard:2026-12",
         TDone::Switched, ModeHighSpeed},
        {"the share reached in high speed", When(12, 16, 12), false, [](auto& f) { Lte(f, Share); },
         ModeHighSpeed, TAction::LteLooked},
        {"the share reached in no limit", When(12, 16, 12), false, [](auto& f) { Lte(f, Share); },
         ModeNoLimit, TAction::LteLooked},
        {"the whole limit at 100 %", When(12, 16, 12), false,
         [](auto& f) {
             Lte(f, 100 * BytesPerMB);
             f.Settings.LteGuardPercent = 100;
         },
         none, TAction::ReadMode},
        {"one byte under it at 100 %", When(12, 16, 12), false,
         [](auto& f) {
             Lte(f, 100 * BytesPerMB - 1);
             f.Settings.LteGuardPercent = 100;
         },
         none, TAction::None},
        {"switched back to LTE by hand after the guard acted", When(12, 20, 12), false,
         [](auto& f) {
             // Twice the share would call for a switch by traffic alone. The mark for this month
             // holds the guard back, so a mode chosen by hand stays.
             Lte(f, 2 * Share);
             f.LteDone = TDone::Switched;
         },
         ModeHighSpeedPlus, TAction::None},
        {"looked at these bytes already", When(12, 16, 12), false,
         [](auto& f) {
             // A look is kept with its month and byte count. The same month and the same bytes
             // mean that nothing moved since, so the router is not asked again.
             Lte(f, Share);
             f.LteLook = TLteLook{QDate(2026, 12, 1), Share};
         },
         none, TAction::None},
        {"the LTE grew since the last look", When(12, 16, 12), false,
         [](auto& f) {
             Lte(f, Share + 1);
             f.LteLook = TLteLook{QDate(2026, 12, 1), Share};
         },
         none, TAction::ReadMode},
        {"the month's turn: last month's look and switch count no more", When(1, 2, 12), false,
         [](auto& f) {
             // The old look holds more bytes than January has so far, so comparing bytes alone
             // would keep the guard quiet. Its month differs, and that is what sets it aside.
             Lte(f, Share);
             f.LteLook = TLteLook{QDate(2026, 12, 1), 2 * Share};
         },
         ModeHighSpeedPlus, TAction::Switch, "lte-guard:2027-01", TDone::Switched, ModeHighSpeed},
        {"the LTE guard off", When(12, 16, 12), false,
         [](auto& f) {
             Lte(f, 2 * Share);
             f.Settings.LteGuard = false;
         },
         ModeHighSpeedPlus, TAction::None},
        {"no LTE limit", When(12, 16, 12), false,
         [](auto& f) {
             // A limit of 0 means no limit. Taken as a number, 95 % of it would be 0 bytes and the
             // guard would act at once.
             Lte(f, 2 * Share);
             f.Quota.MonthLteMB = 0;
         },
         ModeHighSpeedPlus, TAction::None},
        {"no history", When(12, 16, 12), false,
         [](auto& f) {
             // The call turns the evening guard off; the reset then makes the month's traffic
             // unknown, which differs from 0 and leaves nothing to compare.
             Lte(f, 0);
             f.MonthLteBytes.reset();
         },
         ModeHighSpeedPlus, TAction::None},

        // The evening guard: tonight's start.
        {"limited, a minute before the start", When(12, 16, 17, 59), true, {}, none, TAction::None},
        {"limited, at the start", When(12, 16, 18), true, {}, none, TAction::ReadMode},
        {"limited, at the start in high speed",
         When(12, 16, 18),
         true,
         {},
         ModeHighSpeed,
         TAction::Switch,
         "evening-guard:2026-12-16",
         TDone::Switched,
         ModeNoLimit},
        {"a start inside the evening, past midnight",
         When(12, 17, 1, 30),
         true,
         {},
         ModeHighSpeed,
         TAction::Switch,
         "evening-guard:2026-12-16",
         TDone::Switched,
         ModeNoLimit},
        {"limited, but in no limit already",
         When(12, 16, 18),
         true,
         {},
         ModeNoLimit,
         TAction::Remember,
         "evening-guard:2026-12-16",
         TDone::Finished},
        {"limited, but in the LTE mode",
         When(12, 16, 18),
         true,
         {},
         ModeHighSpeedPlus,
         TAction::Remember,
         "evening-guard:2026-12-16",
         TDone::Finished},
        {"an unknown evening", When(12, 16, 18), std::nullopt, {}, ModeHighSpeed, TAction::None},
        {"an evening not limited", When(12, 16, 18), false, {}, ModeHighSpeed, TAction::None},
        {"the evening guard off", When(12, 16, 18), true,
         [](auto& f) { f.Settings.EveningGuard = false; }, ModeHighSpeed, TAction::None},
        {"tonight decided already", When(12, 16, 21), true,
         [](auto& f) { f.TonightDone = TDone::Finished; }, ModeHighSpeed, TAction::None},
        {"tonight held until its end", When(12, 17, 1, 59, 59), true,
         [](auto& f) { f.TonightDone = TDone::Switched; }, none, TAction::None},

        // The evening guard: the end of the evening it holds.
        {"the end: read the mode", When(12, 17, 2), false,
         [](auto& f) { f.PreviousDone = TDone::Switched; }, none, TAction::ReadMode},
        {"the end, still in no limit", When(12, 17, 2), false,
         [](auto& f) { f.PreviousDone = TDone::Switched; }, ModeNoLimit, TAction::Switch,
         "evening-guard:2026-12-16", TDone::Finished, ModeHighSpeed},
        {"the end, the mode changed by hand", When(12, 17, 2), false,
         [](auto& f) { f.PreviousDone = TDone::Switched; }, ModeHighSpeed, TAction::Remember,
         "evening-guard:2026-12-16", TDone::Finished},
        {"the end of an evening finished by hand", When(12, 17, 2), false,
         [](auto& f) { f.PreviousDone = TDone::Finished; }, ModeNoLimit, TAction::None},
        {"the end of an evening that ends before midnight", When(12, 16, 23), false,
         [](auto& f) {
             // These hours hold no midnight. At 23:00 the evening just over still counts as
             // tonight, so its mark is in TonightDone, not in PreviousDone, and the key names
             // 12/16.
             f.Quota.EveningFrom = QTime(19, 0);
             f.Quota.EveningTo = QTime(23, 0);
             f.TonightDone = TDone::Switched;
         },
         ModeNoLimit, TAction::Switch, "evening-guard:2026-12-16", TDone::Finished, ModeHighSpeed},
        {"the end with the evening guard turned off", When(12, 17, 2), false,
         [](auto& f) {
             // The evening is still marked as switched, but turning the guard off also gives up
             // the switch back to high speed.
             f.PreviousDone = TDone::Switched;
             f.Settings.EveningGuard = false;
         },
         ModeNoLimit, TAction::None},

        // Both due: the evening comes first, the LTE guard with the next decision.
        {"both due", When(12, 16, 18), true, [](auto& f) { f.MonthLteBytes = Share; },
         ModeHighSpeedPlus, TAction::Remember, "evening-guard:2026-12-16", TDone::Finished},
        {"both due, the evening done", When(12, 16, 18), true,
         [](auto& f) {
             // The same bytes as in the row before, where the evening took the step. A step
             // carries one action, so two guards that are due need two decisions.
             f.MonthLteBytes = Share;
             f.TonightDone = TDone::Finished;
         },
         ModeHighSpeedPlus, TAction::Switch, "lte-guard:2026-12", TDone::Switched, ModeHighSpeed},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TGuardStep s = DecideGuards(Facts(row));
        EXPECT_EQ(s.Action, row.Action);
        EXPECT_EQ(s.Key, QString::fromUtf8(row.Key));
        EXPECT_EQ(s.Done, row.Done);
        EXPECT_EQ(s.ToMode, row.ToMode);
        // Only a switch is told to the user; reading, looking and remembering stay silent.
        EXPECT_EQ(s.Text.isEmpty(), row.Action != TAction::Switch);
    }
}

TEST(GuardRules, TheSwitchesTellWhyInTheirNotificationAndLogLine) {
    // 6861 MB is 6.7 GB (6861 / 1024 = 6.70). Of the 7168 MB limit set below, 95 % is 6809.6 MB,
    // so the share is passed.
    TRow lte{"",
             When(12, 16, 12),
             false,
             [](auto& f) { Lte(f, 6861 * BytesPerMB); },
             ModeHighSpeedPlus,
             TAction::Switch};
    TGuardFacts f = Facts(lte);
    f.Quota.MonthLteMB = 7 * 1024;
    TGuardStep s = DecideGuards(f);
    EXPECT_EQ(s.Text, "今月の LTE が 6.7 GB / 7 GB になったため、ハイスピードに切り替えました");
    EXPECT_EQ(s.Log,
              "LTE guard: this month's LTE traffic reached 6.7 GB of 7 GB (95%); switched "
              "from HSP to HS");
    EXPECT_EQ(s.NotTakenLog,
              "LTE guard: the router did not take the switch to HS; trying again "
              "later");

    // Facts does not read the Action of a row, and here it is not compared either; it merely fills
    // its place. The end of the evening is written with 翌 because 2:00 falls on the next day.
    s = DecideGuards(Facts({"", When(12, 16, 18), true, {}, ModeHighSpeed, TAction::Switch}));
    EXPECT_EQ(s.Text, "今夜 18:00～翌2:00 は速度制限の見込みのため、ノーリミットに切り替えました");
    EXPECT_EQ(s.Log, "evening guard: the evening of 2026-12-16 is limited; switched from HS to NL");

    // At 2:00 on 12/17 the held evening is already the previous one, and the log names it by the
    // date it began, 12/16.
    s = DecideGuards(
        Facts({"", When(12, 17, 2), false, [](auto& g) { g.PreviousDone = TDone::Switched; },
               ModeNoLimit, TAction::Switch}));
    EXPECT_EQ(s.Text, "夜の速度制限の時間が終わったため、ハイスピードに戻しました");
    EXPECT_EQ(s.Log,
              "evening guard: the evening of 2026-12-16 is over; switched from NL back to HS");

    // The guard had left the router in no limit, so finding HSP at the end means the mode was
    // changed since. The step switches nothing but still logs why.
    s = DecideGuards(
        Facts({"", When(12, 17, 2), false, [](auto& g) { g.PreviousDone = TDone::Switched; },
               ModeHighSpeedPlus, TAction::Remember}));
    EXPECT_EQ(s.Log,
              "evening guard: the evening of 2026-12-16 is over and the router is in HSP, "
              "changed by hand; left as it is");
}

// An evening belongs to the date it starts on, and its end lies outside it: 1:00 on 12/17 is still
// the evening of 12/16, while 2:00 is that of 12/17. The forecast counts only if it was made for
// that same date.
TEST(GuardRules, TheForecastIsReadForTonightOnly) {
    TQuotaSettings q;
    TEveningState state;
    state.Tonight = QDate(2026, 12, 16);
    state.TonightLimited = true;
    auto e = GuardEveningOf(q, state, When(12, 17, 1));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Day, QDate(2026, 12, 16));
    EXPECT_EQ(e->From, When(12, 16, 18));
    EXPECT_EQ(e->To, When(12, 17, 2));
    EXPECT_EQ(e->PreviousTo, When(12, 16, 2));
    EXPECT_EQ(e->Limited, true);
    // Past the end tonight is the next evening, which that state says nothing of.
    e = GuardEveningOf(q, state, When(12, 17, 2));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Day, QDate(2026, 12, 17));
    EXPECT_EQ(e->PreviousTo, When(12, 17, 2));
    EXPECT_FALSE(e->Limited);
    // Without any state there is still an evening with its hours; just the forecast is empty.
    EXPECT_FALSE(GuardEveningOf(q, std::nullopt, When(12, 16, 18))->Limited);
    // Invalid times mean that no evening hours are set, so there is no evening at all, whatever
    // the state says.
    q.EveningFrom = q.EveningTo = QTime();
    EXPECT_FALSE(GuardEveningOf(q, state, When(12, 16, 18)));
}

// HandSwitchKey names the evening that a switch by hand settles: the one going on, or one still
// held past its end. With neither, or with the evening guard off, there is no key.
TEST(GuardRules, AHandSwitchFinishesTheEveningTheGuardHoldsOrTheOneOn) {
    const struct {
        const char* Name;
        QDateTime Now;
        TDone Tonight;
        // At 3:00 on 12/17 tonight is already the evening of 12/17, so the held one of 12/16 can
        // be found through this mark alone.
        TDone Previous;
        bool EveningGuard;
        const char* Key;  // "" for none
    } rows[] = {
        {"inside tonight's evening", When(12, 16, 20), TDone::Nothing, TDone::Nothing, true,
         "evening-guard:2026-12-16"},
        {"inside it, held", When(12, 17, 1), TDone::Switched, TDone::Nothing, true,
         "evening-guard:2026-12-16"},
        {"held past its end", When(12, 17, 3), TDone::Nothing, TDone::Switched, true,
         "evening-guard:2026-12-16"},
        {"in the day", When(12, 16, 12), TDone::Nothing, TDone::Finished, true, ""},
        {"the evening guard off", When(12, 16, 20), TDone::Nothing, TDone::Nothing, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TGuardFacts f = Facts({"", row.Now, true, {}, std::nullopt, TAction::None});
        f.TonightDone = row.Tonight;
        f.PreviousDone = row.Previous;
        f.Settings.EveningGuard = row.EveningGuard;
        EXPECT_EQ(HandSwitchKey(f).value_or(QString()), QString::fromUtf8(row.Key));
    }
}

// LteDone keeps the LTE guard on Acted. The evening guard is Acted just as long as it holds an
// evening, tonight's or the last one, and goes back to Waiting once that is finished.
TEST(GuardRules, EachGuardIsOffWaitingOrActedInTheStatusAndTheHint) {
    using S = TGuardState;
    const struct {
        const char* Name;
        std::function<void(TGuardFacts&)> Change;
        S Lte;
        S Evening;
        const char* Hint;
    } rows[] = {
        {"both on, nothing done", {}, S::Waiting, S::Waiting, ""},
        {"both off",
         [](auto& f) {
             f.Settings.LteGuard = false;
             f.Settings.EveningGuard = false;
         },
         S::Off, S::Off, ""},
        {"without the limits they watch",
         [](auto& f) {
             // Both guards are still on in the settings, but a limit of 0 leaves them nothing to
             // watch, so they show as Off rather than Waiting.
             f.Quota.MonthLteMB = 0;
             f.Quota.RecentMB = 0;
         },
         S::Off, S::Off, ""},
        {"without an evening", [](auto& f) { f.Quota.EveningFrom = f.Quota.EveningTo = QTime(); },
         S::Waiting, S::Off, ""},
        {"this month's switch made", [](auto& f) { f.LteDone = TDone::Switched; }, S::Acted,
         S::Waiting, "LTE 自動切替済み"},
        {"tonight held", [](auto& f) { f.TonightDone = TDone::Switched; }, S::Waiting, S::Acted,
         "夜 ノーリミットに自動切替中"},
        {"last evening still held",
         [](auto& f) {
             f.PreviousDone = TDone::Switched;
             f.LteDone = TDone::Switched;
         },
         S::Acted, S::Acted, "LTE 自動切替済み 夜 ノーリミットに自動切替中"},
        {"tonight finished", [](auto& f) { f.TonightDone = TDone::Finished; }, S::Waiting,
         S::Waiting, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TGuardStates s = GuardStates(
            Facts({"", When(12, 16, 20), true, row.Change, std::nullopt, TAction::None}));
        EXPECT_EQ(s.Lte, row.Lte);
        EXPECT_EQ(s.Evening, row.Evening);
        EXPECT_EQ(GuardHintText(s), QString::fromUtf8(row.Hint));
    }
    EXPECT_EQ(GuardStatusJson({S::Off, S::Acted}),
              QJsonObject({{"lte_guard", "off"}, {"evening_guard", "acted"}}));
    EXPECT_EQ(GuardStatusJson({S::Waiting, S::Off}),
              QJsonObject({{"lte_guard", "waiting"}, {"evening_guard", "off"}}));
}

// The mode read before the switch is compared with the one reported after it. An unknown mode
// afterwards counts as taken, since it does not show that the router stayed where it was.
TEST(GuardRules, ASwitchTookUnlessTheRouterStillReportsTheModeItWasReadIn) {
    EXPECT_TRUE(GuardSwitchTook(ModeHighSpeedPlus, ModeHighSpeed));
    EXPECT_TRUE(GuardSwitchTook(ModeHighSpeed, ModeUnknown));
    EXPECT_FALSE(GuardSwitchTook(ModeHighSpeed, ModeHighSpeed));
}
