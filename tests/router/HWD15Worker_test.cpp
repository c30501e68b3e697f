/*
 * Checks how a worker takes router requests off the calling thread, against a simulated router.
 * Jobs queued on FWorker run one after another on the worker's thread, and their results come back
 * to the test's thread as events. A continuation therefore runs only while the test serves events,
 * through WaitUntil or processEvents, and the tests about the worker's end use this to hold a
 * result at a chosen stage. FResults gathers what the continuations got, while the simulator's log
 * shows which requests really went out. A worker that has ended refuses jobs, so loops build a new
 * one for the next round.
 */
#include "router/HWD15Worker.h"

#include <QTimer>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "support/RouterTestSupport.h"

namespace {

QString PathOf(int AIndex) {
    return QStringLiteral("api/test/p%1").arg(AIndex);
}

class HWD15WorkerTest : public TRouterFixture {
protected:
    void SetUp() override {
        TRouterFixture::SetUp();
        // The N in an answer is the path's own index, so "api/test/p3=3" in FResults proves that
        // the answer to p3 reached the continuation of p3.
        for (int i = 0; i < 12; ++i) {
            FSim.SetAnswer(PathOf(i), Xml(QStringLiteral("<response><N>%1</N></response>").arg(i)));
        }
        // FClient is moved from here, so a test that needs another worker takes its client from
        // NewClient().
        FWorker = std::make_unique<THWD15Worker>(std::move(FClient));
    }

    // Ends the worker while FResults still exists. FResults is declared after FWorker, so leaving
    // both to the destructor would destroy the list first.
    void TearDown() override { FWorker.reset(); }

    // Queues a read of one path; the continuation appends what it got to FResults.
    THWD15Worker::TJobId Read(QObject* AContext, const QString& APath,
                              TRouterJobKind AKind = TRouterJobKind::Background) {
        return FWorker->Run(
            AContext, AKind,
            [APath](THWD15& AClient) {
                return AClient.ApiGetEntry(APath, QStringLiteral("N"), false, false);
            },
            [this, APath](std::optional<QString> AValue) {
                // A job that gave no value is recorded as "?", which keeps it apart from a
                // continuation that never ran and leaves no entry.
                FResults.append(APath + u'=' + AValue.value_or(u"?"_qs));
            });
    }

    std::unique_ptr<THWD15Worker> FWorker;
    QStringList FResults;
};

TEST_F(HWD15WorkerTest, ManyCallersGetTheirAnswersOneRequestAtATimeInTheOrderAsked) {
    FSim.AddFault(QString(), {TSimFault::Delay, 5, 0}, -1);  // room for overlap, were there any
    QObject callers[3];
    QStringList expected;
    for (int i = 0; i < 12; ++i) {
        // Three contexts take turns, callers[0] asking for p0, p3, p6 and p9. The order has to
        // hold across contexts, not only within one.
        Read(&callers[i % 3], PathOf(i));
        expected.append(PathOf(i) + QStringLiteral("=%1").arg(i));
    }
    ASSERT_TRUE(WaitUntil([&] { return FResults.size() == 12; }));
    EXPECT_EQ(FResults, expected);
    QStringList asked = FSim.RequestPaths();
    // The client fetches the login page by itself, so that request is taken out before the log is
    // compared with the jobs.
    asked.removeAll(QStringLiteral("html/login.htm"));
    EXPECT_EQ(asked.size(), 12);
    for (int i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i], PathOf(i));
    }
    EXPECT_EQ(FSim.MaxInFlight(), 1);
    EXPECT_FALSE(FWorker->IsBusy());
}

