#include "history/UsageRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "support/UsageUnits.h"
#include "support/WindowFixture.h"

namespace {

const QString MonthPath = QStringLiteral("api/monitoring/month_statistics");
class UsageRecorderTest : public TWindowFixture {
protected:
    void SetUp() override {
        TWindowFixture::SetUp();
        FHistory = std::make_unique<TUsageHistory>(FConfig.path() + "/usage.sqlite");
        // Counting started long before the tests' days, as in a history in use (what a fresh
        // one does not know has tests of its own).
        const TSimRouterState& s = FSim.RouterState();
        FHistory->Record({{s.W2Down, s.W2Up, s.LteDown, s.LteUp, s.WDown, s.WUp}, June1, true},
                         QDateTime(QDate(2026, 10, 1), QTime(0, 0)));
    }
    void TearDown() override {
        FRecorder.reset();
        FHistory.reset();
        TWindowFixture::TearDown();
    }

    // AShown: a notice is handed to the tray as soon as it is raised, as the program's tray does
    // once its icon is shown.
    TUsageRecorder& Recorder(bool AShown = true) {
        FRecorder = std::make_unique<TUsageRecorder>(*FWorker, *FHistory, IniFile(),
                                                     [this] { return FNow; });
        if (AShown) {
            QObject::connect(
                FRecorder.get(), &TUsageRecorder::AlertRaised, FRecorder.get(),
                [r = FRecorder.get()](const QString&, int ANotice) { r->NoticeShown(ANotice); });
        }
        return *FRecorder;
    }
    // One of the recorder's own reads, after the router counted AW2 more bytes.
    bool ReadAfter(qint64 AW2, qint64 ALte = 0) {
        Router([&](TSimRouterState& s) {
            s.W2Down += AW2;
            s.LteDown += ALte;
        });
        QSignalSpy done(FRecorder.get(), &TUsageRecorder::ReadFinished);
        FRecorder->ReadNow();
        EXPECT_TRUE(WaitUntil([&] { return done.count() == 1; }));
        return !done.isEmpty() && done.first().first().toBool();
    }
    int MonthReads() const { return static_cast<int>(Paths().filter(MonthPath).size()); }
    // Reads the day's traffic asks for, as background work, asked together; true when all
    // have ended.
    bool DayReads(int ACount) {
        int done = 0;
        for (int i = 0; i < ACount; ++i) {
            FRecorder->ReadCounters(TCountersFor::Day, TRouterJobKind::Background, [&] { ++done; });
        }
        return WaitUntil([&] { return done == ACount; });
    }

    QDateTime FNow{QDate(2026, 12, 16), QTime(9, 0)};
    std::unique_ptr<TUsageHistory> FHistory;
    std::unique_ptr<TUsageRecorder> FRecorder;
};

}  // namespace

// After a wake the network is often not back yet: a failed read is tried again after 30 s, four
// times, and only then after the usual five minutes; a read that was not after a wake waits the
// five minutes at once.
TEST_F(UsageRecorderTest, AFailedReadAfterAWakeIsTriedAgainSoonAFewTimes) {
    TUsageRecorder& r = Recorder();
    FSim.AddFault({}, {TSimFault::Reset}, -1);
    QSignalSpy done(&r, &TUsageRecorder::ReadFinished);
    struct TStep {
        const char* Name;
        std::function<void()> Read;
        int NextMs;
    };
    const auto timerRead = [&] { r.ReadNow(); };  // what the read timer does when due
    const TStep steps[] = {
        {"an ordinary read", timerRead, 300000},
        {"the read after a wake", [&] { r.ReadAfterWake(); }, 30000},
        {"its first retry", timerRead, 30000},
        {"its second retry", timerRead, 30000},
        {"its third retry", timerRead, 30000},
        {"its fourth retry", timerRead, 300000},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        done.clear();
        step.Read();
        ASSERT_TRUE(WaitUntil([&] { return !done.isEmpty(); }));
        EXPECT_FALSE(done.first().first().toBool());
        EXPECT_TRUE(r.ReadTimer()->isActive());
        EXPECT_EQ(r.ReadTimer()->interval(), step.NextMs);
    }
    // A wake's read that gets through ends the quick retries.
    FSim.ClearFaults();
    done.clear();
    r.ReadAfterWake();
    ASSERT_TRUE(WaitUntil([&] { return !done.isEmpty(); }));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_EQ(r.ReadTimer()->interval(), 300000);
}

