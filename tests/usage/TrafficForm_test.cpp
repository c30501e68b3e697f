/*
 * Drives the traffic window against a simulated router and checks what a user would see or keep:
 * cells, tab captions, title, clipboard and settings file. A test creates a start of the program,
 * changes the router's counters or the clock, runs one refresh or tick, and reads the controls
 * back by name. The day's traffic is read before the window is built on it, because that read
 * takes the baseline from which the first tab counts. Work on the router is asynchronous, so the
 * fixture's helpers return once the matching finish signal has come, and checks can follow them
 * directly.
 */
#include "usage/TrafficForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "history/UsageRecorder.h"
#include "support/ControlNames.h"
#include "support/Controls.h"
#include "support/EnglishWords.h"
#include "support/WindowFixture.h"
#include "usage/HistoryChart.h"
#include "usage/TrafficDay.h"
#include "usage/TrafficRules.h"

namespace {

// Picks the counter requests out of the simulator's log, and names the answer to spoil in the
// tests of failures and delays.
const QString MonthPath = QStringLiteral("api/monitoring/month_statistics");
const QString StatusPath = QStringLiteral("api/monitoring/status");
// Expected texts are put together with the system's own separator, so they hold under whichever
// locale the tests run.
const QString Sep = QLocale::system().groupSeparator();
// What copying gives when no figure is known: each of the four rows keeps its caption and three
// tabs, with nothing between them.
const QString Empty4 =
    QStringLiteral("WiMAX2+\t\t\t\r\nLTE\t\t\t\r\nWiMAX\t\t\t\r\n合計\t\t\t\r\n");

QTabWidget* Pages(const TTrafficForm& AForm) {
    return Control<QTabWidget>(&AForm, TrafficFormControls::Pages);
}
// AList is 1 for the counts since the start and 2 for the router's counters, one more than the
// index of the tab that holds the list.
QTableWidget* List(const TTrafficForm& AForm, int AList) {
    return Control<QTableWidget>(&AForm, AList == 1 ? TrafficFormControls::SinceStartList
                                                    : TrafficFormControls::RouterCounterList);
}
QCheckBox* UnitBox(const TTrafficForm& AForm) {
    return Control<QCheckBox>(&AForm, TrafficFormControls::UnitsBox);
}
QTimer* RefreshTimer(const TTrafficForm& AForm) {
    return Control<QTimer>(&AForm, TrafficFormControls::TrafficTimer);
}
QTimer* DayTimer(const TTrafficForm& AForm) {
    return Control<QTimer>(&AForm, TrafficFormControls::DayChangeTimer);
}

// The row's caption comes first, then its figures. Every cell must have an item, since the text is
// read without a null check.
QStringList Row(const TTrafficForm& AForm, int AList, int ARow) {
    QStringList cells;
    const QTableWidget* list = List(AForm, AList);
    for (int c = 0; c < list->columnCount(); ++c) {
        cells << list->item(ARow, c)->text();
    }
    return cells;
}

QList<QStringList> Rows(const TTrafficForm& AForm, int AList) {
    QList<QStringList> rows;
    for (int r = 0; r < List(AForm, AList)->rowCount(); ++r) {
        rows << Row(AForm, AList, r);
    }
    return rows;
}

// A file that cannot be opened gives a marker, so it does not compare equal to an empty one.
QByteArray FileBytes(const QString& APath) {
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Holds every start a test makes until TearDown, so that a second start can be compared with the
// first. The vectors hold pointers, so a reference returned by Create stays valid when a later
// start makes a vector grow.
class TrafficFormTest : public TWindowFixture {
protected:
    // Goes from the windows down to what they were built on: forms use days, days use recorders,
    // and recorders use histories and a worker. The other worker therefore goes last, before the
    // base class's teardown.
    void TearDown() override {
        FForms.clear();
        FDays.clear();
        FRecorders.clear();
        FHistories.clear();
        FOtherWorker.reset();
        TWindowFixture::TearDown();
    }

    // A history that has counted since the month began, as one in use has (what a fresh one
    // does not know has tests of its own).
    void CountedSinceJuneFirst(TUsageHistory& AHistory) {
        // The simulator's present counters are booked as a read at midnight on 6/1. Later reads
        // then add just what a test puts on top: 700 KB added on 6/12 is booked as 700 KB, not as
        // the 3 GB the counter already held.
        const TSimRouterState& s = FSim.RouterState();
        const QDateTime june1(QDate(2015, 6, 1), QTime(0, 0));
        AHistory.Record({{s.W2Down, s.W2Up, s.LteDown, s.LteUp, s.WDown, s.WUp}, june1, true},
                        june1);
    }

    // A start of the program on AWorker (the fixture's by default): the day's traffic with the
    // start's read, then the window on it, once its battery read was handled. Without
    // ARecorder the window shows no history, and the day's reads go through a recorder of its
    // own, on a history of its own.
    TTrafficForm& Create(THWD15Worker* AWorker = nullptr, TUsageRecorder* ARecorder = nullptr) {
        THWD15Worker& worker = AWorker ? *AWorker : *FWorker;
        TUsageRecorder* reads = ARecorder;
        // Each start without a recorder gets a database numbered by the histories made so far,
        // reads-0 and then reads-1. Such starts share the settings file but no history.
        if (reads == nullptr) {
            FHistories.push_back(std::make_unique<TUsageHistory>(
                FConfig.path() + QStringLiteral("/reads-%1.sqlite").arg(FHistories.size())));
            FRecorders.push_back(std::make_unique<TUsageRecorder>(
                worker, *FHistories.back(), IniFile(), [this] { return FNow; }));
            reads = FRecorders.back().get();
        }
        // The day uses the same settings file as earlier starts in the test, which is how a second
        // start finds the first one's baseline.
        FDays.push_back(std::make_unique<TTrafficDay>(*reads, IniFile(), [this] { return FNow; }));
        bool read = false;
        // Waited for before the window is built, so that the window opens on a finished read and
        // the baseline is already taken. The callback comes after a failed read too; a start with
        // an unreachable router relies on that.
        FDays.back()->Read(TRouterJobKind::Background, [&] { read = true; });
        EXPECT_TRUE(WaitUntil([&] { return read; }));
        // Passes ARecorder and not reads: a null here is what leaves the history tab out, even
        // though the day has a recorder of its own.
        auto form = std::make_unique<TTrafficForm>(worker, *FDays.back(), ARecorder);
        // Attached after the constructor, so this counts on the first battery read finishing
        // later, while WaitUntil is waiting.
        QSignalSpy ticked(form.get(), &TTrafficForm::DayChangeFinished);
        EXPECT_TRUE(WaitUntil([&] { return ticked.count() == 1; }));
        FForms.push_back(std::move(form));
        return *FForms.back();
    }
    // The clock tick of the last start's day.
    void DayTick() {
        // Works on the newest day only. After a second Create, the first start's day can no longer
        // be ticked from here.
        QSignalSpy done(FDays.back().get(), &TTrafficDay::DayChangeFinished);
        FDays.back()->DayChangeTick();
        ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
    }
    // Calls the timer's handler directly instead of waiting five seconds for it. A failed ASSERT
    // leaves only this helper and not the test that called it, so the test's later checks still
    // run and may fail as well.
    static void Refresh(TTrafficForm& AForm) {
        QSignalSpy done(&AForm, &TTrafficForm::RefreshFinished);
        AForm.Timer_CheckTrafficTimer();
        ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
    }
    // Showing the window starts a refresh by itself. Waiting for it here keeps that read from
    // being mistaken for one the test asks for next.
    static void Show(TTrafficForm& AForm) {
        QSignalSpy done(&AForm, &TTrafficForm::RefreshFinished);
        AForm.show();
        ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
    }
    // The window's own minute tick, which renews the battery caption. It is separate from DayTick,
    // which runs the day's tick and may take a new baseline.
    static void Tick(TTrafficForm& AForm) {
        QSignalSpy done(&AForm, &TTrafficForm::DayChangeFinished);
        AForm.Timer_DayChangeTimer();
        ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
    }
    // Opens the settings anew for each call and does not go through the window's objects. The
    // default tells a missing key from an empty one.
    QString Key(const QString& ASection, const QString& AKey) const {
        return TSettingsFile(IniFile()).ReadString(ASection, AKey, QStringLiteral("<none>"));
    }
    // A negative cache time leaves the client's default in place, while 0 or more is set on it. A
    // second call destroys the worker of the first, so a test may call this once while a window
    // still uses the result.
    THWD15Worker& OtherWorker(const QString& AHost, int ACacheTimeSec = -1) {
        auto client = std::make_unique<THWD15>(AHost);
        if (ACacheTimeSec >= 0) {
            client->SetCacheTimeSec(ACacheTimeSec);
        }
        FOtherWorker = std::make_unique<THWD15Worker>(std::move(client));
        return *FOtherWorker;
    }
    // Counts the requests logged since the last ClearLog. Tests clear the log after Create when
    // the start's own read must not count.
    int MonthReads() const { return Paths().count(MonthPath); }

    // The one clock of the fixture's days and recorders, read anew at each call. Tests that need
    // another starting time must set it before Create, because the start's read stamps the
    // baseline with it.
    QDateTime FNow{QDate(2015, 6, 12), QTime(9, 5, 3)};
    std::unique_ptr<THWD15Worker> FOtherWorker;
    std::vector<std::unique_ptr<TUsageHistory>> FHistories;
    std::vector<std::unique_ptr<TUsageRecorder>> FRecorders;
    std::vector<std::unique_ptr<TTrafficDay>> FDays;
    std::vector<std::unique_ptr<TTrafficForm>> FForms;
};

}  // namespace

// The first start finds no baseline and stores one; the second, an hour later, must count from the
// stored one while the time of the latest read moves on.
TEST_F(TrafficFormTest, TheStartTakesTheDayBaselineAndALaterStartOfTheDayKeepsIt) {
    TTrafficForm& first = Create();
    EXPECT_EQ(Key("TrafficStart", "Time"), "2015/06/12 9:05:03");
    // 3221225472 bytes are 3 × 1024 × 1024 × 1024, which the second tab shows as 3,072 MB. With
    // the 256 MB sent, the row's total is 3,328 MB.
    EXPECT_EQ(Key("TrafficStart", "W2Down"), "3221225472");
    EXPECT_EQ(Key("TrafficStart", "Reset"), "2015/06/01");
    EXPECT_EQ(Key("Traffic", "Time"), "2015/06/12 9:05:03");
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(first.windowTitle(), QStringLiteral("通信量 (BATT: 80%)"));
    EXPECT_EQ(Pages(first)->currentIndex(), 0);
    EXPECT_EQ(Pages(first)->tabText(0), QStringLiteral("アプリの起動時から"));
    // The first read only sets the baseline, so there is nothing to count yet, and the cells stay
    // empty instead of showing 0 B.
    EXPECT_EQ(Row(first, 1, 3), (QStringList{"合計", "", "", ""}));
    EXPECT_EQ(Pages(first)->tabText(1), QStringLiteral("ルータのカウンタ (6/1 ～)"));
    EXPECT_EQ(Row(first, 2, 0),
              (QStringList{"WiMAX2+", "3" + Sep + "072 MB", "256 MB", "3" + Sep + "328 MB"}));
    EXPECT_EQ(Row(first, 2, 3),
              (QStringList{"合計", "3" + Sep + "222 MB", "271 MB", "3" + Sep + "493 MB"}));
    // Hidden: no refresh is pending, the clock runs.
    EXPECT_FALSE(RefreshTimer(first)->isActive());
    EXPECT_TRUE(DayTimer(first)->isActive());
    // At 9:05:03 the next minute is 57 s away, and the tick comes 200 ms after it.
    EXPECT_EQ(DayTimer(first)->interval(), 60000 - 3000 + 200);

    // The amounts show that sizes are rounded up. 3000 bytes are 2.93 KB and show as 3 KB; the
    // total of 2 MB and 3000 bytes is just over 2 MB and shows as 3 MB. The total is rounded from
    // the bytes and is not a sum of the rounded cells.
    Router([](TSimRouterState& s) {
        s.W2Down += 2 * 1024 * 1024;
        s.LteUp += 3000;
    });
    FNow = FNow.addSecs(3600);
    TTrafficForm& second = Create();
    EXPECT_EQ(Key("TrafficStart", "Time"), "2015/06/12 9:05:03");
    EXPECT_EQ(Key("Traffic", "Time"), "2015/06/12 10:05:03");
    EXPECT_EQ(Pages(second)->tabText(0), QStringLiteral("今日のアプリ初回起動から (6/12 9:05 ～)"));
    EXPECT_EQ(Rows(second, 1), (QList<QStringList>{{"WiMAX2+", "2 MB", "0 B", "2 MB"},
                                                   {"LTE", "0 B", "3 KB", "3 KB"},
                                                   {"WiMAX", "0 B", "0 B", "0 B"},
                                                   {"合計", "2 MB", "3 KB", "3 MB"}}));
}

// The refresh timer is armed again at the end of a refresh only if the window is visible, so
// hiding takes effect one tick late and showing has to start the cycle anew.
TEST_F(TrafficFormTest, RefreshesEveryFiveSecondsOnlyWhileShown) {
    TTrafficForm& form = Create();
    // Drops the start's reads, so the counts below begin with the showing.
    FSim.ClearLog();
    Show(form);
    EXPECT_EQ(MonthReads(), 1);
    EXPECT_TRUE(RefreshTimer(form)->isActive());
    EXPECT_EQ(RefreshTimer(form)->interval(), 5000);

    // Closing hides; the next tick makes one last update and leaves the timer off.
    form.close();
    EXPECT_FALSE(form.isVisible());
    Refresh(form);
    EXPECT_EQ(MonthReads(), 2);
    EXPECT_FALSE(RefreshTimer(form)->isActive());

    Show(form);
    EXPECT_EQ(MonthReads(), 3);
    EXPECT_TRUE(RefreshTimer(form)->isActive());
}

// The day's tick and the window's refresh are separate steps: the tick changes the stored
// baseline, while the window keeps the old day's figures until its own next read.
TEST_F(TrafficFormTest, TheMidnightTickTakesANewBaselineAndTheNextRefreshShowsIt) {
    // Must come before Create, whose read takes the baseline at this time; 30 s later it belongs
    // to yesterday.
    FNow = QDateTime(QDate(2015, 6, 11), QTime(23, 59, 30));
    TTrafficForm& form = Create();
    Show(form);
    Router([](TSimRouterState& s) { s.W2Down += 5 * 1024 * 1024; });
    Refresh(form);
    const QStringList before = Row(form, 1, 0);
    EXPECT_EQ(before, (QStringList{"WiMAX2+", "5 MB", "0 B", "5 MB"}));

    FNow = QDateTime(QDate(2015, 6, 12), QTime(0, 0, 1));
    DayTick();
    EXPECT_EQ(Key("TrafficStart", "Time"), "2015/06/12 0:00:01");
    // The counter as it stood at the tick: 3 GB and the 5 MB added before midnight. Those 5 MB
    // therefore belong to the old day and do not count in the new one.
    EXPECT_EQ(Key("TrafficStart", "W2Down"), QString::number(3221225472LL + 5 * 1024 * 1024));
    EXPECT_EQ(Row(form, 1, 0), before);
    EXPECT_EQ(Pages(form)->tabText(0), QStringLiteral("今日のアプリ初回起動から (6/11 23:59 ～)"));
    // The tick ran at 0:00:01, so 59 s remain to the next minute.
    EXPECT_EQ(FDays.back()->DayChangeTimer()->interval(), 59000 + 200);

    FNow = FNow.addSecs(5);
    Refresh(form);
    // The router's counter equals the new baseline, so the row shows 0 B. The cells are not empty,
    // because this is a second read with something to compare.
    EXPECT_EQ(Row(form, 1, 0), (QStringList{"WiMAX2+", "0 B", "0 B", "0 B"}));
    EXPECT_EQ(Pages(form)->tabText(0), QStringLiteral("今日のアプリ初回起動から (6/12 0:00 ～)"));

    // Other minutes read nothing.
    FSim.ClearLog();
    FNow = QDateTime(QDate(2015, 6, 12), QTime(0, 1, 0));
    DayTick();
    EXPECT_EQ(MonthReads(), 0);
}

// Covers two kinds of refusal: an HTTP error status, and an answer that arrives normally but holds
// an error document in place of the counters.
TEST_F(TrafficFormTest, ARouterThatRefusesChangesNothing) {
    TTrafficForm& form = Create();
    Show(form);
    // The whole file is compared, because a successful read would at least change the stored time
    // of the last read.
    const QByteArray file = FileBytes(IniFile());
    const auto lists = std::make_pair(Rows(form, 1), Rows(form, 2));
    const QStringList tabs{Pages(form)->tabText(0), Pages(form)->tabText(1)};
    const QString errorAnswer = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><error><code>100002</code><message></message>"
        "</error>");
    // The counter moves by 1 MB and the clock by 5 s each round, so a read wrongly taken as good
    // would show in the cells or in the file.
    Router([](TSimRouterState& s) { s.W2Down += 1 << 20; });
    for (bool errorStatus : {true, false}) {
        if (errorStatus) {
            FSim.AddFault(MonthPath, {TSimFault::ErrorStatus, 0, 503}, -1);
        } else {
            // The fault has to go first, or the request would still get the status 503 and the
            // error document would not be reached.
            FSim.ClearFaults();
            FSim.SetAnswer(MonthPath, errorAnswer);
        }
        FNow = FNow.addSecs(5);
        Refresh(form);
        EXPECT_EQ(FileBytes(IniFile()), file);
        EXPECT_EQ(std::make_pair(Rows(form, 1), Rows(form, 2)), lists);
        EXPECT_EQ((QStringList{Pages(form)->tabText(0), Pages(form)->tabText(1)}), tabs);
        // A failed refresh still arms the timer, so the window recovers by itself once the router
        // answers again.
        EXPECT_TRUE(RefreshTimer(form)->isActive());
    }
}