TEST_F(HWD15WorkerTest, TheGuiThreadKeepsServingEventsWhileTheRouterHangs) {
    FSim.AddFault(PathOf(0), {TSimFault::Hang, 0, 0}, -1);
    QObject context;
    Read(&context, PathOf(0));
    ASSERT_TRUE(FSim.WaitForRequests(2));  // the login page, then the hanging path

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    // The ticks are events of this thread, so five of them can arrive only if the hanging read
    // does not block it.
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 5; }));
    // Checked after the ticks, to show that the read was still hanging while they came in. Had it
    // ended early, the ticks would prove nothing.
    EXPECT_TRUE(FWorker->IsBusy());
    EXPECT_EQ(FSim.InFlight(), 1);
    EXPECT_TRUE(FResults.isEmpty());
}

TEST_F(HWD15WorkerTest, DestroyingTheWorkerCutsOffAHangingRequest) {
    FSim.AddFault(PathOf(0), {TSimFault::Hang, 0, 0}, -1);
    QObject context;
    Read(&context, PathOf(0));
    // This read waits behind the hanging one, and must never reach the router once the worker is
    // destroyed.
    Read(&context, PathOf(1));
    ASSERT_TRUE(FSim.WaitForRequests(2));

    FWorker.reset();  // returns only once the thread is joined
    // Gives a continuation that was already posted its chance to run; without this, the empty
    // FResults below would say nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(FResults.isEmpty());
    EXPECT_FALSE(FSim.RequestPaths().contains(PathOf(1)));
    // The simulator notices the closed connection in its own time, so this is waited for and not
    // checked at once.
    EXPECT_TRUE(WaitUntil([&] { return FSim.InFlight() == 0; }));  // the connection closed
}

TEST_F(HWD15WorkerTest, TheEndWaitsForCommandsAndCutsOffBackgroundAndConsoleWork) {
    FSim.AddFault(PathOf(0), {TSimFault::Hang, 0, 0}, -1);
    // The hang above is added once but has to hold for both rounds, hence its count of -1.
    for (const TRouterJobKind kind : {TRouterJobKind::Background, TRouterJobKind::Console}) {
        SCOPED_TRACE(kind == TRouterJobKind::Console ? "console" : "background");
        FResults.clear();
        FSim.ClearLog();
        QObject context;
        Read(&context, PathOf(0), kind);  // hangs
        Read(&context, PathOf(1), TRouterJobKind::Command);
        Read(&context, PathOf(2), kind);  // queued
        // The end must find p0 under way, not queued, so that cutting off a request in progress is
        // tested as well as dropping the queued p2.
        ASSERT_TRUE(WaitUntil([&] { return FSim.RequestPaths().contains(PathOf(0)); }));

        bool ended = false;
        FWorker->EndAfterCommands(&context, [&] {
            ended = true;
            FResults.append(QStringLiteral("end"));
        });
        // An id of 0 means that the job was not taken.
        EXPECT_EQ(Read(&context, PathOf(3), kind), 0u);  // refused once the end has begun
        ASSERT_TRUE(WaitUntil([&] { return ended; }));
        QCoreApplication::processEvents();
        // The hanging p0 is cut off and its continuation dropped, the command p1 still runs and
        // reports, and only then comes the end. Neither p2 nor p3 leaves a trace here.
        EXPECT_EQ(FResults, QStringList({PathOf(1) + u"=1"_qs, u"end"_qs}));
        // The cut-off read tried its GET once: the repeat failed without reaching the router.
        EXPECT_EQ(FSim.RequestPaths().count(PathOf(0)), 1);
        EXPECT_FALSE(FSim.RequestPaths().contains(PathOf(2)));
        EXPECT_FALSE(FSim.RequestPaths().contains(PathOf(3)));
        FWorker = std::make_unique<THWD15Worker>(NewClient());
    }
}

