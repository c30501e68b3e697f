#include "guard/ModeGuard.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "history/UsageRecorder.h"
#include "support/UsageUnits.h"
#include "support/WindowFixture.h"

namespace {

const QString ModePath = QStringLiteral("api/net/net-mode-wimax");
// The recorder and the guard over the simulated router, on a clock the test moves; "Restart"
// builds them anew on the same history, as a new run of the program would.
class ModeGuardTest : public TWindowFixture {
protected:
    void SetUp() override {
        TWindowFixture::SetUp();
        Ini("Quota", "RecentMB", "1024");
        Ini("Quota", "MonthLteMB", "100");
        Start();
    }
    void TearDown() override {
        Stop();
        TWindowFixture::TearDown();
    }

    void Start() {
        FHistory = std::make_unique<TUsageHistory>(FConfig.path() + "/usage.sqlite");
        FRecorder = std::make_unique<TUsageRecorder>(*FWorker, *FHistory, IniFile(),
                                                     [this] { return FNow; });
        FGuard = std::make_unique<TModeGuard>(*FWorker, *FRecorder, IniFile());
        QObject::connect(FGuard.get(), &TModeGuard::SwitchAnnounced,
                         [this](const QString& AText) { FAnnounced << AText; });
        QObject::connect(FGuard.get(), &TModeGuard::JobFinished, [this] { ++FJobs; });
        Moment();  // the start's look, as the program makes it once its event loop runs
    }
    void Stop() {
        FGuard.reset();
        FRecorder.reset();
        FHistory.reset();
    }
    void Restart() {
        Stop();
        Start();
    }

    // Waits until the guard's jobs, and those they lead to, are done.
    void Settle() {
        for (;;) {
            const int jobs = FJobs;
            bool done = false;
            QObject context;
            FWorker->Run(
                &context, TRouterJobKind::Command, [](THWD15&) {}, [&] { done = true; });
            ASSERT_TRUE(WaitUntil([&] { return done; }));
            // A switch is a second job, asked by the first one's continuation.
            if (FJobs == jobs && !FGuard->Busy()) {
                return;
            }
        }
    }
    // One of the recorder's evening moments (an evening's start or end, midnight).
    void Moment() {
        QSignalSpy fired(FRecorder->EveningTimer(), &QTimer::timeout);
        FRecorder->EveningTimer()->start(0);
        ASSERT_TRUE(WaitUntil([&] { return fired.count() == 1; }));
        Settle();
    }
    void At(const QDateTime& ANow) {
        FNow = ANow;
        Moment();
    }
    // One of the recorder's own reads, after the router counted more bytes.
    void ReadAfter(qint64 AW2, qint64 ALte = 0) {
        Router([&](TSimRouterState& s) {
            s.W2Down += AW2;
            s.LteDown += ALte;
        });
        QSignalSpy done(FRecorder.get(), &TUsageRecorder::ReadFinished);
        FRecorder->ReadNow();
        ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
        Settle();
    }
    // The bodies of the mode switches the router was sent.
    QStringList Switches() const {
        QStringList bodies;
        for (const TSimRequest& r : FSim.Requests()) {
            if (r.Method == "POST" && r.Path == ModePath) {
                bodies << QString::fromUtf8(r.Body).section("<wimax_mode>", 1).section("<", 0, 0);
            }
        }
        return bodies;
    }
    int ModeReads() const {
        int reads = 0;
        for (const TSimRequest& r : FSim.Requests()) {
            reads += r.Method == "GET" && r.Path == ModePath ? 1 : 0;
        }
        return reads;
    }
    void SetMode(int AMode) {
        Router([&](TSimRouterState& s) { s.WimaxMode = AMode; });
    }
    // 1.1 GB on 12/15: the evenings of 12/16 to 12/18 are limited.
    void BookABusyDay() {
        FNow = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
        ReadAfter(0);
        ReadAfter(1100 * MiB);
    }

    QDateTime FNow{QDate(2026, 12, 16), QTime(9, 0)};
    std::unique_ptr<TUsageHistory> FHistory;
    std::unique_ptr<TUsageRecorder> FRecorder;
    std::unique_ptr<TModeGuard> FGuard;
    QStringList FAnnounced;
    int FJobs = 0;
};

QDateTime Dec(int ADay, int AHour, int AMinute = 0) {
    return QDateTime(QDate(2026, 12, ADay), QTime(AHour, AMinute));
}

}  // namespace