// The box is checked at the start and means rounded units; unchecked, the cells give plain bytes.
// Clicking it reads at once only while the refresh timer is waiting, and otherwise the choice
// shows at the next update.
TEST_F(TrafficFormTest, TheBoxRefreshesAtOnceOnlyWhenTheTimerWaits) {
    TTrafficForm& form = Create();
    EXPECT_EQ(Row(form, 2, 0).value(1), "3" + Sep + "072 MB");

    // Hidden: nothing happens; the cells keep their form until the next update.
    FSim.ClearLog();
    UnitBox(form)->click();
    // Nothing is expected to happen, so there is no signal to wait for. The pause lets events run,
    // giving a wrongly started refresh time to reach the log.
    QTest::qWait(50);
    EXPECT_EQ(MonthReads(), 0);
    EXPECT_EQ(Row(form, 2, 0).value(1), "3" + Sep + "072 MB");
    // Puts the box back to checked, so that the click after the showing unchecks it.
    UnitBox(form)->click();

    Show(form);
    FSim.ClearLog();
    QSignalSpy done(&form, &TTrafficForm::RefreshFinished);
    UnitBox(form)->click();
    EXPECT_FALSE(UnitBox(form)->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
    EXPECT_EQ(MonthReads(), 1);
    EXPECT_EQ(Row(form, 2, 0).value(1), "3" + Sep + "221" + Sep + "225" + Sep + "472 B");

    // During a refresh its timer is off: the box waits for the next update.
    form.Timer_CheckTrafficTimer();
    UnitBox(form)->click();
    ASSERT_TRUE(WaitUntil([&] { return done.count() == 2; }));
    QTest::qWait(50);
    // One read for the first click and one for the refresh started by hand; the click during that
    // refresh adds none. Its choice shows all the same, as the cells are written in the units set
    // when the answer arrives.
    EXPECT_EQ(MonthReads(), 2);
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(Row(form, 2, 0).value(1), "3" + Sep + "072 MB");
}

// Copying follows the selected tab and must work before any figure is known. Rows end with CR LF,
// the last one included.
TEST_F(TrafficFormTest, CopyTakesTheVisibleTabAsTabSeparatedLines) {
    // No router answers at this host, so both reads of the start fail. The title then has no
    // battery part, the second tab no date, and both tabs copy the same empty table.
    TTrafficForm& lost = Create(&OtherWorker(QStringLiteral("127.0.0.1:1")));
    EXPECT_EQ(lost.windowTitle(), QStringLiteral("通信量"));
    EXPECT_EQ(Pages(lost)->tabText(1), QStringLiteral("ルータのカウンタ"));
    for (int tab : {0, 1}) {
        Pages(lost)->setCurrentIndex(tab);
        lost.Button1Click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), Empty4) << tab;
    }

    TTrafficForm& form = Create();
    // Added after the start's read, so the 4096 bytes are counted in full and give exactly 4 KB;
    // the other rows have a baseline but no traffic and show 0 B.
    Router([](TSimRouterState& s) { s.LteDown += 4096; });
    Refresh(form);
    Pages(form)->setCurrentIndex(0);
    form.Button1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("WiMAX2+\t0 B\t0 B\t0 B\r\nLTE\t4 KB\t0 B\t4 KB\r\n"
                             "WiMAX\t0 B\t0 B\t0 B\r\n合計\t4 KB\t0 B\t4 KB\r\n"));
    Pages(form)->setCurrentIndex(1);
    form.Button1Click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        "WiMAX2+\t3" + Sep + "072 MB\t256 MB\t3" + Sep + "328 MB\r\nLTE\t"));
}

