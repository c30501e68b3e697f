/*
 * Checks how the timer turns seconds into milliseconds, which intervals never fire, and that ticks
 * repeat until the timer is disabled. Enabled and WillFire are separate answers: a timer can be
 * enabled with an interval that never fires.
 */
#include "tray/StateCheckTimer.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

TEST(StateCheckTimer, IntervalIsUnsigned32BitProduct) {
    struct TCase {
        qint32 Seconds;
        quint32 Ms;
    };
    // The product wraps at 2^32 = 4294967296: -1 gives -1000, read as 4294966296, and 4294968
    // gives 4294968000, which leaves 704.
    const TCase cases[] = {{10, 10000},       {0, 0},          {30, 30000},
                           {-1, 4294966296u}, {3600, 3600000}, {4294968, 704}};
    for (const TCase& c : cases) {
        EXPECT_EQ(TStateCheckTimer::IntervalFromSeconds(c.Seconds), c.Ms) << c.Seconds;
    }
}

TEST(StateCheckTimer, ZeroAndOversizedIntervalsStayEnabledButNeverFire) {
    for (quint32 ms : {0u, 2147483648u, 4294966296u}) {
        TStateCheckTimer timer;
        QSignalSpy spy(&timer, &TStateCheckTimer::Timeout);
        timer.SetInterval(ms);
        timer.SetEnabled(true);
        EXPECT_TRUE(timer.Enabled()) << ms;
        EXPECT_FALSE(timer.WillFire()) << ms;
        QCoreApplication::processEvents();
        EXPECT_EQ(spy.count(), 0) << ms;
    }
}

TEST(StateCheckTimer, FiresRepeatedlyUntilDisabledByItsHandler) {
    TStateCheckTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &TStateCheckTimer::Timeout, [&] {
        if (++ticks == 2) {
            timer.SetEnabled(false);
        }
    });
    timer.SetInterval(5);
    timer.SetEnabled(true);
    // The spy is connected after the handler, so at the second tick the timer is already disabled
    // when the spy counts it.
    QSignalSpy spy(&timer, &TStateCheckTimer::Timeout);
    ASSERT_TRUE(spy.wait(2000));
    ASSERT_TRUE(spy.count() == 2 || spy.wait(2000));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.WillFire());
}