TEST_F(HWD15WorkerTest,
       ConsoleRequestsWaitingLetOthersGoFirstAndTheNewestGetReplacesTheWaitingOne) {
    // Holds the first request for 300 ms, so that the jobs below are all queued before the worker
    // picks its next one.
    FSim.AddFault(PathOf(0), {TSimFault::Delay, 300, 0}, 1);
    QObject context;
    auto latest = [&](int AIndex) {
        const QString path = PathOf(AIndex);
        // Calls with the same key replace one another while they wait; the key "console-get" is
        // shared by all the calls of this lambda.
        FWorker->RunReplacing(
            &context, "console-get",
            [path](THWD15& AClient) {
                return AClient.ApiGetEntry(path, QStringLiteral("N"), false, false);
            },
            [this, path](std::optional<QString> AValue) {
                FResults.append(path + u'=' + AValue.value_or(u"?"_qs));
            });
    };
    latest(0);  // being sent: never replaced
    ASSERT_TRUE(WaitUntil([&] { return FSim.InFlight() == 1; }));
    latest(1);
    Read(&context, PathOf(4), TRouterJobKind::Console);  // a POST, say: never replaced
    latest(2);
    latest(3);
    Read(&context, PathOf(5));                           // a poll
    Read(&context, PathOf(6), TRouterJobKind::Command);  // a mode switch
    // Seven continuations for five requests: p1 and p2 are never sent, but their callers still get
    // an answer.
    ASSERT_TRUE(WaitUntil([&] { return FResults.size() == 7; }));
    QStringList asked = FSim.RequestPaths();
    asked.removeAll(QStringLiteral("html/login.htm"));
    // After p0, the background p5 and the command p6 go in the order asked, ahead of the console
    // jobs queued before them. Then comes p4 and last p3: the newest get joins the end of the
    // console jobs and does not inherit the place of p1, which was asked before p4.
    EXPECT_EQ(asked, QStringList({PathOf(0), PathOf(5), PathOf(6), PathOf(4), PathOf(3)}));
    // Those replaced still hear back, with the newest one's answer.
    EXPECT_EQ(FResults,
              QStringList({PathOf(0) + u"=0"_qs, PathOf(5) + u"=5"_qs, PathOf(6) + u"=6"_qs,
                           PathOf(4) + u"=4"_qs, PathOf(1) + u"=3"_qs, PathOf(2) + u"=3"_qs,
                           PathOf(3) + u"=3"_qs}));
}

// Waits, without serving events, until AFlag is set by a job on the worker's thread.
bool WaitUnserved(const std::atomic<bool>& AFlag) {
    QElapsedTimer guard;
    guard.start();
    // Sleeping without an event loop keeps finished results from being handled on this thread. The
    // limit of 5 s turns a job that never runs into a failed assertion instead of a hang.
    while (!AFlag && guard.elapsed() < 5000) {
        QThread::msleep(1);
    }
    return AFlag;
}

// Where a job's result is when the end comes: its job under way, done but not yet handed back,
// or handed back to its context with the continuation still to run (a command's continuation,
// handed back before it, asks for the end).
enum class TResultState { UnderWay, Done, HandedOver };

