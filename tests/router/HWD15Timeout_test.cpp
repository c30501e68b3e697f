/*
 * Checks that requests end in time when the router stalls, trickles its answer or never completes
 * a connect, and that the client can be used again afterwards. ExpectFailure makes one bounded
 * read and checks the failure kind; ExpectRecovery then reads through the same client without
 * faults. The last test runs a hanging request in the worker while a timer counts on the calling
 * thread.
 */
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <iostream>
#include <thread>

#include "router/HWD15Worker.h"
#include "support/RouterTestSupport.h"
#include "support/SynDropListener.h"

namespace {

const QString TestPath = QStringLiteral("api/test/status");

// Only guards against a hang: with 1 s time-outs and one repeat a failure takes a few seconds.
constexpr qint64 HangGuardMs = 30000;

class HWD15TimeoutTest : public TRouterFixture {
protected:
    void SetUp() override {
        TRouterFixture::SetUp();
        FSim.SetAnswer(TestPath, Xml(QStringLiteral("<response><Level>3</Level></response>")));
        Shorten(*FClient);
    }

    // The units differ: the connect limit is in milliseconds, the read limit in seconds.
    static void Shorten(THWD15& AClient) {
        AClient.SetConnectTimeoutMs(1000);
        AClient.SetReadTimeoutSec(1);
    }

    // A read that must fail; how long it took is printed, for the record, and only bounded.
    void ExpectFailure(THWD15& AClient, TRouterFailureKind AKind, const char* AWhat) {
        QElapsedTimer took;
        took.start();
        QString answer;
        EXPECT_FALSE(AClient.ApiGet(TestPath, answer, false));
        const qint64 ms = took.elapsed();
        std::cout << "[ timing ] " << AWhat << ": failed after " << ms << " ms" << std::endl;
        EXPECT_LT(ms, HangGuardMs);
        EXPECT_EQ(AClient.LastFailure().Kind, AKind) << AWhat;
    }

    // The faults must go before the read. A success also has to reset the failure kind to None.
    void ExpectRecovery(THWD15& AClient) {
        FSim.ClearFaults();
        EXPECT_EQ(AClient.ApiGetEntry(TestPath, QStringLiteral("Level"), false, false), u"3");
        EXPECT_EQ(AClient.LastFailure().Kind, TRouterFailureKind::None);
    }
};

TEST_F(HWD15TimeoutTest, AStalledOrTricklingAnswerTimesOutAndTheClientRecovers) {
    const struct {
        const char* What;
        TSimFault Fault;
    } cases[] = {
        {"accepts, never answers", {TSimFault::Hang, 0, 0}},
        // Never slow enough for the stall check: only the whole request's limit ends it.
        {"one byte a second", {TSimFault::Trickle, 1000, 0}},
        {"a byte every 300 ms", {TSimFault::Trickle, 300, 0}},
    };
    ASSERT_TRUE(FClient->ApiGetToken());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A count of -1 keeps the fault for the repeated request too, which could otherwise
        // succeed.
        FSim.AddFault(TestPath, c.Fault, -1);
        ExpectFailure(*FClient, TRouterFailureKind::Timeout, c.What);
        ExpectRecovery(*FClient);
    }
}

TEST_F(HWD15TimeoutTest, AnAddressThatDropsConnectsIsNoConnectionAndTheClientRecovers) {
    const TSynDropListener silent;
    ASSERT_TRUE(silent.Ready()) << "could not fill the listener's queue";
    THWD15 client(QStringLiteral("127.0.0.1:%1").arg(silent.Port()));
    Shorten(client);
    ExpectFailure(client, TRouterFailureKind::NoConnection, "connects dropped");

    // The same client is pointed at the simulator, so its earlier failure must not carry over to a
    // new host.
    client.SetHostName(FSim.HostPort());
    ExpectRecovery(client);
}

TEST_F(HWD15TimeoutTest, AnAbortEndsAConnectThatIsNeverAnswered) {
    const TSynDropListener silent;
    ASSERT_TRUE(silent.Ready()) << "could not fill the listener's queue";
    THWD15 client(QStringLiteral("127.0.0.1:%1").arg(silent.Port()));
    // Far beyond the guard: only the abort can end this connect in time.
    client.SetConnectTimeoutMs(int(HangGuardMs) * 2);
    // Abort() has to come from a second thread, as this one is blocked in the read.
    std::thread aborter([&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        client.Abort();
    });
    ExpectFailure(client, TRouterFailureKind::Aborted, "aborted while connecting");
    // The thread refers to the local client and must finish before that is destroyed.
    aborter.join();
}

TEST_F(HWD15TimeoutTest, TheGuiThreadKeepsTurningWhileARequestHangs) {
    ASSERT_TRUE(FClient->ApiGetToken());
    FSim.AddFault(TestPath, {TSimFault::Hang, 0, 0}, -1);
    // The worker takes over the client, so FClient is not used after this.
    THWD15Worker worker(std::move(FClient));
    int ticks = 0;
    int ticksWhileWaiting = -1;
    QTimer timer;
    // At 20 ms a tick, a read limit of one second leaves room for about 50 ticks, well above the 5
    // required.
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    std::optional<bool> outcome;
    worker.Run(
        nullptr, TRouterJobKind::Background,
        [](THWD15& AClient) {
            QString answer;
            return AClient.ApiGet(TestPath, answer, false);
        },
        [&](std::optional<bool> AOk) {
            // Copied when the result arrives, so later ticks do not count.
            ticksWhileWaiting = ticks;
            outcome = AOk;
        });
    ASSERT_TRUE(FSim.WaitForRequests(1));
    ASSERT_TRUE(WaitUntil([&] { return outcome.has_value(); }, int(HangGuardMs)));
    EXPECT_EQ(outcome, std::optional<bool>(false));
    // The timer ran on while the request hung: the worker never held this thread up.
    EXPECT_GT(ticksWhileWaiting, 5);

    FSim.ClearFaults();
    // A missing value becomes "?", so a failure shows as a mismatch instead of a long wait.
    std::optional<QString> level;
    worker.Run(
        nullptr, TRouterJobKind::Background,
        [](THWD15& AClient) {
            return AClient.ApiGetEntry(TestPath, QStringLiteral("Level"), false, false);
        },
        [&](std::optional<QString> AValue) { level = AValue.value_or(u"?"_qs); });
    ASSERT_TRUE(WaitUntil([&] { return level.has_value(); }, int(HangGuardMs)));
    EXPECT_EQ(*level, u"3");
}

}  // namespace
