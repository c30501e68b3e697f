/*
 * Runs TTrafficDay without a window, against a simulated router and a clock that the test sets by
 * hand. Traffic added to the simulator reaches the day through a recorder, and the day counts it
 * from a baseline kept in the settings file. Reads are asynchronous, so each step waits for a
 * callback or a signal before it looks at figures, and every later figure builds on the steps
 * before it.
 */
#include "usage/TrafficDay.h"

#include <QSignalSpy>
#include <QTimer>

#include <memory>

#include "history/UsageRecorder.h"
#include "shell/SettingsFile.h"
#include "support/WindowFixture.h"

namespace {

class TrafficDayTest : public TWindowFixture {
protected:
    // The day was built on the recorder and the recorder on the history, so they are released in
    // the reverse order, before the base class's own teardown.
    void TearDown() override {
        FDay.reset();
        FRecorder.reset();
        FHistory.reset();
        TWindowFixture::TearDown();
    }
    // Builds the chain on the first call and returns the same day afterwards. The clock lambdas
    // read FNow at each call, so assigning FNow moves the time for the recorder and the day
    // together.
    TTrafficDay& Day() {
        if (!FDay) {
            FHistory = std::make_unique<TUsageHistory>(FConfig.path() + "/usage.sqlite");
            FRecorder = std::make_unique<TUsageRecorder>(*FWorker, *FHistory, IniFile(),
                                                         [this] { return FNow; });
            FDay = std::make_unique<TTrafficDay>(*FRecorder, IniFile(), [this] { return FNow; });
        }
        return *FDay;
    }
    QString Baseline() const {
        return TSettingsFile(IniFile()).ReadString(u"TrafficStart"_qs, u"Time"_qs, u"<none>"_qs);
    }

    QDateTime FNow{QDate(2015, 6, 11), QTime(23, 59, 30)};
    std::unique_ptr<TUsageHistory> FHistory;
    std::unique_ptr<TUsageRecorder> FRecorder;
    std::unique_ptr<TTrafficDay> FDay;
};

}  // namespace

// No window is needed: the start's read takes the day's baseline, reads asked together and the
// recorder's own count once each, and the clock takes a new baseline on a new day.
TEST_F(TrafficDayTest, KeepsTheDayWithoutAWindow) {
    bool done = false;
    Day().Read(TRouterJobKind::Background, [&] { done = true; });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_EQ(Baseline(), u"2015/06/11 23:59:30"_qs);
    EXPECT_FALSE(Day().Today());  // nothing counted yet
    ASSERT_TRUE(Day().LastRead());
    EXPECT_TRUE(Day().DayChangeTimer()->isActive());
    // At 23:59:30 the next minute is 30 s away; the extra 200 ms put the tick just after it.
    EXPECT_EQ(Day().DayChangeTimer()->interval(), 30000 + 200);

    Router([](TSimRouterState& s) { s.LteDown += 1000; });
    QSignalSpy changed(&Day(), &TTrafficDay::Changed);
    int reads = 0;
    // Earlier reads are already in the log, so the check below compares with this count: two
    // requests made together may add only one.
    const int monthReads = static_cast<int>(Paths().filter(u"month_statistics"_qs).size());
    Day().Read(TRouterJobKind::Background, [&] { ++reads; });
    Day().Read(TRouterJobKind::Background, [&] { ++reads; });
    ASSERT_TRUE(WaitUntil([&] { return reads == 2; }));
    EXPECT_EQ(Paths().filter(u"month_statistics"_qs).size(), monthReads + 1);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(Day().Today());
    EXPECT_EQ(Day().Today()->Today.LteDown, 1000);
    Router([](TSimRouterState& s) { s.LteDown += 500; });
    QSignalSpy own(FRecorder.get(), &TUsageRecorder::ReadFinished);
    FRecorder->ReadNow();
    ASSERT_TRUE(WaitUntil([&] { return own.count() == 1; }));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(Day().Today()->Today.LteDown, 1500);

    // Reads is the number of Changed signals expected from the tick. The rows build on each other:
    // the third expects no read because the second has already taken the baseline of 6/12.
    const struct {
        QDateTime Now;
        int Reads;
        QString Baseline;
    } ticks[] = {
        {QDateTime(QDate(2015, 6, 11), QTime(23, 59, 59)), 0, u"2015/06/11 23:59:30"_qs},
        {QDateTime(QDate(2015, 6, 12), QTime(0, 0, 1)), 1, u"2015/06/12 0:00:01"_qs},
        {QDateTime(QDate(2015, 6, 12), QTime(0, 1, 0)), 0, u"2015/06/12 0:00:01"_qs},
        // Suspended over a day: the first tick after it.
        {QDateTime(QDate(2015, 6, 14), QTime(9, 30, 0)), 1, u"2015/06/14 9:30:00"_qs},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.Now.toString().toStdString());
        FNow = t.Now;
        changed.clear();
        // Attached before the tick, so that a finish signalled at once is counted too.
        QSignalSpy ticked(&Day(), &TTrafficDay::DayChangeFinished);
        Day().DayChangeTick();
        ASSERT_TRUE(WaitUntil([&] { return ticked.count() == 1; }));
        EXPECT_EQ(changed.count(), t.Reads);
        EXPECT_EQ(Baseline(), t.Baseline);
        EXPECT_TRUE(Day().DayChangeTimer()->isActive());
    }
    // A new baseline leaves the day's figures as they were until a read of the new day.
    EXPECT_EQ(Day().Today()->Baseline.Time.date(), QDate(2015, 6, 11));
}