// A charge of 0 is a reading like any other and must not be taken for a missing one. Only when no
// charge is given does the title keep its last text.
TEST_F(TrafficFormTest, TheBatteryCaptionShowsZeroAndKeepsItsTextWhenUnknown) {
    Router([](TSimRouterState& s) { s.BatteryPercent = 0; });
    TTrafficForm& form = Create();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("通信量 (BATT: 0%)"));
    // DefCaption is the title without the battery part and stays so while the window's title
    // carries the percentage.
    EXPECT_EQ(form.DefCaption, QStringLiteral("通信量"));

    // A client without the answer cache, so that each tick asks the router.
    Router([](TSimRouterState& s) { s.BatteryPercent = 45; });
    TTrafficForm& other = Create(&OtherWorker(FSim.HostPort(), 0));
    EXPECT_EQ(other.windowTitle(), QStringLiteral("通信量 (BATT: 45%)"));
    Router(
        [](TSimRouterState& s) { s.Overrides[QStringLiteral("BatteryPercent")] = std::nullopt; });
    // The override without a value makes the charge unknown, so this tick gets no percentage and
    // 45% stays, instead of the bare title coming back.
    Tick(other);
    EXPECT_EQ(other.windowTitle(), QStringLiteral("通信量 (BATT: 45%)"));
}