TEST_F(ModeGuardTest, ALimitedEveningIsSpentInNoLimitOnceWhateverRestartsAndClocksDo) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    At(Dec(16, 17, 59));
    EXPECT_EQ(Switches(), QStringList());

    At(Dec(16, 18));
    EXPECT_EQ(Switches(), QStringList{"2"});
    ASSERT_EQ(FAnnounced.size(), 1);
    EXPECT_EQ(FAnnounced[0],
              "今夜 18:00～翌2:00 は速度制限が見込まれるため、ノーリミットに切り替えました");
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Acted);
    ASSERT_TRUE(FRecorder->Usage());
    EXPECT_EQ(FRecorder->Usage()->Guards.Evening, TGuardState::Acted);  // what --status reads
    EXPECT_EQ(FGuard->HintWords(), "夜 ノーリミットに自動切替中");
    ReadAfter(10 * MiB);
    At(Dec(16, 18, 5));

    // A restart inside the evening, and the clock set back to its start: nothing more.
    FNow = Dec(16, 20);
    Restart();
    ReadAfter(10 * MiB);
    At(Dec(16, 18));
    EXPECT_EQ(Switches(), QStringList{"2"});

    At(Dec(17, 2));
    EXPECT_EQ(Switches(), (QStringList{"2", "0"}));
    ASSERT_EQ(FAnnounced.size(), 2);
    EXPECT_EQ(FAnnounced[1], "夜の速度制限の時間が終わったため、ハイスピードに戻しました");
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Waiting);
    EXPECT_EQ(FGuard->HintWords(), "");

    FNow = Dec(17, 2, 30);
    Restart();
    At(Dec(17, 1));  // set back into the evening it finished
    At(Dec(17, 2));
    EXPECT_EQ(Switches(), (QStringList{"2", "0"}));
    EXPECT_EQ(FAnnounced.size(), 2);
}

TEST_F(ModeGuardTest, AStartInsideTheEveningSwitchesAndAModeChosenByHandEndsItsWork) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    FNow = Dec(16, 23);
    Restart();
    EXPECT_EQ(Switches(), QStringList{"2"});

    // To high speed and back by hand: the router ends the evening in no limit, but as the user
    // left it.
    SetMode(ModeHighSpeed);
    FGuard->ModeChosenByHand();
    SetMode(ModeNoLimit);
    FGuard->ModeChosenByHand();
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Waiting);
    At(Dec(17, 2));
    EXPECT_EQ(Switches(), QStringList{"2"});

    // The next evening the mode is changed on the router itself: found at the end, left alone.
    SetMode(ModeHighSpeed);
    At(Dec(17, 18));
    EXPECT_EQ(Switches(), (QStringList{"2", "2"}));
    SetMode(ModeHighSpeedPlus);
    At(Dec(18, 2));
    EXPECT_EQ(Switches(), (QStringList{"2", "2"}));
    EXPECT_EQ(FAnnounced.size(), 2);

    // Already in no limit at the start: the guard leaves the evening to the user.
    SetMode(ModeNoLimit);
    At(Dec(18, 18));
    At(Dec(19, 2));
    EXPECT_EQ(Switches(), (QStringList{"2", "2"}));
}

TEST_F(ModeGuardTest, NoAnswerOrASwitchNotTakenIsTriedAgainAtTheNextBooking) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    FSim.AddFault(ModePath, TSimFault{TSimFault::ErrorStatus, 0, 500}, 2);
    At(Dec(16, 18));
    EXPECT_EQ(Switches(), QStringList());
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Waiting);

    // A router that answers in high speed whatever it is sent.
    TSimRouterState highSpeed;
    highSpeed.WimaxMode = ModeHighSpeed;
    FSim.SetAnswer(ModePath, NetModeWimaxXml(highSpeed));
    ReadAfter(0);
    EXPECT_EQ(Switches(), QStringList{"2"});
    EXPECT_TRUE(FAnnounced.isEmpty());
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Waiting);

    FSim.ClearAnswer(ModePath);
    ReadAfter(0);
    EXPECT_EQ(Switches(), (QStringList{"2", "2"}));
    EXPECT_EQ(FAnnounced.size(), 1);
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Acted);
}

// A router of the same API without the mode API: the guard never switches, nor remembers the
// evening as done, so that it acts once the modes answer again.
TEST_F(ModeGuardTest, ARouterWithoutModesIsNeverSwitched) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    for (const bool redirects : {false, true}) {
        Router([&](TSimRouterState& s) {
            s.HasWimaxApi = false;
            s.ModeApiRedirects = redirects;
        });
        At(Dec(16, 18, redirects ? 5 : 0));
        EXPECT_EQ(Switches(), QStringList());
        EXPECT_TRUE(FAnnounced.isEmpty());
        EXPECT_EQ(FGuard->States().Evening, TGuardState::Waiting);
    }
    Router([](TSimRouterState& s) { s.HasWimaxApi = true; });
    At(Dec(16, 18, 10));
    EXPECT_EQ(Switches(), QStringList{"2"});
}

