/*
 * Drives THWD15Worker against the simulated router: jobs queued on the test's thread run one at a
 * time on a thread of the worker, and their continuations come back only when the test serves
 * events. SetUp hands the client over to the worker, so the tests reach the router through Worker,
 * while Sim records what was really asked. Results is filled by continuations on the test's thread
 * and so needs no lock. Tests that expect a continuation to stay away serve events once more
 * before they look.
 */
#include "HWD15Worker.h"
#include "RouterTestSupport.h"

#include <QTimer>

#include <atomic>

namespace {

QString PathOf(int AIndex) {
    return QStringLiteral("api/test/p%1").arg(AIndex);
}

class Hwd15Worker : public TRouterTest {
protected:
    void SetUp() override {
        TRouterTest::SetUp();
        // Each path answers with its own number, so a result shows which request it belongs to: p7
        // gives "7".
        for (int i = 0; i < 12; ++i) {
            Sim.SetAnswer(PathOf(i), Xml(QStringLiteral("<response><N>%1</N></response>").arg(i)));
        }
        Worker = std::make_unique<THWD15Worker>(std::move(Client));
    }

    // Ends the worker's thread while Results and Sim still exist: Results is declared after Worker
    // and would otherwise be destroyed first.
    void TearDown() override { Worker.reset(); }

    // Queues a read of one path; the continuation appends what it got to Results.
    THWD15Worker::JobId Read(QObject* AContext, const QString& APath) {
        // Both lambdas hold their own copy of the path, as they run after this call has returned.
        return Worker->Run<QString>(
            AContext,
            [APath](THWD15& client) {
                return client.ApiGetEntry(APath, QStringLiteral("N"), false, false);
            },
            [this, APath](QString value) { Results.append(APath + u'=' + value); });
    }

    std::unique_ptr<THWD15Worker> Worker;
    QStringList Results;
};

TEST_F(Hwd15Worker, ManyCallersGetTheirAnswersOneRequestAtATimeInTheOrderAsked) {
    Sim.AddFault(QString(), {TSimFault::Delay, 5, 0}, -1);  // room for overlap, were there any
    QObject callers[3];
    QStringList expected;
    // The contexts take turns, so the order has to hold across callers: i = 4 asks through
    // callers[1] and expects "api/test/p4=4".
    for (int i = 0; i < 12; ++i) {
        Read(&callers[i % 3], PathOf(i));
        expected.append(PathOf(i) + QStringLiteral("=%1").arg(i));
    }
    ASSERT_TRUE(ServeEventsUntil([&] { return Results.size() == 12; }));
    EXPECT_EQ(Results, expected);
    QStringList asked = Sim.RequestPaths();
    asked.removeAll(QStringLiteral("html/login.htm"));
    EXPECT_EQ(asked.size(), 12);
    for (int i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i], PathOf(i));
    }
    EXPECT_EQ(Sim.MaxInFlight(), 1);
    EXPECT_FALSE(Worker->IsBusy());
}

TEST_F(Hwd15Worker, TheGuiThreadKeepsServingEventsWhileTheRouterHangs) {
    Sim.AddFault(PathOf(0), {TSimFault::Hang, 0, 0}, -1);
    QObject context;
    Read(&context, PathOf(0));
    ASSERT_TRUE(Sim.WaitForRequests(2));  // the login page, then the hanging path

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    // Ticks are counted only if this thread's event loop keeps turning while the read hangs.
    ASSERT_TRUE(ServeEventsUntil([&] { return ticks >= 5; }));
    EXPECT_TRUE(Worker->IsBusy());
    EXPECT_EQ(Sim.InFlight(), 1);
    EXPECT_TRUE(Results.isEmpty());
}