TEST_F(TrafficFormTest, AReadOnlySettingsFileStillShowsTheRouterCountersAndTheDay) {
    // Writes a key so that the file exists: permissions can only be set on a file that is there,
    // and a later comparison needs its bytes.
    Ini("Other", "Key", "1");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    ASSERT_TRUE(QFile::setPermissions(IniFile(), readOnly));
    const QByteArray file = FileBytes(IniFile());
    TTrafficForm& form = Create();
    // The start's read wants to store a baseline. Equal bytes show that nothing was written, while
    // the second tab still gets the router's counters.
    EXPECT_EQ(FileBytes(IniFile()), file);
    EXPECT_EQ(Row(form, 2, 0).value(1), "3" + Sep + "072 MB");
    const QLabel* status = Control<QLabel>(&form, TrafficFormControls::StatusLabel);
    EXPECT_EQ(status->text(), QStringLiteral("基準値を保存できません"));
    EXPECT_EQ(status->toolTip(), IniFile() + QStringLiteral(" に書き込めません"));

    // The day's baseline is kept in memory: the first tab counts from the creation's read.
    Router([](TSimRouterState& s) { s.W2Down += 2 * 1024 * 1024; });
    FNow = FNow.addSecs(60);
    Show(form);
    EXPECT_TRUE(RefreshTimer(form)->isActive());
    // The caption names 9:05, the time of the start's read, although the clock now says 9:06. The
    // 2 MB are counted from that read as well.
    EXPECT_EQ(Pages(form)->tabText(0), QStringLiteral("今日のアプリ初回起動から (6/12 9:05 ～)"));
    EXPECT_EQ(Row(form, 1, 0), (QStringList{"WiMAX2+", "2 MB", "0 B", "2 MB"}));
    EXPECT_EQ(FileBytes(IniFile()), file);

    // Writable again: the kept baseline is saved and the status clears.
    ASSERT_TRUE(QFile::setPermissions(IniFile(), readOnly | QFileDevice::WriteOwner));
    // The save is tried again by an ordinary refresh, without a restart. The stored time is
    // 9:05:03, that of the kept baseline and not of this refresh, so the 2 MB already counted stay
    // in the row.
    Refresh(form);
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(Key("TrafficStart", "Time"), "2015/06/12 9:05:03");
    EXPECT_EQ(Row(form, 1, 0), (QStringList{"WiMAX2+", "2 MB", "0 B", "2 MB"}));
}

