/*
 * Checks the rules that switch a router's mode automatically: out of the LTE mode once the month's
 * LTE traffic reaches a share of its limit, and to no limit for an evening forecast as limited,
 * then back. Facts turns a row's clock, forecast, changes and mode into one set of facts, which
 * goes to DecideGuards, HandSwitchKey or GuardStates, and the answer is compared with the row.
 * DecideGuards gives one step per call, so a longer course of events shows as successive rows, the
 * later one starting from what the earlier one left. Further tests fix the wording in Japanese and
 * English, the bounds of an evening, the status JSON and the check that a switch took.
 */
#include "guard/GuardRules.h"

#include <functional>
#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "support/EnglishWords.h"

namespace {

using TDone = TGuardDone;
using TAction = TGuardAction;

// January falls in 2027 and the other months in 2026, so a step from December to January moves
// forward: When(12, 16, 12) is before When(1, 2, 12). The times are local, which is QDateTime's
// default.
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
    // No value leaves Facts without any evening state, while false hands over a forecast that says
    // the evening is not limited. Both must keep the evening guard from starting, and a row covers
    // each.
    std::optional<bool> Limited;  // tonight's forecast; none: unknown
    std::function<void(TGuardFacts&)> Change;
    // No value means the mode has not been read yet. The rules then answer ReadMode where the mode
    // matters and decide without it where it does not: at 18:00 of a limited evening no value
    // gives ReadMode, and ModeHighSpeed gives Switch.
    std::optional<int> Mode;  // the fresh read
    // The expected step starts here. A row that leaves out the fields below expects their
    // defaults, so a None or ReadMode row also checks that the step carries no key, no record and
    // no target mode.
    TAction Action;
    const char* Key = "";
    TDone Done = TDone::Nothing;
    int ToMode = ModeUnknown;
    // True in the two rows where an evening's start switches to no limit. The LTE switch and the
    // switch back at an evening's end expect false.
    bool RememberFirst = false;
};

// The order counts: base values, forecast, the row's Change, and only then the evening, worked out
// from the quota as changed. A test that alters the returned facts does not alter Evening, so a
// change to the evening's hours has to go through Change.
TGuardFacts Facts(const TRow& ARow) {
    TGuardFacts f;
    f.Now = ARow.Now;
    f.Settings = {true, 95, true};
    // Both limits must be above 0, because 0 stands for no limit and turns the guard that watches
    // it off. The 10 MB used is 10 % of the 100 MB limit, well below the 95 % that would bring in
    // the LTE guard.
    f.Quota.RecentMB = 10 * 1024;
    f.Quota.MonthLteMB = 100;
    f.MonthLteBytes = 10 * BytesPerMB;
    std::optional<TEveningState> state;
    if (ARow.Limited) {
        state = TEveningState{};
        // An evening belongs to the day it starts on: at 1:30 on 12/17 the evening from 18:00 to
        // 2:00 is still that of 12/16. GuardEveningOf uses a forecast only for its own day, so the
        // plain calendar date here would lose the forecast after midnight.
        state->Tonight = EveningDay(f.Quota.EveningFrom, f.Quota.EveningTo, ARow.Now);
        state->TonightLimited = *ARow.Limited;
    }
    // Calling an empty std::function throws std::bad_function_call, and rows with no change of
    // their own pass {}.
    if (ARow.Change) {
        ARow.Change(f);  // may change the quota's evening, so the evening is made after
    }
    f.Evening = GuardEveningOf(f.Quota, state, f.Now);
    f.Mode = ARow.Mode;
    return f;
}

// Sets up a row for the LTE guard alone. The evening guard is decided first, so leaving it on
// could hide the LTE answer; the rows where both are due set MonthLteBytes directly instead.
void Lte(TGuardFacts& AFacts, qint64 ABytes) {
    AFacts.Settings.EveningGuard = false;
    AFacts.MonthLteBytes = ABytes;
}

}  // namespace

