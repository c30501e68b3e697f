// Starts the real program in private config and runtime folders, without a display, and checks
// how a first start and later starts meet through the guard and the hand-over.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

#include "shell/RoamletChannel.h"
#include "support/ProgramFixture.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class HandoverTest : public TProgramFixture {};

}  // namespace

TEST_F(HandoverTest, LaterStartWithEndStopsTheRunningInstance) {
    QProcess& first = Start({});
    ASSERT_TRUE(WaitListening(first));
    EXPECT_EQ(RunToEnd({"/M=NL", "/X"}), 0);
    EXPECT_EQ(ExitOf(first), 0);
    EXPECT_TRUE(GuardIsFree());
}

TEST_F(HandoverTest, LaterStartsWithoutEndChangeNothing) {
    QProcess& first = Start({});
    ASSERT_TRUE(WaitListening(first));
    // None of these is an end: "/C" closes only a start that became the instance itself, and
    // "/X=1" and "/x " with its trailing blank do not match the end word, which must be exact
    // except for case.
    for (const QStringList& args :
         {QStringList{"/C"}, QStringList{}, QStringList{"/X=1"}, QStringList{"/M=HS", "/x "}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(RunToEnd(args), 0);
        // Nothing to wait for when nothing happens: a short look that it keeps running.
        first.waitForFinished(300);
        EXPECT_EQ(first.state(), QProcess::Running);
    }
    // The lower-case word without the blank does end it, which shows that the instance was still
    // listening after all the starts above.
    EXPECT_EQ(RunToEnd({"/x"}), 0);
    EXPECT_EQ(ExitOf(first), 0);
}

TEST_F(HandoverTest, FirstStartWithCloseOrEndEndsAtOnce) {
    for (const QStringList& args :
         {QStringList{"/C"}, QStringList{"/c"}, QStringList{"/M=HSP", "/C"}, QStringList{"/X"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(RunToEnd(args), 0);
        // A guard still held would turn the next round into a later start, and the loop would no
        // longer test a first one.
        EXPECT_TRUE(GuardIsFree());
    }
}

TEST_F(HandoverTest, CrashedInstanceLeavesNoStaleGuard) {
    QProcess& crashed = Start({});
    ASSERT_TRUE(WaitListening(crashed));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(10000));
    // SIGKILL cannot be caught, so the program had no chance to remove its socket file. The next
    // start has to take over the path in spite of it.
    ASSERT_TRUE(QFile::exists(SocketPath()));  // left behind

    QProcess& next = Start({});
    ASSERT_TRUE(WaitListening(next));  // became the running instance
    EXPECT_EQ(RunToEnd({"/X"}), 0);
    EXPECT_EQ(ExitOf(next), 0);
}

TEST_F(HandoverTest, ForwardingStartGivesUpWhenNobodyAnswers) {
    // The guard is held but no channel is opened, so the start finds a running instance that never
    // answers. It must still end by itself, with status 0.
    TMutexCheck held("Rirodavizuz Roamlet");
    ASSERT_TRUE(held.Held());
    EXPECT_EQ(RunToEnd({"/X"}), 0);
}

TEST_F(HandoverTest, ForwardingStartWaitsForAStartingInstance) {
    // Taken before the program starts; otherwise that start would become the instance itself and
    // hand nothing over.
    TMutexCheck held("Rirodavizuz Roamlet");
    ASSERT_TRUE(held.Held());
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess& later = Start(
        {"/M=NL", "/T=traffic.csv", QString::fromUtf8("/t=データ é.csv"), "/T=/abs/t.csv", "/X"},
        work.path());
    // The instance comes up while the later start is already trying.
    WaitUntil([] { return false; }, 200);
    TRoamletChannel channel("Roamlet");
    ASSERT_TRUE(channel.IsListening());
    QList<QStringList> received;
    QObject::connect(&channel, &TRoamletChannel::MacroReceived,
                     [&](const QStringList& ALines) { received.append(ALines); });
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
    const QString dir = QDir(work.path()).absolutePath();
    // Relative names are made absolute against the later start's own folder, since the instance
    // may run in another one. An absolute path, the case of "/t=" and the order of the words stay
    // as they were given.
    EXPECT_EQ(received.value(0), (QStringList{"/M=NL", "/T=" + dir + "/traffic.csv",
                                              "/t=" + dir + QString::fromUtf8("/データ é.csv"),
                                              "/T=/abs/t.csv", "/X"}));
    EXPECT_EQ(ExitOf(later), 0);
}

TEST_F(HandoverTest, LaterStartWithoutParametersDoesNotConnect) {
    TMutexCheck held("Rirodavizuz Roamlet");
    ASSERT_TRUE(held.Held());
    // A bare server in place of the channel, so that any connection at all is noticed, even one
    // that sends nothing.
    QLocalServer listener;
    ASSERT_TRUE(listener.listen(SocketPath()));
    EXPECT_EQ(RunToEnd({}), 0);
    // No waiting is needed: the start has already ended, so a connection it had made would be
    // pending by now.
    EXPECT_FALSE(listener.waitForNewConnection(0));
}