TEST_F(TrafficFormTest, TheWindowIsAFixedToolWindowThatEnterAndEscHide) {
    TTrafficForm& form = Create();
    // Wider only where the font needs it for the byte counts.
    EXPECT_GE(form.width(), 483);
    EXPECT_EQ(form.height(), 197);
    // Equal smallest and largest sizes are what keep the user from resizing the window, even where
    // a wide font has made it wider than 483.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    for (int list : {1, 2}) {
        const QHeaderView* header = List(form, list)->horizontalHeader();
        EXPECT_EQ(header->sectionSize(0), 80);
        EXPECT_GE(header->sectionSize(1), 120);
        EXPECT_EQ(header->sectionSize(2), header->sectionSize(1));
        EXPECT_EQ(List(form, list)->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // The key of the round before has hidden the window, so it has to be shown again for each
        // key.
        Show(form);
        UnitBox(form)->setFocus();
        QTest::keyClick(&form, key);
        EXPECT_FALSE(form.isVisible()) << key;
    }
}

TEST_F(TrafficFormTest, TheWidestByteCountsShowWholeInBothLists) {
    TTrafficForm& form = Create();
    // Unchecked while the window is hidden, so the click starts no refresh. The showing below then
    // fills the cells with byte counts.
    UnitBox(form)->setChecked(false);
    Show(form);
    // The largest 64-bit number has 20 digits, to which the separators, a sign and the unit are
    // added. The cells are overwritten after the showing's refresh, which would otherwise replace
    // them.
    const QString widest = QLocale::system().toString(std::numeric_limits<quint64>::max());
    for (int list : {1, 2}) {
        SCOPED_TRACE(list);
        // The list's page must be the current one: on a hidden page the scroll bars count as not
        // visible, and the checks below would pass without proving anything.
        Pages(form)->setCurrentIndex(list - 1);
        QTableWidget* view = List(form, list);
        for (int r = 0; r < view->rowCount(); ++r) {
            for (int c = 1; c < view->columnCount(); ++c) {
                // The sign goes to every second cell in a checkerboard, so each column is measured
                // with both signed and unsigned numbers.
                const QString sign = (r + c) % 2 == 0 ? QLocale::system().negativeSign() : u""_qs;
                view->item(r, c)->setText(sign + widest + u" B"_qs);
            }
        }
        // Lets the view lay itself out for the new texts before its scroll bars are looked at.
        QCoreApplication::processEvents();
        const QAbstractItemView* asView = view;  // the hint is public there
        for (int c = 1; c < view->columnCount(); ++c) {
            EXPECT_LE(asView->sizeHintForColumn(c), view->columnWidth(c)) << "column " << c;
        }
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    }
}