TEST_F(UsageRecorderTest, OwnReadsAndTheDaysAreBookedOnceEachAndTheTimerWaitsForTheLast) {
    TUsageRecorder& r = Recorder();
    EXPECT_TRUE(r.ReadTimer()->isActive());
    EXPECT_EQ(r.ReadTimer()->interval(), 5 * 60 * 1000);
    EXPECT_TRUE(ReadAfter(0));
    FNow = FNow.addSecs(3600);
    EXPECT_TRUE(ReadAfter(1000, 20));
    QSignalSpy changed(&r, &TUsageRecorder::HistoryChanged);
    QSignalSpy told(&r, &TUsageRecorder::CountersRead);
    QSignalSpy own(&r, &TUsageRecorder::ReadFinished);
    Router([](TSimRouterState& s) { s.W2Down += 5; });
    ASSERT_TRUE(DayReads(1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(r.ReadTimer()->isActive());
    // Reads asked while one waits join it: one read of the router, booked and told once.
    Router([](TSimRouterState& s) { s.W2Down += 2; });
    const int reads = MonthReads();
    ASSERT_TRUE(DayReads(3));
    EXPECT_EQ(MonthReads(), reads + 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(told.count(), 2);
    EXPECT_EQ(own.count(), 0);  // none of the recorder's own

    const auto days = FHistory->Days(FNow.date(), FNow.date());
    ASSERT_TRUE(days);
    EXPECT_EQ(days->first().Bytes.W2Down, 1007);
    EXPECT_EQ(days->first().Bytes.LteDown, 20);
}

TEST_F(UsageRecorderTest, WarningsComeOnceAtEachLevelAndNeverAgainAfterARestart) {
    Ini("Quota", "RecentMB", "1024");
    Ini("Quota", "AlertPercent", "80");
    {
        TUsageRecorder& r = Recorder();
        QSignalSpy alerts(&r, &TUsageRecorder::AlertRaised);
        QSignalSpy hints(&r, &TUsageRecorder::HintLineChanged);
        ASSERT_TRUE(ReadAfter(0));
        ASSERT_TRUE(ReadAfter(900 * MiB));
        ASSERT_TRUE(ReadAfter(50 * MiB));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts[0][0].toString(),
                  "直近3日間の通信量が 900 MB になり、上限 1 GB の 80% に達しました");
        ASSERT_TRUE(ReadAfter(200 * MiB));
        ASSERT_EQ(alerts.count(), 2);
        EXPECT_EQ(alerts[1][0].toString(),
                  "直近3日間の通信量が 1.1 GB になり、上限 1 GB の 100% に達しました。"
                  "明日 18:00～翌2:00 は速度制限の見込みです");
        ASSERT_FALSE(hints.isEmpty());
        EXPECT_EQ(hints.last()[0].toString(), "3日間 1.1/1 GB 明日の夜 制限あり");
    }
    // A restart the same day: nothing is said twice.
    FHistory = std::make_unique<TUsageHistory>(FConfig.path() + "/usage.sqlite");
    TUsageRecorder& r = Recorder();
    QSignalSpy alerts(&r, &TUsageRecorder::AlertRaised);
    EXPECT_EQ(r.HintLine(), "3日間 1.1/1 GB 明日の夜 制限あり");
    ASSERT_TRUE(ReadAfter(10 * MiB));
    EXPECT_EQ(alerts.count(), 0);

    // Three days on the window holds other days: the old traffic has left it.
    FNow = FNow.addDays(3);
    ASSERT_TRUE(ReadAfter(0));
    ASSERT_TRUE(ReadAfter(850 * MiB));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts[0][0].toString(),
              "直近3日間の通信量が 850 MB になり、上限 1 GB の 80% に達しました");
}

// A warning that never reached the tray (the program ended before its icon showed) is not
// remembered as given: the next start raises it again, and once shown it is never raised again.
TEST_F(UsageRecorderTest, AWarningCountsAsGivenOnlyOnceTheTrayHasIt) {
    Ini("Quota", "RecentMB", "1024");
    Recorder();
    ASSERT_TRUE(ReadAfter(0));  // where counting starts
    struct TRun {
        bool Shown;    // the tray takes what is raised
        qint64 Moved;  // bytes that move in the run
        int Raised;
    };
    const TRun runs[] = {{false, 900 * MiB, 1}, {true, 0, 1}, {true, 0, 0}};
    for (const TRun& run : runs) {
        SCOPED_TRACE(run.Shown);
        TUsageRecorder& r = Recorder(run.Shown);
        QSignalSpy alerts(&r, &TUsageRecorder::AlertRaised);
        ASSERT_TRUE(ReadAfter(run.Moved));
        ASSERT_TRUE(ReadAfter(0));  // raised once in a run, shown or not
        EXPECT_EQ(alerts.count(), run.Raised);
    }
}

TEST_F(UsageRecorderTest, AWarningDueAtStartComesWithTheFirstReadNotBefore) {
    Recorder();
    ASSERT_TRUE(ReadAfter(0));
    ASSERT_TRUE(ReadAfter(900 * MiB));
    Ini("Quota", "RecentMB", "1024");  // set while the program was not running
    TUsageRecorder& r = Recorder();
    EXPECT_EQ(r.HintLine(), "3日間 900 MB/1 GB 今日あと 124 MB で明日の夜 制限");
    QSignalSpy alerts(&r, &TUsageRecorder::AlertRaised);
    ASSERT_TRUE(ReadAfter(0));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts[0][0].toString(),
              "直近3日間の通信量が 900 MB になり、上限 1 GB の 80% に達しました");
}

