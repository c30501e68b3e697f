#include "shell/SleepWatch.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "support/FakeLogind.h"
#include "support/WaitUntil.h"

namespace {

class SleepWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test sees a fixture without a
        // bus.
        if (!FLogind.Start()) {
            GTEST_SKIP() << "dbus-daemon cannot start here";
        }
    }

    TFakeLogind FLogind;
};

// What the program says at warning level or above while it runs.
QStringList* Complaints = nullptr;
// Qt takes a plain function as handler, with no room for context, so the list is reached through
// the global. Complaints must point to a living list while this is installed.
void KeepComplaint(QtMsgType AType, const QMessageLogContext&, const QString& AText) {
    if (AType != QtDebugMsg && AType != QtInfoMsg) {
        Complaints->append(AText);
    }
}

}  // namespace

TEST_F(SleepWatchTest, TheLockHoldsTheSleepBackUntilTheWorkBeforeItIsDone) {
    TSleepWatch watch(FLogind.Address());
    QSignalSpy sleeping(&watch, &TSleepWatch::AboutToSleep);
    QSignalSpy woke(&watch, &TSleepWatch::Woke);
    ASSERT_TRUE(WaitUntil([&] { return watch.HoldsSleep(); }));
    ASSERT_EQ(FLogind.Inhibits().size(), 1);
    const QStringList inhibit = FLogind.Inhibits().first();
    EXPECT_EQ(inhibit.value(0), "sleep");
    EXPECT_EQ(inhibit.value(1), "Roamlet");
    EXPECT_FALSE(inhibit.value(2).isEmpty());
    EXPECT_EQ(inhibit.value(3), "delay");
    EXPECT_EQ(FLogind.HeldLocks(), 1);

    FLogind.PrepareForSleep(true);
    ASSERT_TRUE(WaitUntil([&] { return sleeping.count() == 1; }));
    // The announcement alone must not release the lock; that is left to SleepReady below.
    EXPECT_EQ(FLogind.HeldLocks(), 1);
    EXPECT_EQ(woke.count(), 0);
    watch.SleepReady();
    EXPECT_FALSE(watch.HoldsSleep());
    EXPECT_TRUE(WaitUntil([&] { return FLogind.HeldLocks() == 0; }));

    // After the wake a new lock holds the next sleep back; work that outlasted the last sleep
    // does not let it go.
    FLogind.PrepareForSleep(false);
    ASSERT_TRUE(WaitUntil([&] { return woke.count() == 1 && watch.HoldsSleep(); }));
    EXPECT_EQ(FLogind.Inhibits().size(), 2);
    EXPECT_EQ(FLogind.HeldLocks(), 1);
    watch.SleepReady();
    EXPECT_TRUE(watch.HoldsSleep());
    EXPECT_EQ(sleeping.count(), 1);
}

TEST_F(SleepWatchTest, TheSleepComesWhenTheHoldRunsOut) {
    TSleepWatch watch(FLogind.Address());
    // Nothing calls SleepReady in this test, so the lock can go only through this time limit.
    watch.SetHoldMs(100);
    ASSERT_TRUE(WaitUntil([&] { return watch.HoldsSleep(); }));
    FLogind.PrepareForSleep(true);
    EXPECT_TRUE(WaitUntil([&] { return FLogind.HeldLocks() == 0; }));
    EXPECT_FALSE(watch.HoldsSleep());
}

TEST(SleepWatch, WithoutABusOrLogindItStaysSilent) {
    TFakeLogind withoutLogind;
    if (!withoutLogind.Start(false)) {
        GTEST_SKIP() << "dbus-daemon cannot start here";
    }
    const struct {
        const char* Name;
        QString Address;
    } cases[] = {
        {"no bus", QStringLiteral("unix:path=/nonexistent/roamlet-bus")},
        {"a bus without logind", withoutLogind.Address()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList complaints;
        Complaints = &complaints;
        const QtMessageHandler previous = qInstallMessageHandler(&KeepComplaint);
        {
            // The inner block destroys the watch while the handler is still installed, so warnings
            // from its destructor count too.
            TSleepWatch watch(c.Address);
            QSignalSpy sleeping(&watch, &TSleepWatch::AboutToSleep);
            QTest::qWait(100);  // an answer from the bus, if any, has come
            EXPECT_FALSE(watch.HoldsSleep());
            // With no lock held this call must pass quietly.
            watch.SleepReady();
            EXPECT_EQ(sleeping.count(), 0);
        }
        qInstallMessageHandler(previous);
        EXPECT_EQ(complaints, QStringList());
    }
}