TEST_F(ModeGuardTest, TheMonthsLteCrossingItsShareLeavesTheLteModeOnceAMonth) {
    Ini("Quota", "LteGuard", "1");
    SetMode(ModeHighSpeedPlus);
    ReadAfter(0);
    ReadAfter(0, 90 * MiB);
    EXPECT_EQ(ModeReads(), 0);  // under the share the mode is not even read

    ReadAfter(0, 6 * MiB);
    EXPECT_EQ(Switches(), QStringList{"0"});
    ASSERT_EQ(FAnnounced.size(), 1);
    EXPECT_EQ(FAnnounced[0],
              "今月の LTE 通信量が 96 MB になり、上限 100 MB の 95% "
              "に達したため、ハイスピードに切り替えました");
    EXPECT_EQ(FGuard->States().Lte, TGuardState::Acted);
    EXPECT_EQ(FGuard->HintWords(), "LTE 自動切替済み");

    // Back to LTE by hand: the guard keeps quiet for the month, restarts included.
    SetMode(ModeHighSpeedPlus);
    ReadAfter(0, 10 * MiB);
    Restart();
    ReadAfter(0, 10 * MiB);
    EXPECT_EQ(Switches(), QStringList{"0"});
    EXPECT_EQ(FAnnounced.size(), 1);

    // A new month: high speed when the share is crossed, so the mode is read once, and again
    // once LTE traffic shows the user went back to LTE.
    // A read just after the month's turn: what follows is then certainly January's.
    FNow = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 10));
    SetMode(ModeHighSpeed);
    ReadAfter(0);
    FNow = QDateTime(QDate(2027, 1, 2), QTime(9, 0));
    ReadAfter(0, 96 * MiB);
    EXPECT_EQ(FGuard->States().Lte, TGuardState::Waiting);
    const int reads = ModeReads();
    ReadAfter(0);
    EXPECT_EQ(ModeReads(), reads);
    SetMode(ModeHighSpeedPlus);
    ReadAfter(0, 1 * MiB);
    EXPECT_EQ(Switches(), (QStringList{"0", "0"}));
    EXPECT_EQ(FAnnounced.size(), 2);
}

// A month's LTE known only as 0 to 200 MB may be under the 100 MB limit: no switch on a guess.
TEST_F(ModeGuardTest, TheLteGuardGoesByWhatCertainlyMovedThisMonth) {
    TQuotaSettings quota;
    quota.MonthLteMB = 100;
    TUsageNow usage;
    usage.Totals = {{}, {0, 200 * MiB}, {0, 200 * MiB}};
    const auto facts = ReadGuardFacts(*FHistory, {true, 95, false}, quota, usage, Dec(16, 12));
    ASSERT_TRUE(facts);
    EXPECT_EQ(DecideGuards(*facts).Action, TGuardAction::None);
}

TEST_F(ModeGuardTest, WithBothGuardsOffNothingIsEverSwitchedOrEvenRead) {
    BookABusyDay();
    SetMode(ModeHighSpeedPlus);
    ReadAfter(0, 200 * MiB);
    At(Dec(16, 18));
    SetMode(ModeHighSpeed);
    At(Dec(16, 19));
    SetMode(ModeNoLimit);
    At(Dec(17, 2));
    EXPECT_EQ(ModeReads(), 0);
    EXPECT_EQ(Switches(), QStringList());
    EXPECT_TRUE(FAnnounced.isEmpty());
    EXPECT_EQ(FGuard->States().Lte, TGuardState::Off);
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Off);
}

TEST_F(ModeGuardTest, ASwitchIsOneReadThePostAndOneConfirmingReadWhichTheTrayIsTold) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    QList<int> told;
    QObject::connect(FGuard.get(), &TModeGuard::ModeRead, [&](int AMode) { told << AMode; });
    FSim.ClearLog();
    At(Dec(16, 18));
    EXPECT_EQ(Switches(), QStringList{"2"});
    EXPECT_EQ(ModeReads(), 2);
    EXPECT_EQ(told, (QList<int>{ModeHighSpeed, ModeNoLimit}));
}

TEST_F(ModeGuardTest, AKillAfterThePostStillSwitchesBackAtTheEveningsEnd) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    // The POST and the read after it are slow: the program is gone before they are answered.
    FSim.AddFault(ModePath, TSimFault{TSimFault::Delay, 300, 500}, 3);
    FNow = Dec(16, 18);
    FRecorder->EveningTimer()->start(0);
    ASSERT_TRUE(WaitUntil([&] { return Switches().size() == 1; }));
    Stop();
    FSim.ClearFaults();

    FNow = Dec(17, 2, 30);
    Start();
    EXPECT_EQ(Switches(), (QStringList{"2", "0"}));
    EXPECT_EQ(FAnnounced,
              QStringList{"夜の速度制限の時間が終わったため、ハイスピードに戻しました"});
}

TEST_F(ModeGuardTest, ADayOffNeverSwitchesTheRouterBackAndForth) {
    Ini("Quota", "EveningGuard", "1");
    BookABusyDay();
    At(Dec(16, 18));
    EXPECT_EQ(Switches(), QStringList{"2"});

    // Not running from that evening to the next one, which is limited too: the router stays in
    // no limit, held for tonight, and goes back at tonight's end.
    Stop();
    FNow = Dec(17, 20);
    Start();
    EXPECT_EQ(Switches(), QStringList{"2"});
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Acted);
    EXPECT_EQ(FHistory->RememberedLevel("evening-guard:2026-12-16"), int(TGuardDone::Finished));
    At(Dec(18, 2));
    EXPECT_EQ(Switches(), (QStringList{"2", "0"}));
    EXPECT_EQ(FGuard->States().Evening, TGuardState::Waiting);
}