// In both languages, the window built inside the language's scope: every tab beside the
// longest dated captions, column and row caption, button, box and the status shows whole, the
// Alt letters differ, and the English carries no Japanese.
TEST_F(TrafficFormTest, EveryCaptionShowsWholeInBothLanguages) {
    // The read-only file needs to exist first. The failed save puts a text into the status label,
    // whose width is checked further down.
    Ini("Other", "Key", "1");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    ASSERT_TRUE(QFile::setPermissions(IniFile(), readOnly));  // the status says so
    TUsageHistory history(FConfig.path() + "/usage.sqlite");
    TUsageRecorder recorder(*FWorker, history, IniFile(), [this] { return FNow; });
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        // Must be made before the window, which takes its captions in the language in force, and
        // lasts to the end of the round.
        const TEnglishWords words(english);
        TTrafficForm& form = Create(nullptr, &recorder);
        // Month, day, hour and minute all have two digits here, which gives the dated captions
        // their full length.
        const QDateTime longest(QDate(2000, 12, 31), QTime(23, 59));
        Pages(form)->setTabText(0, FirstTabCaption(longest));
        Pages(form)->setTabText(1, SecondTabCaption(longest));
        EXPECT_GE(Pages(form)->width(), Pages(form)->tabBar()->sizeHint().width());
        QStringList captions{form.windowTitle()};
        for (int i = 0; i < Pages(form)->count(); ++i) {
            captions << Pages(form)->tabText(i);
        }
        for (int list : {1, 2}) {
            const QTableWidget* view = List(form, list);
            const QHeaderView* header = view->horizontalHeader();
            for (int c = 0; c < view->columnCount(); ++c) {
                EXPECT_LE(header->sectionSizeHint(c), header->sectionSize(c)) << "column " << c;
                captions << view->horizontalHeaderItem(c)->text();
            }
            const QAbstractItemView* asView = view;  // the hint is public there
            EXPECT_LE(asView->sizeHintForColumn(0), view->columnWidth(0));
            for (int r = 0; r < view->rowCount(); ++r) {
                captions << view->item(r, 0)->text();
            }
        }
        QString letters;
        for (const char* name : {TrafficFormControls::CopyButton, TrafficFormControls::UnitsBox,
                                 TrafficFormControls::CloseButton}) {
            const auto* button = Control<QAbstractButton>(&form, name);
            // A push button's hint has a floor of its own: its text and the bevel's margins.
            const int needed = qobject_cast<const QCheckBox*>(button)
                                   ? button->sizeHint().width()
                                   : button->fontMetrics().horizontalAdvance(
                                         QString(button->text()).remove(u'&')) +
                                         12;
            EXPECT_LE(needed, button->width()) << name;
            captions << button->text();
            // A caption without an Alt letter gives a null character. Several of those may occur;
            // only a real letter found twice fails.
            const QChar letter = AltLetter(button->text());
            EXPECT_FALSE(letters.contains(letter) && !letter.isNull()) << name;
            letters += letter;
        }
        const auto* status = Control<QLabel>(&form, TrafficFormControls::StatusLabel);
        // An empty label would fit any width, so the text has to be there before its size means
        // something.
        ASSERT_FALSE(status->text().isEmpty());
        EXPECT_LE(status->sizeHint().width(), status->width());
        EXPECT_LT(status->geometry().right(),
                  Control<QWidget>(&form, TrafficFormControls::CloseButton)->x());
        captions << status->text();
        for (const QString& caption : captions) {
            // In Japanese every caption but the three network names must hold Japanese text, and
            // in English none may. A caption left untranslated in either direction therefore
            // fails.
            EXPECT_EQ(HasJapanese(caption),
                      !english && caption != u"WiMAX2+" && caption != u"LTE" && caption != u"WiMAX")
                << caption.toStdString();
        }
    }
}