// The clock, traffic and mode are all inputs, so each edge is hit from both sides: one byte under
// the share and exactly on it, 17:59 and 18:00, 1:59:59 and 2:00. Acting on the router takes two
// decisions, the first asking for the mode and the second, with the mode known, choosing between a
// switch and a record.
TEST(GuardRules, DecideGuards) {
    const std::optional<int> none;
    const TRow rows[] = {
        // The LTE guard.
        {.Name = "one byte under the share",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change = [](auto& f) { Lte(f, Share - 1); },
         .Mode = none,
         .Action = TAction::None},
        {.Name = "the share reached exactly: read the mode",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change = [](auto& f) { Lte(f, Share); },
         .Mode = none,
         .Action = TAction::ReadMode},
        {.Name = "the share reached in the LTE mode",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change = [](auto& f) { Lte(f, Share); },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::Switch,
         .Key = "lte-guard:2026-12",
         .Done = TDone::Switched,
         .ToMode = ModeHighSpeed},
        {.Name = "the share reached in high speed",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change = [](auto& f) { Lte(f, Share); },
         .Mode = ModeHighSpeed,
         .Action = TAction::LteLooked},
        {.Name = "the share reached in no limit",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change = [](auto& f) { Lte(f, Share); },
         .Mode = ModeNoLimit,
         .Action = TAction::LteLooked},
        {.Name = "the whole limit at 100 %",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, 100 * BytesPerMB);
                 // At 100 % the threshold is the limit itself, 104,857,600 bytes, and equality
                 // counts as reached.
                 f.Settings.LteGuardPercent = 100;
             },
         .Mode = none,
         .Action = TAction::ReadMode},
        {.Name = "one byte under it at 100 %",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 // 104,857,599 bytes: the limit is not yet reached, so the mode is not asked for
                 // either.
                 Lte(f, 100 * BytesPerMB - 1);
                 f.Settings.LteGuardPercent = 100;
             },
         .Mode = none,
         .Action = TAction::None},
        // 95 % of 7168 MB is 7,140,383,129.6 bytes: the share is reached only at the next byte.
        {.Name = "under a share that is not a whole number of bytes",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 // A share rounded down to whole bytes would count as reached at exactly this
                 // value, so this row fails if the comparison ever drops the fraction.
                 Lte(f, 7140383129);
                 f.Quota.MonthLteMB = 7168;
             },
         .Mode = none,
         .Action = TAction::None},
        {.Name = "switched back to LTE by hand after the guard acted",
         .Now = When(12, 20, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, 2 * Share);
                 // A switch recorded for the month outranks both traffic and mode. Even at
                 // 199,229,440 bytes in the LTE mode the answer is None, so a user who goes back
                 // to LTE is not overruled again in the same month.
                 f.LteDone = TDone::Switched;
             },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::None},
        {.Name = "looked at these bytes already",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, Share);
                 // A look pairs the first day of its month with the byte count at that time. With
                 // the count unchanged there is nothing new to learn, so the router is not asked
                 // for its mode again.
                 f.LteLook = TLteLook{QDate(2026, 12, 1), Share};
             },
         .Mode = none,
         .Action = TAction::None},
        {.Name = "the LTE grew since the last look",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, Share + 1);
                 // One byte beyond the last look is enough to ask again, since the mode may have
                 // gone back to LTE in between.
                 f.LteLook = TLteLook{QDate(2026, 12, 1), Share};
             },
         .Mode = none,
         .Action = TAction::ReadMode},
        {.Name = "the month's turn: last month's look and switch count no more",
         .Now = When(1, 2, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, Share);
                 // December's look holds 199,229,440 bytes, more than January's 99,614,720.
                 // Comparing bytes alone would keep the guard quiet; the look must be dropped
                 // because its month differs, and the new switch gets the key of 2027-01.
                 f.LteLook = TLteLook{QDate(2026, 12, 1), 2 * Share};
             },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::Switch,
         .Key = "lte-guard:2027-01",
         .Done = TDone::Switched,
         .ToMode = ModeHighSpeed},
        {.Name = "the LTE guard off",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, 2 * Share);
                 f.Settings.LteGuard = false;
             },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::None},
        {.Name = "no LTE limit",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, 2 * Share);
                 // A limit of 0 means none. Taken as a number it would give a share of 0 bytes,
                 // which any traffic reaches at once.
                 f.Quota.MonthLteMB = 0;
             },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::None},
        {.Name = "no history",
         .Now = When(12, 16, 12),
         .Limited = false,
         .Change =
             [](auto& f) {
                 Lte(f, 0);
                 // An unknown count is not the same as 0 bytes, but it must not lead to a switch
                 // either, even with the LTE mode already known. The call above is there to turn
                 // the evening guard off.
                 f.MonthLteBytes.reset();
             },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::None},

        // The evening guard: tonight's start.
        {.Name = "limited, a minute before the start",
         .Now = When(12, 16, 17, 59),
         .Limited = true,
         .Change = {},
         .Mode = none,
         .Action = TAction::None},
        {.Name = "limited, at the start",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change = {},
         .Mode = none,
         .Action = TAction::ReadMode},
        {.Name = "limited, at the start in high speed",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change = {},
         .Mode = ModeHighSpeed,
         .Action = TAction::Switch,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Switched,
         .ToMode = ModeNoLimit,
         .RememberFirst = true},
        {.Name = "a start inside the evening, past midnight",
         .Now = When(12, 17, 1, 30),
         .Limited = true,
         .Change = {},
         .Mode = ModeHighSpeed,
         .Action = TAction::Switch,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Switched,
         .ToMode = ModeNoLimit,
         .RememberFirst = true},
        {.Name = "limited, but in no limit already",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change = {},
         .Mode = ModeNoLimit,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished},
        {.Name = "limited, but in the LTE mode",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change = {},
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished},
        {.Name = "an unknown evening",
         .Now = When(12, 16, 18),
         .Limited = std::nullopt,
         .Change = {},
         .Mode = ModeHighSpeed,
         .Action = TAction::None},
        {.Name = "an evening not limited",
         .Now = When(12, 16, 18),
         .Limited = false,
         .Change = {},
         .Mode = ModeHighSpeed,
         .Action = TAction::None},
        {.Name = "the evening guard off",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change = [](auto& f) { f.Settings.EveningGuard = false; },
         .Mode = ModeHighSpeed,
         .Action = TAction::None},
        {.Name = "tonight decided already",
         .Now = When(12, 16, 21),
         .Limited = true,
         .Change = [](auto& f) { f.TonightDone = TDone::Finished; },
         .Mode = ModeHighSpeed,
         .Action = TAction::None},
        {.Name = "tonight held until its end",
         .Now = When(12, 17, 1, 59, 59),
         .Limited = true,
         .Change = [](auto& f) { f.TonightDone = TDone::Switched; },
         .Mode = none,
         .Action = TAction::None},

        // The evening guard: the end of the evening it holds.
        {.Name = "the end: read the mode",
         .Now = When(12, 17, 2),
         .Limited = false,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = none,
         .Action = TAction::ReadMode},
        {.Name = "the end, still in no limit",
         .Now = When(12, 17, 2),
         .Limited = false,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = ModeNoLimit,
         .Action = TAction::Switch,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished,
         .ToMode = ModeHighSpeed},
        {.Name = "the end, the mode changed by hand",
         .Now = When(12, 17, 2),
         .Limited = false,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = ModeHighSpeed,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished},
        {.Name = "the end of an evening finished by hand",
         .Now = When(12, 17, 2),
         .Limited = false,
         .Change = [](auto& f) { f.PreviousDone = TDone::Finished; },
         .Mode = ModeNoLimit,
         .Action = TAction::None},
        {.Name = "the end of an evening that ends before midnight",
         .Now = When(12, 16, 23),
         .Limited = false,
         .Change =
             [](auto& f) {
                 f.Quota.EveningFrom = QTime(19, 0);
                 f.Quota.EveningTo = QTime(23, 0);
                 // At 23:00 this evening is over, yet the date is still 12/16, so the switch to
                 // undo is recorded under tonight. An evening that runs past midnight has become
                 // the previous one by its end, which is why the rows above set PreviousDone.
                 f.TonightDone = TDone::Switched;
             },
         .Mode = ModeNoLimit,
         .Action = TAction::Switch,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished,
         .ToMode = ModeHighSpeed},
        {.Name = "the end with the evening guard turned off",
         .Now = When(12, 17, 2),
         .Limited = false,
         .Change =
             [](auto& f) {
                 f.PreviousDone = TDone::Switched;
                 // Turning the guard off also drops the evening it holds: the router stays in no
                 // limit, and no record is written.
                 f.Settings.EveningGuard = false;
             },
         .Mode = ModeNoLimit,
         .Action = TAction::None},

        // A day off: the end of the evening held and tonight's limited start due together are
        // decided from now, never switching the router back and forth.
        {.Name = "a day off, in no limit: held on for tonight",
         .Now = When(12, 17, 20),
         .Limited = true,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = ModeNoLimit,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-17",
         .Done = TDone::Switched},
        {.Name = "a day off, held on: the last evening ends without a read",
         .Now = When(12, 17, 20),
         .Limited = true,
         .Change =
             [](auto& f) {
                 // The second step of holding on. The row before recorded tonight as switched
                 // without touching the router; now the last evening is closed, and no mode is
                 // needed as no switch can follow. The order matters: closing the last evening
                 // first would leave tonight to start in no limit, which is recorded as Finished,
                 // and then nothing would switch back at its end.
                 f.PreviousDone = TDone::Switched;
                 f.TonightDone = TDone::Switched;
             },
         .Mode = none,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished},
        {.Name = "a day off, changed to high speed meanwhile: tonight's start follows",
         .Now = When(12, 17, 20),
         .Limited = true,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = ModeHighSpeed,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished},
        {.Name = "a day off, tonight not limited: back to high speed",
         .Now = When(12, 17, 20),
         .Limited = false,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = ModeNoLimit,
         .Action = TAction::Switch,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished,
         .ToMode = ModeHighSpeed},
        {.Name = "a day off, before tonight's start: back to high speed",
         .Now = When(12, 17, 17),
         .Limited = true,
         .Change = [](auto& f) { f.PreviousDone = TDone::Switched; },
         .Mode = ModeNoLimit,
         .Action = TAction::Switch,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished,
         .ToMode = ModeHighSpeed},

        // Both due: the evening comes first, the LTE guard with the next decision.
        {.Name = "both due",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change = [](auto& f) { f.MonthLteBytes = Share; },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::Remember,
         .Key = "evening-guard:2026-12-16",
         .Done = TDone::Finished},
        {.Name = "both due, the evening done",
         .Now = When(12, 16, 18),
         .Limited = true,
         .Change =
             [](auto& f) {
                 f.MonthLteBytes = Share;
                 // The decision that follows the row above: with the evening recorded as finished
                 // it no longer stands in the way, and the same facts now give the LTE switch.
                 f.TonightDone = TDone::Finished;
             },
         .Mode = ModeHighSpeedPlus,
         .Action = TAction::Switch,
         .Key = "lte-guard:2026-12",
         .Done = TDone::Switched,
         .ToMode = ModeHighSpeed},
    };
    for (const TRow& row : rows) {
        // Adds the row's name to a failure message, since the line number is the same for all
        // rows.
        SCOPED_TRACE(row.Name);
        const TGuardStep s = DecideGuards(Facts(row));
        EXPECT_EQ(s.Action, row.Action);
        // QString treats a null and an empty string as equal, so "" matches a key that was never
        // set.
        EXPECT_EQ(s.Key, QString::fromUtf8(row.Key));
        EXPECT_EQ(s.Done, row.Done);
        EXPECT_EQ(s.ToMode, row.ToMode);
        EXPECT_EQ(s.RememberFirst, row.RememberFirst);
        // A notification text belongs to a switch and to nothing else. Remember may still fill
        // Log, as the test below shows for a mode changed by hand.
        EXPECT_EQ(s.Text.isEmpty(), row.Action != TAction::Switch);
    }
}