TEST_F(UsageRecorderTest, ALimitSetLaterRaisesItsWarningAndHintAtOnce) {
    TUsageRecorder& r = Recorder();
    ASSERT_TRUE(ReadAfter(0));
    ASSERT_TRUE(ReadAfter(0, 600 * MiB));
    EXPECT_EQ(r.HintLine(), "");
    QSignalSpy alerts(&r, &TUsageRecorder::AlertRaised);
    QSignalSpy hints(&r, &TUsageRecorder::HintLineChanged);
    Ini("Quota", "MonthLteMB", "500");
    r.QuotaChanged();
    ASSERT_EQ(alerts.count(), 1);  // past 80 % and 100 % at once: the higher one
    EXPECT_EQ(alerts[0][0].toString(),
              "今月の LTE 通信量が 600 MB になり、上限 500 MB の 100% に達しました");
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints[0][0].toString(), "今月LTE 600 MB/500 MB");

    // A month on, one read passes both limits at once: both warnings are shown.
    FNow = FNow.addMonths(1);
    Ini("Quota", "RecentMB", "1024");
    r.QuotaChanged();
    ASSERT_TRUE(ReadAfter(0));  // the month's first read: nothing moved while off
    alerts.clear();
    ASSERT_TRUE(ReadAfter(500 * MiB, 600 * MiB));
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts[0][0].toString(),
              "直近3日間の通信量が 1.1 GB になり、上限 1 GB の 100% に達しました。"
              "明日 18:00～翌2:00 は速度制限の見込みです");
    EXPECT_EQ(alerts[1][0].toString(),
              "今月の LTE 通信量が 600 MB になり、上限 500 MB の 100% に達しました");
}

TEST_F(UsageRecorderTest, TheEndReadsOnlyWhenTheLastBookingIsOldAndTheRouterAnswered) {
    TUsageRecorder& r = Recorder();
    ASSERT_TRUE(ReadAfter(0));
    // Whether the end reads, one more second at a time: a booking a minute old counts.
    const auto endReads = [&](qint64 AOlderBy) {
        FNow = FNow.addSecs(AOlderBy);
        const int before = MonthReads();
        QSignalSpy done(&r, &TUsageRecorder::ReadFinished);
        r.ReadBeforeEnd();
        QCoreApplication::processEvents();
        if (!FWorker->IsBusy() && MonthReads() == before) {
            return false;
        }
        EXPECT_TRUE(WaitUntil([&] { return done.count() == 1; }));
        return true;
    };
    EXPECT_FALSE(endReads(59));
    Router([](TSimRouterState& s) { s.W2Down += 77; });
    EXPECT_TRUE(endReads(1));
    EXPECT_EQ(FHistory->Days(FNow.date(), FNow.date())->first().Bytes.W2Down, 77);

    // A router that did not answer the last read is not waited for at the end; one that
    // answered again, on a read of the recorder's own or of the window's, is.
    FSim.SetAnswer(MonthPath,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><error><code>100002"
                   "</code><message></message></error>");
    ASSERT_FALSE(ReadAfter(0));
    EXPECT_FALSE(endReads(600));
    FSim.ClearAnswer(MonthPath);
    ASSERT_TRUE(ReadAfter(5));
    EXPECT_TRUE(endReads(60));
    FSim.SetAnswer(MonthPath,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><error><code>100002"
                   "</code><message></message></error>");
    ASSERT_FALSE(ReadAfter(0));
    FSim.ClearAnswer(MonthPath);
    ASSERT_TRUE(DayReads(1));
    EXPECT_TRUE(endReads(60));
}