// The window's reads feed the usage history, whose tab shows the last 31 days and the totals.
TEST_F(TrafficFormTest, EveryReadIsBookedAndTheHistoryTabShowsAndCopiesTheLastMonth) {
    TUsageHistory history(FConfig.path() + "/usage.sqlite");
    CountedSinceJuneFirst(history);
    // Limits the recent days to 1 MB, so that the small amounts below come close to it. It is set
    // before the recorder and the window are made.
    Ini("Quota", "RecentMB", "1");
    TUsageRecorder recorder(*FWorker, history, IniFile(), [this] { return FNow; });
    TTrafficForm& form = Create(nullptr, &recorder);
    ASSERT_EQ(Pages(form)->count(), 3);
    EXPECT_EQ(Pages(form)->tabText(2), QStringLiteral("履歴"));
    // Every tab whole beside the longest dated captions: none behind scroll arrows.
    Pages(form)->setTabText(0, QStringLiteral("今日のアプリ初回起動から (12/31 23:59 ～)"));
    Pages(form)->setTabText(1, QStringLiteral("ルータのカウンタ (12/31 ～)"));
    const QTabBar* bar = Pages(form)->tabBar();
    EXPECT_GE(Pages(form)->width(), bar->sizeHint().width());
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    Show(form);  // the start's read and the showing's
    Router([](TSimRouterState& s) {
        s.W2Down += 700 * 1024;
        s.LteUp += 300 * 1024;
    });
    Refresh(form);
    Pages(form)->setCurrentIndex(2);
    EXPECT_FALSE(UnitBox(form)->isEnabled());
    // 700 KB and 300 KB make 1000 of 1024 KB, which is 97.6% and shows as 97%. In whole MB the sum
    // shows as 1 and the LTE part of 300 KB as 0. Only the first line is compared here.
    EXPECT_EQ(Control<QLabel>(&form, TrafficFormControls::TotalsLabel)->text().section(u'\n', 0, 0),
              QStringLiteral("直近3日間 1 MB / 1 MB (97%)　今月の LTE 0 MB (上限なし)"));

    // Emptied first, so that text left from an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    form.Button1Click();
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // A header, 31 days, and the empty string that the split leaves after the last line's CR LF.
    ASSERT_EQ(lines.size(), 1 + 31 + 1);
    EXPECT_EQ(lines[0], "Date\tWimax2+Down\tWimax2+Up\tLteDown\tLteUp\tWimaxDown\tWimaxUp");
    // The 31 days include today: 19 from 5/13 to 5/31 and 12 from 6/1 to 6/12. Days before the
    // history began are listed with zeros.
    EXPECT_EQ(lines[1], "2015/05/13\t0\t0\t0\t0\t0\t0");
    // The history is copied in plain bytes, whatever the window shows in MB.
    EXPECT_EQ(lines[31],
              QStringLiteral("2015/06/12\t%1\t0\t0\t%2\t0\t0").arg(700 * 1024).arg(300 * 1024));
    EXPECT_EQ(lines[32], "");

    // A refresh that joins the recorder's own read, whichever asked first, books it once, and
    // the day counts it once.
    for (const bool recorderFirst : {true, false}) {
        SCOPED_TRACE(recorderFirst ? "recorder first" : "window first");
        // Holds the answer back for 300 ms, so that the second request comes while the first is
        // still waiting and can join it.
        FSim.AddFault(MonthPath, {TSimFault::Delay, 300});
        const int reads = MonthReads();
        // The spies are new in each round, so their counts start at zero and show what this one
        // shared read caused.
        QSignalSpy changed(&recorder, &TUsageRecorder::HistoryChanged);
        QSignalSpy counted(FDays.back().get(), &TTrafficDay::Changed);
        QSignalSpy own(&recorder, &TUsageRecorder::ReadFinished);
        QSignalSpy refreshed(&form, &TTrafficForm::RefreshFinished);
        if (recorderFirst) {
            recorder.ReadNow();
        }
        form.Timer_CheckTrafficTimer();
        if (!recorderFirst) {
            recorder.ReadNow();
        }
        ASSERT_TRUE(WaitUntil([&] { return own.count() == 1 && refreshed.count() == 1; }));
        EXPECT_EQ(MonthReads(), reads + 1);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(counted.count(), 1);
    }

    // A day later the chart has moved on by one day.
    FNow = FNow.addDays(1);
    Refresh(form);
    const QStringList moved = [&] {
        QApplication::clipboard()->clear();
        form.Button1Click();
        return QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    }();
    ASSERT_EQ(moved.size(), 33);
    EXPECT_EQ(moved[30], lines[31]);
    EXPECT_TRUE(moved[31].startsWith("2015/06/13\t"));
}