TEST(GuardRules, TheSwitchesTellWhyInTheirNotificationAndLogLine) {
    TRow lte{.Name = "",
             .Now = When(12, 16, 12),
             .Limited = false,
             .Change = [](auto& f) { Lte(f, 6861 * BytesPerMB); },
             .Mode = ModeHighSpeedPlus,
             .Action = TAction::Switch};
    TGuardFacts f = Facts(lte);
    // Raised after Facts, which sets 100 MB. Of 7168 MB the 95 % share is 6809.6 MB, so the row's
    // 6861 MB have reached it, and 6861 / 1024 is shown as 6.7 GB.
    f.Quota.MonthLteMB = 7 * 1024;
    TGuardStep s = DecideGuards(f);
    EXPECT_EQ(s.Text,
              "今月の LTE 通信量が 6.7 GB になり、上限 7 GB の 95% "
              "に達したため、ハイスピードに切り替えました");
    EXPECT_EQ(s.Log,
              "LTE guard: this month's LTE traffic reached 6.7 GB of 7 GB (95%); switched "
              "from HSP to HS");
    // The line for a switch the router did not take is made with the decision itself, next to the
    // one for success, before the outcome is known.
    EXPECT_EQ(s.NotTakenLog,
              "LTE guard: the router did not take the switch to HS; trying again "
              "later");

    // The Japanese text marks an end after midnight as the next day's and writes the hour without
    // a leading zero, 翌2:00, where the English one below has 02:00.
    s = DecideGuards(Facts({.Name = "",
                            .Now = When(12, 16, 18),
                            .Limited = true,
                            .Change = {},
                            .Mode = ModeHighSpeed,
                            .Action = TAction::Switch}));
    EXPECT_EQ(s.Text,
              "今夜 18:00～翌2:00 は速度制限が見込まれるため、ノーリミットに切り替えました");
    EXPECT_EQ(s.Log, "evening guard: the evening of 2026-12-16 is limited; switched from HS to NL");

    // At 2:00 on 12/17 tonight is already the evening of 12/17. The one that ends is the previous
    // one, so the log has to name 12/16.
    s = DecideGuards(Facts({.Name = "",
                            .Now = When(12, 17, 2),
                            .Limited = false,
                            .Change = [](auto& g) { g.PreviousDone = TDone::Switched; },
                            .Mode = ModeNoLimit,
                            .Action = TAction::Switch}));
    EXPECT_EQ(s.Text, "夜の速度制限の時間が終わったため、ハイスピードに戻しました");
    EXPECT_EQ(s.Log,
              "evening guard: the evening of 2026-12-16 is over; switched from NL back to HS");

    // In the LTE mode at the end, the router is no longer where the guard put it, so the guard
    // only closes its record. Switching to high speed here would undo the user's choice.
    s = DecideGuards(Facts({.Name = "",
                            .Now = When(12, 17, 2),
                            .Limited = false,
                            .Change = [](auto& g) { g.PreviousDone = TDone::Switched; },
                            .Mode = ModeHighSpeedPlus,
                            .Action = TAction::Remember}));
    EXPECT_EQ(s.Log,
              "evening guard: the evening of 2026-12-16 is over and the router is in HSP, "
              "changed by hand; left as it is");
}