TEST_F(HWD15WorkerTest, TheEndDropsAFinishedBackgroundJobsContinuation) {
    // UnderWay is not tried here, as TheEndWaitsForCommandsAndCutsOffBackgroundAndConsoleWork
    // already cuts off a running job.
    for (const TResultState state : {TResultState::Done, TResultState::HandedOver}) {
        SCOPED_TRACE(state == TResultState::Done ? "done" : "handed over");
        FResults.clear();
        // Atomic because the worker's thread sets it while this thread polls it.
        std::atomic<bool> ran = false;
        QObject context;
        bool ended = false;
        auto end = [&] { FWorker->EndAfterCommands(&context, [&] { ended = true; }); };
        // The command is queued first, so its continuation is also the first to run once events
        // are served. It asks for the end at a moment when the read's result has been handed back
        // but its continuation has not run.
        if (state == TResultState::HandedOver) {
            FWorker->Run(
                &context, TRouterJobKind::Command, [](THWD15&) {}, end);
        }
        Read(&context, PathOf(0));
        // A marker job: since jobs run in order, the read before it is finished as soon as this
        // one sets the flag.
        FWorker->Run(&context, TRouterJobKind::Background, [&](THWD15&) { ran = true; });
        ASSERT_TRUE(WaitUnserved(ran));
        if (state == TResultState::Done) {
            end();
        }
        ASSERT_TRUE(WaitUntil([&] { return ended; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(FResults.isEmpty());
        FWorker = std::make_unique<THWD15Worker>(NewClient());
    }
}

TEST_F(HWD15WorkerTest, AJobThatFollowsSharedWorkKeepsItFromTheEnd) {
    // Wherever the shared read's result is when a job follows it and the end comes, the read's
    // continuation still runs, before the follower's.
    for (const TResultState state :
         {TResultState::UnderWay, TResultState::Done, TResultState::HandedOver}) {
        SCOPED_TRACE(static_cast<int>(state));
        FResults.clear();
        if (state == TResultState::UnderWay) {
            FSim.AddFault(PathOf(0), {TSimFault::Delay, 300, 0}, 1);
        }
        QObject context;
        bool ended = false;
        // Asks for three things in a fixed order: background work that the end must drop, a
        // follower of the shared read "p0", and the end itself. The follower has to be there
        // before the end, since it is what keeps the read's result.
        auto followAndEnd = [&] {
            Read(&context, PathOf(1));  // other background work is still cut off
            FWorker->RunAfterShared(&context, "p0", [&] { FResults.append(u"after"_qs); });
            FWorker->EndAfterCommands(&context, [&] { ended = true; });
        };
        // As in the test above, a command queued ahead of the read lets its continuation call
        // followAndEnd between the hand-over and the read's own continuation.
        if (state == TResultState::HandedOver) {
            FWorker->Run(
                &context, TRouterJobKind::Command, [](THWD15&) {}, followAndEnd);
        }
        FWorker->RunShared(
            &context, "p0",
            [](THWD15& AClient) { return AClient.ApiGetEntry(PathOf(0), u"N"_qs, false, false); },
            [&](std::optional<QString> v) { FResults.append(u"p0="_qs + v.value_or(u"?"_qs)); });
        if (state == TResultState::UnderWay) {
            ASSERT_TRUE(WaitUntil([&] { return FSim.InFlight() == 1; }));
        } else {
            // A job after it has run: the read's result is on its way back.
            std::atomic<bool> passed = false;
            FWorker->Run(&context, TRouterJobKind::Background, [&](THWD15&) { passed = true; });
            ASSERT_TRUE(WaitUnserved(passed));
        }
        if (state != TResultState::HandedOver) {
            followAndEnd();
        }
        ASSERT_TRUE(WaitUntil([&] { return ended; }));
        QCoreApplication::processEvents();
        // The same two entries are expected in all three states. There is none for p1, which
        // nothing follows.
        EXPECT_EQ(FResults, QStringList({u"p0=0"_qs, u"after"_qs}));
        FWorker = std::make_unique<THWD15Worker>(NewClient());
    }
}

TEST_F(HWD15WorkerTest, AContinuationRunsWithoutAResultWhenItsJobThrew) {
    QObject context;
    // The outer optional tells whether the continuation ran at all, the inner one what it was
    // given. With a single optional, "not run" and "run without a result" would look alike.
    std::optional<std::optional<int>> value;
    std::optional<bool> voidOk;
    FWorker->Run(
        &context, TRouterJobKind::Background,
        [](THWD15&) -> int { throw std::runtime_error("broken"); },
        [&](std::optional<int> v) { value = v; });
    // A job that returns nothing has no value to leave out, so its continuation gets a bool, false
    // when the job threw.
    FWorker->Run(
        &context, TRouterJobKind::Command, [](THWD15&) { throw std::runtime_error("broken"); },
        [&](bool AOk) { voidOk = AOk; });
    ASSERT_TRUE(WaitUntil([&] { return value && voidOk; }));
    EXPECT_FALSE(value->has_value());
    EXPECT_FALSE(*voidOk);
}

TEST_F(HWD15WorkerTest, AnOptionalJobHandsOnItsOwnOptionalAndAnEmptyOneWhenItThrew) {
    QObject context;
    std::vector<std::optional<int>> got;
    auto keep = [&](std::optional<int> AValue) { got.push_back(AValue); };
    // The job's optional is passed on as it is, not wrapped in a second one. An empty result and
    // an exception therefore look the same to the continuation, as the last two entries of the
    // expected list show.
    FWorker->RunOptional(
        &context, TRouterJobKind::Background, [](THWD15&) -> std::optional<int> { return 7; },
        keep);
    FWorker->RunOptional(
        &context, TRouterJobKind::Command,
        [](THWD15&) -> std::optional<int> { return std::nullopt; }, keep);
    FWorker->RunSharedOptional(
        &context, "p0", [](THWD15&) -> std::optional<int> { throw std::runtime_error("broken"); },
        keep);
    ASSERT_TRUE(WaitUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (std::vector<std::optional<int>>{7, std::nullopt, std::nullopt}));
}

TEST_F(HWD15WorkerTest, ASharedReadWaitingIsJoinedNotQueuedAgain) {
    FSim.AddFault(PathOf(0), {TSimFault::Delay, 500, 0}, 1);
    QObject context;
    QStringList got;
    auto shared = [&] {
        return FWorker->RunShared(
            &context, "p0",
            [](THWD15& AClient) { return AClient.ApiGetEntry(PathOf(0), u"N"_qs, false, false); },
            [&](std::optional<QString> v) { got.append(v.value_or(u"-"_qs)); });
    };
    const THWD15Worker::TJobId first = shared();
    // By now the login page and p0 have been requested, so the calls below join a read that is
    // already under way.
    ASSERT_TRUE(FSim.WaitForRequests(2));
    for (int i = 0; i < 4; ++i) {
        // Joining gives back the id of the first call and adds no job: the pending count stays at
        // 1.
        EXPECT_EQ(shared(), first);
        EXPECT_EQ(FWorker->PendingJobs(), 1);
    }
    ASSERT_TRUE(WaitUntil([&] { return got.size() == 5; }));
    // One request, but five continuations, each with the same answer.
    EXPECT_EQ(got, QStringList(5, u"0"_qs));
    EXPECT_EQ(FSim.RequestPaths().count(PathOf(0)), 1);
    // Once that read is over, the next request is a job of its own.
    EXPECT_NE(shared(), first);
}

TEST_F(HWD15WorkerTest, AContinuationNeverRunsOnceItsContextIsGone) {
    auto gone = std::make_unique<QObject>();
    QObject staying;
    Read(gone.get(), PathOf(0));
    Read(&staying, PathOf(1));
    // No events have been served yet, so the first read's continuation cannot have run before its
    // context goes.
    gone.reset();
    ASSERT_TRUE(WaitUntil([&] { return !FResults.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(FResults, QStringList({PathOf(1) + u"=1"_qs}));
    EXPECT_TRUE(FSim.RequestPaths().contains(PathOf(0)));  // the job itself still ran
}

TEST_F(HWD15WorkerTest, ContinuationsRunOnTheCallersThreadWithTheJobsResult) {
    bool done = false;
    QObject context;
    const THWD15Worker::TJobId a = FWorker->Run(
        &context, TRouterJobKind::Background,
        [](THWD15& AClient) { return AClient.CacheTimeSec(); },
        [&](std::optional<int> AValue) {
            EXPECT_EQ(AValue, 4);
            EXPECT_EQ(QThread::currentThread(), context.thread());
        });
    // A null context is accepted too, and the continuation still runs.
    const THWD15Worker::TJobId b = FWorker->Run(
        nullptr, TRouterJobKind::Command, [](THWD15&) {}, [&] { done = true; });
    // Ids grow in the order in which jobs are asked for.
    EXPECT_LT(a, b);
    ASSERT_TRUE(WaitUntil([&] { return done; }));
}

}  // namespace