TEST_F(UsageRecorderTest, TheReadBeforeSleepIsBookedBeforeItEndsAndSkippedWhereTheRouterMayHang) {
    TUsageRecorder& r = Recorder();
    // Whether the sleep's read reached the router, and the W2Down booked when it said it ended.
    const auto sleepRead = [&] {
        const int before = MonthReads();
        std::optional<qint64> bookedAtEnd;
        r.ReadBeforeSleep([&] {
            const auto last = FHistory->LastReading();
            bookedAtEnd = last ? last->Counters.W2Down : -1;
        });
        EXPECT_TRUE(WaitUntil([&] { return bookedAtEnd.has_value(); }));
        return std::pair{MonthReads() > before, bookedAtEnd.value_or(-1)};
    };
    // Nothing booked in this run: the router may not be there.
    EXPECT_FALSE(sleepRead().first);
    ASSERT_TRUE(ReadAfter(0));
    // A booking of a moment ago is no reason to skip it, unlike at the end.
    Router([](TSimRouterState& s) { s.W2Down += 77; });
    EXPECT_EQ(sleepRead(), std::pair(true, FSim.RouterState().W2Down));

    FSim.SetAnswer(MonthPath,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><error><code>100002"
                   "</code><message></message></error>");
    ASSERT_FALSE(ReadAfter(0));
    EXPECT_FALSE(sleepRead().first);
}

TEST_F(UsageRecorderTest, TheHistoryFileHoldsEveryDayAndAFileThatCannotBeWrittenSaysSo) {
    TUsageRecorder& r = Recorder();
    ASSERT_TRUE(ReadAfter(0));
    FNow = FNow.addDays(2);
    ASSERT_TRUE(ReadAfter(123, 4));
    const QString file = FConfig.path() + "/history.csv";
    ASSERT_TRUE(r.WriteCsv(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              "Date,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n"
              "2026/12/18,123,0,4,0,0,0\r\n");
    EXPECT_FALSE(r.WriteCsv(FConfig.path() + "/no/such/folder/h.csv"));
}

namespace {

// Four days booked with a recent limit of 1 GB: 700 MB on 12/13, 200 MB on 12/14 and on 12/15,
// 100 MB on 12/16 by 9:00. The evening of 12/16 is limited (1.1 GB in the three days before
// it), that of 12/17 not yet (500 MB so far).
class UsageRecorderEveningTest : public UsageRecorderTest {
protected:
    void BookDays() {
        Ini("Quota", "RecentMB", "1024");
        Recorder();
        const std::pair<int, qint64> reads[] = {
            {13, 0}, {13, 700 * MiB}, {14, 200 * MiB}, {15, 200 * MiB}, {16, 100 * MiB}};
        // Each day read at 8:59 first: nothing moved overnight, so every byte has its day.
        for (const auto& [day, bytes] : reads) {
            FNow = QDateTime(QDate(2026, 12, day), QTime(8, 59));
            ASSERT_TRUE(ReadAfter(0));
            FNow = FNow.addSecs(60);
            ASSERT_TRUE(ReadAfter(bytes));
        }
    }
    // A new start on the same history; its first evening check is done when this returns.
    TUsageRecorder& Restart() {
        FRecorder.reset();
        FHistory = std::make_unique<TUsageHistory>(FConfig.path() + "/usage.sqlite");
        TUsageRecorder& r = Recorder();
        FAlerts = std::make_unique<QSignalSpy>(&r, &TUsageRecorder::AlertRaised);
        EXPECT_TRUE(WaitUntil([&] { return r.EveningTimer()->interval() > 0; }));
        return r;
    }

    std::unique_ptr<QSignalSpy> FAlerts;
};

constexpr int HourMs = 3600 * 1000;

const QString Notice16 = QStringLiteral(
    "今夜 18:00～翌2:00 は速度制限の見込みです (前日までの3日間 1.1 GB / 上限 1 GB)");

}  // namespace

TEST_F(UsageRecorderEveningTest, TheHintFollowsTheEveningByTheClockAlone) {
    BookDays();
    TUsageRecorder& r = *FRecorder;
    const struct {
        QDateTime Now;
        const char* Hint;
        int NextMomentMs;  // the evening's start or end, or midnight
    } cases[] = {
        {At(16, 9), "3日間 500 MB/1 GB 今夜 制限あり 今日あと 524 MB で明日の夜 制限", 9 * HourMs},
        {At(16, 18, 30), "3日間 500 MB/1 GB 今夜 制限あり 今日あと 524 MB で明日の夜 制限",
         11 * HourMs / 2},
        // Past midnight tonight's evening is still the 16th's; the 17th's is decided.
        {At(17, 1), "3日間 300 MB/1 GB 今夜 制限あり 今日の夜 制限なし", HourMs},
        {At(17, 2), "3日間 300 MB/1 GB 今日あと 724 MB で明日の夜 制限", 16 * HourMs},
        {At(17, 23, 59), "3日間 300 MB/1 GB 今日あと 724 MB で明日の夜 制限", 60 * 1000},
    };
    for (const auto& c : cases) {
        FNow = c.Now;
        r.EveningMoment();
        const std::string at = c.Now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.HintLine(), c.Hint) << at;
        EXPECT_TRUE(r.EveningTimer()->isActive()) << at;
        EXPECT_EQ(r.EveningTimer()->interval(), c.NextMomentMs) << at;
    }

    // An evening that ends before midnight; then none at all.
    FNow = At(17, 22);
    Ini("Quota", "EveningTo", "23:00");
    r.QuotaChanged();
    EXPECT_EQ(r.EveningTimer()->interval(), HourMs);
    Ini("Quota", "EveningFrom", "");
    Ini("Quota", "EveningTo", "");
    r.QuotaChanged();
    ASSERT_TRUE(r.Usage());
    EXPECT_FALSE(r.Usage()->Evening);
    EXPECT_EQ(r.HintLine(), "3日間 300 MB/1 GB");
    EXPECT_FALSE(r.EveningTimer()->isActive());
}