// The notifications in English: the figures and the span where English wants them.
TEST(GuardRules, InEnglishTheNotificationsKeepTheirFiguresInPlace) {
    // Declared before the texts are made, as DecideGuards, GuardStates and GuardHintText build
    // their wording when called.
    const TEnglishWords english;
    TGuardFacts lte = Facts({.Name = "",
                             .Now = When(12, 16, 12),
                             .Limited = false,
                             .Change = [](auto& f) { Lte(f, 6861 * BytesPerMB); },
                             .Mode = ModeHighSpeedPlus,
                             .Action = TAction::Switch});
    lte.Quota.MonthLteMB = 7 * 1024;
    const TGuardFacts evening = Facts({.Name = "",
                                       .Now = When(12, 16, 18),
                                       .Limited = true,
                                       .Change = {},
                                       .Mode = ModeHighSpeed,
                                       .Action = TAction::Switch});
    TGuardFacts off = evening;
    off.Settings.LteGuard = false;
    // The copied Evening was made with the 10 GB limit and the evening guard is still on in the
    // settings, so the reason expected below can only come from the quota's 0.
    off.Quota.RecentMB = 0;
    const TGuardStates offStates = GuardStates(off);
    struct TCase {
        const char* Name;
        // Holds the finished text, so each function has run by the time the table is built.
        QString Text;
        const char* English;
    };
    const TCase cases[] = {
        {"LTE switch", DecideGuards(lte).Text,
         "LTE data usage this month is 6.7 GB and has reached 95% of the 7 GB cap: switched to "
         "High Speed."},
        {"evening switch", DecideGuards(evening).Text,
         "A slowdown is expected tonight, 18:00–02:00: switched to No Limit."},
        {"LTE guard off", offStates.LteOffReason, "turned off in Settings"},
        {"evening guard off", offStates.EveningOffReason, "no recent cap"},
        {"hint", GuardHintText({TGuardState::Acted, TGuardState::Acted, {}, {}}),
         "switched from LTE automatically, switched to No Limit for the evening automatically"},
    };
    for (const TCase& c : cases) {
        // Comparing as std::string compares the UTF-8 contents, including the dash in the time
        // span, and prints readably on failure.
        EXPECT_EQ(c.Text.toStdString(), c.English) << c.Name;
    }
}