TEST_F(Hwd15Worker, DestroyingTheWorkerCutsOffAHangingRequest) {
    Sim.AddFault(PathOf(0), {TSimFault::Hang, 0, 0}, -1);
    QObject context;
    Read(&context, PathOf(0));
    Read(&context, PathOf(1));
    // The two requests are the login page and p0; p1 is still queued behind the hanging read.
    ASSERT_TRUE(Sim.WaitForRequests(2));

    Worker.reset();  // returns only once the thread is joined
    QCoreApplication::processEvents();
    EXPECT_TRUE(Results.isEmpty());
    EXPECT_FALSE(Sim.RequestPaths().contains(PathOf(1)));
    EXPECT_TRUE(ServeEventsUntil([&] { return Sim.InFlight() == 0; }));  // the connection closed
}

TEST_F(Hwd15Worker, AbortAllExceptKeepsTheListedJobAndDropsTheOthers) {
    Sim.AddFault(PathOf(0), {TSimFault::Hang, 0, 0}, -1);
    QObject context;
    Read(&context, PathOf(0));
    const THWD15Worker::JobId kept = Read(&context, PathOf(1));
    Read(&context, PathOf(2));
    ASSERT_TRUE(Sim.WaitForRequests(2));

    // One job of each kind: p0 is running and must be cut off, p1 is queued and must still run
    // afterwards, p2 is queued and must be dropped.
    Worker->AbortAllExcept({kept});
    ASSERT_TRUE(ServeEventsUntil([&] { return !Results.isEmpty() && !Worker->IsBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Results, QStringList({PathOf(1) + u"=1"_qs}));
    // The aborted read tried its GET once: the repeat failed without reaching the router.
    EXPECT_EQ(Sim.RequestPaths().count(PathOf(0)), 1);
    EXPECT_FALSE(Sim.RequestPaths().contains(PathOf(2)));
}

TEST_F(Hwd15Worker, AFinishedJobsContinuationIsDroppedByAbortAllExcept) {
    std::atomic<bool> ran = false;
    QObject context;
    Read(&context, PathOf(0));
    // Jobs run in order, so this second one marks the end of the first. The flag is atomic because
    // the worker's thread sets it.
    Worker->Run(&context, [&](THWD15&) { ran = true; }, {});
    // Without serving events: the first job is done and its continuation waits in the queue.
    QElapsedTimer guard;
    guard.start();
    // ServeEventsUntil would not do here: it would deliver the very continuation that has to be
    // still waiting.
    while (!ran && guard.elapsed() < 5000) {
        QThread::msleep(1);
    }
    ASSERT_TRUE(ran);
    Worker->AbortAllExcept({});
    ASSERT_TRUE(ServeEventsUntil([&] { return !Worker->IsBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Results.isEmpty());
}

TEST_F(Hwd15Worker, AContinuationNeverRunsOnceItsContextIsGone) {
    auto gone = std::make_unique<QObject>();
    QObject staying;
    Read(gone.get(), PathOf(0));
    // Shows when the first job's continuation would have arrived, since results come in the order
    // asked.
    Read(&staying, PathOf(1));
    gone.reset();
    ASSERT_TRUE(ServeEventsUntil([&] { return !Results.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Results, QStringList({PathOf(1) + u"=1"_qs}));
    EXPECT_TRUE(Sim.RequestPaths().contains(PathOf(0)));  // the job itself still ran
}

TEST_F(Hwd15Worker, ContinuationsRunOnTheCallersThreadWithTheJobsResult) {
    bool done = false;
    QObject context;
    const THWD15Worker::JobId a = Worker->Run<int>(
        &context, [](THWD15& client) { return client.CacheTimeSec(); },
        [&](int value) {
            EXPECT_EQ(value, 4);
            EXPECT_EQ(QThread::currentThread(), context.thread());
        });
    const THWD15Worker::JobId b = Worker->Run(
        nullptr, [](THWD15&) {}, [&] { done = true; });
    EXPECT_LT(a, b);
    ASSERT_TRUE(ServeEventsUntil([&] { return done; }));
}

}  // namespace