// The totals name tonight's and the next evening's limit as the tray's hint does, on two lines
// that show whole; the chart marks the limited evenings, tomorrow's among them.
TEST_F(TrafficFormTest, TheHistoryTabNamesTheEveningsLimitsAndMarksThem) {
    TUsageHistory history(FConfig.path() + "/usage.sqlite");
    CountedSinceJuneFirst(history);
    Ini("Quota", "RecentMB", "10");
    TUsageRecorder recorder(*FWorker, history, IniFile(), [this] { return FNow; });
    TTrafficForm& form = Create(nullptr, &recorder);
    Show(form);
    Pages(form)->setCurrentIndex(2);
    const auto* label = Control<QLabel>(&form, TrafficFormControls::TotalsLabel);
    const auto* chart = Control<THistoryChart>(&form, TrafficFormControls::HistoryChart);
    // 6 MB on 6/12, 5 MB on 6/13: 6/14's evening is limited from 6/13 on, 6/15's from 6/14 on.
    // Each day is read just after midnight too, so that every byte has its day; but on 6/15 the
    // program does not run, and 6 MB more are read on 6/16.
    struct TCase {
        int Day, Hour;
        // Added to the router's counter after any midnight read and before the read at Hour.
        qint64 MB;
        const char* Totals;
        QList<QDate> Marked;
        const char* Reasons = "";   // the evening line's tool tip
        QList<QDate> Unknown = {};  // the evenings marked unknown
        int Spans = 0;              // the spans the chart draws
        // False leaves a gap: the 6 MB read on 6/16 at 20:00 fell somewhere after 6/14 at 20:00.
        // The evening of 6/16 looks at 6/13 to 6/15, which hold 5 MB and between 0 and 6 MB of the
        // gap. That gives 5 to 11 MB around a limit of 10, so the evening is unknown.
        bool ReadAtMidnight = true;
    };
    // The rows run in order on one history. An evening is limited by the three days before it: on
    // 6/12 the 6 MB leave 4 MB before the next evening is limited; on 6/13 the sum reaches 11 MB,
    // which limits 6/14 but not 6/13 itself, whose three days hold 6 MB. On 6/14 nothing is added,
    // yet 6/12 to 6/14 still hold 11 MB and limit 6/15.
    const TCase cases[] = {
        {.Day = 12,
         .Hour = 9,
         .MB = 6,
         .Totals =
             "直近3日間 6 MB / 10 MB (60%)　今月の LTE 0 MB (上限なし)\n"
             "今夜 18:00～翌2:00 制限なし (前日までの3日間 0 MB / 10 MB)　今日あと 4 MB で明日の夜 "
             "制限",
         .Marked = {}},
        {.Day = 13,
         .Hour = 9,
         .MB = 5,
         .Totals = "直近3日間 11 MB / 10 MB (110%)　今月の LTE 0 MB (上限なし)\n"
                   "今夜 18:00～翌2:00 制限なし (前日までの3日間 6 MB / 10 MB)　明日の夜 制限あり",
         .Marked = {QDate(2015, 6, 14)}},
        {.Day = 14,
         .Hour = 20,
         .MB = 0,
         .Totals = "直近3日間 11 MB / 10 MB (110%)　今月の LTE 0 MB (上限なし)\n"
                   "今夜 18:00～翌2:00 制限あり (前日までの3日間 11 MB / 10 MB)　明日の夜 制限あり",
         .Marked = {QDate(2015, 6, 14), QDate(2015, 6, 15)}},
        {.Day = 16,
         .Hour = 20,
         .MB = 6,
         // The span lies wholly inside the recent window: certain there.
         .Totals = "直近3日間 6 MB / 10 MB (60%)　今月の LTE 0 MB (上限なし)\n"
                   "今夜 18:00～翌2:00 不明 (前日までの3日間 5～11 MB / 10 MB)　"
                   "今日あと 4 MB で明日の夜 制限",
         .Marked = {QDate(2015, 6, 14), QDate(2015, 6, 15)},
         .Reasons = "今夜: 記録のない日あり",
         .Unknown = {QDate(2015, 6, 16)},
         .Spans = 1,
         .ReadAtMidnight = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Day);
        if (c.ReadAtMidnight) {
            // A read at midnight with the counter unchanged closes the day before, so the traffic
            // added next belongs wholly to the new day.
            FNow = QDateTime(QDate(2015, 6, c.Day), QTime(0, 0));
            Refresh(form);
        }
        FNow = QDateTime(QDate(2015, 6, c.Day), QTime(c.Hour, 0));
        Router([&](TSimRouterState& s) { s.W2Down += c.MB * 1024 * 1024; });
        Refresh(form);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.Totals)) << label->text().toStdString();
        EXPECT_EQ(chart->Evenings(), c.Marked);
        // The history counts from 6/1: the evenings whose three days reach back before it are
        // unknown, and nothing is said of the days before it.
        EXPECT_EQ(
            chart->Marks().Unknown,
            QList<QDate>({QDate(2015, 6, 1), QDate(2015, 6, 2), QDate(2015, 6, 3)}) + c.Unknown);
        EXPECT_EQ(chart->Marks().Spans.size(), c.Spans);
        EXPECT_EQ(label->toolTip(), QString::fromUtf8(c.Reasons));
        // Measured with the label's own wrap setting, so a line too long for the label shows up
        // either as too wide or as an additional line.
        const QRect needed = label->fontMetrics().boundingRect(
            label->contentsRect(), label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
        EXPECT_TRUE(label->contentsRect().contains(needed)) << "cut short";
        // The totals' line and the evening's, neither wrapped.
        EXPECT_LE(needed.height(), 2 * label->fontMetrics().lineSpacing()) << "a third line";
    }
}