TEST(GuardRules, TheForecastIsReadForTonightOnly) {
    TQuotaSettings q;
    TEveningState state;
    state.Tonight = QDate(2026, 12, 16);
    state.TonightLimited = true;
    // 1:00 on 12/17 is inside the evening that began on 12/16, the day the state speaks of, so its
    // forecast applies.
    auto e = GuardEveningOf(q, state, When(12, 17, 1));
    // Stops the test here if there is no evening, since reading through an empty optional is
    // undefined.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Day, QDate(2026, 12, 16));
    EXPECT_EQ(e->From, When(12, 16, 18));
    EXPECT_EQ(e->To, When(12, 17, 2));
    // The end of the evening before, that of 12/15, which ran until 2:00 on 12/16.
    EXPECT_EQ(e->PreviousTo, When(12, 16, 2));
    EXPECT_EQ(e->Limited, true);
    // Past the end tonight is the next evening, which that state says nothing of.
    e = GuardEveningOf(q, state, When(12, 17, 2));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Day, QDate(2026, 12, 17));
    // The end itself no longer belongs to the evening: at 2:00 sharp the evening of 12/16 has
    // become the previous one, and its end equals the present time.
    EXPECT_EQ(e->PreviousTo, When(12, 17, 2));
    EXPECT_FALSE(e->Limited);
    EXPECT_FALSE(GuardEveningOf(q, std::nullopt, When(12, 16, 18))->Limited);
    // QTime() is an invalid time and not midnight, so the quota has no evening at all and no value
    // comes back, whatever the state says.
    q.EveningFrom = q.EveningTo = QTime();
    EXPECT_FALSE(GuardEveningOf(q, state, When(12, 16, 18)));
}