TEST_F(UsageRecorderEveningTest, ALimitedEveningIsAnnouncedOnceAtItsStartEvenAcrossRestarts) {
    BookDays();
    FNow = At(16, 17, 59);
    TUsageRecorder& r = Restart();
    EXPECT_EQ(FAlerts->count(), 0);
    EXPECT_EQ(r.EveningTimer()->interval(), 60 * 1000);
    FNow = At(16, 18);
    r.EveningMoment();  // as the timer does
    ASSERT_EQ(FAlerts->count(), 1);
    EXPECT_EQ((*FAlerts)[0][0].toString(), Notice16);

    // Neither a read in the evening nor a restart inside it says it again.
    FNow = At(16, 20);
    ASSERT_TRUE(ReadAfter(MiB));
    EXPECT_EQ(FAlerts->count(), 1);
    Restart();
    EXPECT_EQ(FAlerts->count(), 0);
}

TEST_F(UsageRecorderEveningTest,
       AStartInsideALimitedEveningAnnouncesItAndAnOpenEveningSaysNothing) {
    BookDays();
    FNow = At(17, 1);  // the 16th's evening, not yet announced
    TUsageRecorder& r = Restart();
    ASSERT_EQ(FAlerts->count(), 1);
    EXPECT_EQ((*FAlerts)[0][0].toString(), Notice16);

    FNow = At(17, 18);
    r.EveningMoment();
    EXPECT_EQ(FAlerts->count(), 1);
    // A lower limit makes the evening under way a limited one: it is announced at once.
    Ini("Quota", "RecentMB", "500");
    r.QuotaChanged();
    ASSERT_EQ(FAlerts->count(), 2);
    EXPECT_EQ((*FAlerts)[1][0].toString(),
              "今夜 18:00～翌2:00 は速度制限の見込みです (前日までの3日間 500 MB / 上限 500 MB)");
}

TEST_F(UsageRecorderEveningTest, DaysWithoutTheProgramLeaveTheEveningsUnknownAndSayNothing) {
    BookDays();
    // Off from 12/16 9:00 until inside the evening of 12/19; the router counted 2 GB meanwhile.
    FNow = At(19, 19);
    TUsageRecorder& r = Restart();
    ASSERT_TRUE(ReadAfter(2048 * MiB));
    ASSERT_TRUE(r.Usage() && r.Usage()->Evening);
    EXPECT_EQ(r.Usage()->Evening->TonightLimited, std::nullopt);
    EXPECT_EQ(r.Usage()->Evening->NextLimited, std::nullopt);
    EXPECT_EQ(r.HintLine(), "3日間 0 MB～2.0 GB/1 GB 今夜・明日の夜 不明 (記録のない日あり)");
    EXPECT_EQ(FAlerts->count(), 0);
}