// HandSwitchKey names the evening to record as finished when the user switches the mode. Without
// that record the guard could switch again in the same evening, or undo the user's mode at its
// end. An evening held past its end counts as well as the one now on; in the day with nothing held
// there is none to name.
TEST(GuardRules, AHandSwitchFinishesTheEveningTheGuardHoldsOrTheOneOn) {
    struct TCase {
        const char* Name;
        QDateTime Now;
        TDone Tonight;
        TDone Previous;
        bool EveningGuard;
        const char* Key;  // "" for none
    };
    const TCase rows[] = {
        {.Name = "inside tonight's evening",
         .Now = When(12, 16, 20),
         .Tonight = TDone::Nothing,
         .Previous = TDone::Nothing,
         .EveningGuard = true,
         .Key = "evening-guard:2026-12-16"},
        {.Name = "inside it, held",
         .Now = When(12, 17, 1),
         .Tonight = TDone::Switched,
         .Previous = TDone::Nothing,
         .EveningGuard = true,
         .Key = "evening-guard:2026-12-16"},
        {.Name = "held past its end",
         .Now = When(12, 17, 3),
         .Tonight = TDone::Nothing,
         .Previous = TDone::Switched,
         .EveningGuard = true,
         .Key = "evening-guard:2026-12-16"},
        {.Name = "in the day",
         .Now = When(12, 16, 12),
         .Tonight = TDone::Nothing,
         .Previous = TDone::Finished,
         .EveningGuard = true,
         .Key = ""},
        {.Name = "the evening guard off",
         .Now = When(12, 16, 20),
         .Tonight = TDone::Nothing,
         .Previous = TDone::Nothing,
         .EveningGuard = false,
         .Key = ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TGuardFacts f = Facts({.Name = "",
                               .Now = row.Now,
                               .Limited = true,
                               .Change = {},
                               .Mode = std::nullopt,
                               .Action = TAction::None});
        // These may be set after Facts because the evening is worked out from the quota, the
        // forecast and the clock alone.
        f.TonightDone = row.Tonight;
        f.PreviousDone = row.Previous;
        f.Settings.EveningGuard = row.EveningGuard;
        // No key becomes a null QString, which equals the "" that a row uses for none.
        EXPECT_EQ(HandSwitchKey(f).value_or(QString()), QString::fromUtf8(row.Key));
    }
}

// A guard is Off when its setting is off or it has nothing to watch, Acted while a switch of its
// own stands, and Waiting otherwise. Only Acted shows in the hint, and only Off has a reason.
TEST(GuardRules, EachGuardIsOffWaitingOrActedInTheStatusAndTheHint) {
    using S = TGuardState;
    struct TCase {
        const char* Name;
        std::function<void(TGuardFacts&)> Change;
        S Lte;
        S Evening;
        const char* Hint;
        // Left out where the guard is not off, so those rows check that the reason is empty.
        const char* LteWhy = "";  // why a guard is off
        const char* EveningWhy = "";
    };
    const TCase rows[] = {
        {.Name = "both on, nothing done",
         .Change = {},
         .Lte = S::Waiting,
         .Evening = S::Waiting,
         .Hint = ""},
        {.Name = "both off",
         .Change =
             [](auto& f) {
                 f.Settings.LteGuard = false;
                 f.Settings.EveningGuard = false;
             },
         .Lte = S::Off,
         .Evening = S::Off,
         .Hint = "",
         .LteWhy = "設定でオフ",
         .EveningWhy = "設定でオフ"},
        {.Name = "without the limits they watch",
         .Change =
             [](auto& f) {
                 f.Quota.MonthLteMB = 0;
                 f.Quota.RecentMB = 0;
             },
         .Lte = S::Off,
         .Evening = S::Off,
         .Hint = "",
         .LteWhy = "今月の LTE 上限なし",
         .EveningWhy = "直近の上限なし"},
        {.Name = "without an evening",
         .Change = [](auto& f) { f.Quota.EveningFrom = f.Quota.EveningTo = QTime(); },
         .Lte = S::Waiting,
         .Evening = S::Off,
         .Hint = "",
         .EveningWhy = "夜の制限なし"},
        {.Name = "this month's switch made",
         .Change = [](auto& f) { f.LteDone = TDone::Switched; },
         .Lte = S::Acted,
         .Evening = S::Waiting,
         .Hint = "LTE 自動切替済み"},
        {.Name = "tonight held",
         .Change = [](auto& f) { f.TonightDone = TDone::Switched; },
         .Lte = S::Waiting,
         .Evening = S::Acted,
         .Hint = "夜 ノーリミットに自動切替中"},
        {.Name = "last evening still held",
         .Change =
             [](auto& f) {
                 f.PreviousDone = TDone::Switched;
                 f.LteDone = TDone::Switched;
             },
         .Lte = S::Acted,
         .Evening = S::Acted,
         .Hint = "LTE 自動切替済み 夜 ノーリミットに自動切替中"},
        {.Name = "tonight finished",
         .Change = [](auto& f) { f.TonightDone = TDone::Finished; },
         .Lte = S::Waiting,
         .Evening = S::Waiting,
         .Hint = ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The row's Change runs inside Facts before the evening is made. That is what lets the row
        // without an evening clear the hours and get facts with no Evening.
        const TGuardStates s = GuardStates(Facts({.Name = "",
                                                  .Now = When(12, 16, 20),
                                                  .Limited = true,
                                                  .Change = row.Change,
                                                  .Mode = std::nullopt,
                                                  .Action = TAction::None}));
        EXPECT_EQ(s.Lte, row.Lte);
        EXPECT_EQ(s.Evening, row.Evening);
        // With both guards acted the hint joins the two parts with a space in Japanese; the
        // English hint above uses a comma.
        EXPECT_EQ(GuardHintText(s), QString::fromUtf8(row.Hint));
        EXPECT_EQ(s.LteOffReason, QString::fromUtf8(row.LteWhy));
        EXPECT_EQ(s.EveningOffReason, QString::fromUtf8(row.EveningWhy));
    }
    // The aggregate lists both states first, then both reasons, LTE before evening each time. An
    // empty reason is written as JSON null and its key stays, so a reader finds the same four keys
    // in either case.
    EXPECT_EQ(GuardStatusJson({S::Off, S::Acted, QStringLiteral("設定でオフ"), {}}),
              QJsonObject({{"lte_guard", "off"},
                           {"evening_guard", "acted"},
                           {"lte_guard_off_reason", "設定でオフ"},
                           {"evening_guard_off_reason", QJsonValue::Null}}));
    // An Off guard with no reason given also gets null, not an empty string.
    EXPECT_EQ(GuardStatusJson({S::Waiting, S::Off, {}, {}}),
              QJsonObject({{"lte_guard", "waiting"},
                           {"evening_guard", "off"},
                           {"lte_guard_off_reason", QJsonValue::Null},
                           {"evening_guard_off_reason", QJsonValue::Null}}));
}

TEST(GuardRules, ASwitchTookUnlessTheRouterStillReportsTheModeItWasReadIn) {
    // The first argument is the mode read before the switch, the second the one reported after it.
    EXPECT_TRUE(GuardSwitchTook(ModeHighSpeedPlus, ModeHighSpeed));
    // An unknown mode afterwards counts as taken: only a report of the old mode proves that the
    // switch failed.
    EXPECT_TRUE(GuardSwitchTook(ModeHighSpeed, ModeUnknown));
    EXPECT_FALSE(GuardSwitchTook(ModeHighSpeed, ModeHighSpeed));
}
