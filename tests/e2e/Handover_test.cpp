// Starts the real program in private config and runtime folders, without a display, and checks
// how a first start and later starts meet through the guard and the hand-over.
#include "support/ProgramFixture.h"
#include "shell/RoamletChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

namespace {

class HandoverTest : public ProgramTest {};

}  // namespace

TEST_F(HandoverTest, LaterStartWithEndStopsTheRunningInstance) {
    QProcess& First = Start({});
    ASSERT_TRUE(WaitListening(First));
    EXPECT_EQ(RunToEnd({"/M=NL", "/X"}), 0);
    EXPECT_EQ(ExitOf(First), 0);
    EXPECT_TRUE(GuardIsFree());
}

TEST_F(HandoverTest, LaterStartsWithoutEndChangeNothing) {
    QProcess& First = Start({});
    ASSERT_TRUE(WaitListening(First));
    for (const QStringList& Args :
         {QStringList{"/C"}, QStringList{}, QStringList{"/X=1"}, QStringList{"/M=HS", "/x "}}) {
        SCOPED_TRACE(Args.join(' ').toStdString());
        EXPECT_EQ(RunToEnd(Args), 0);
        // Nothing to wait for when nothing happens: a short look that it keeps running.
        First.waitForFinished(300);
        EXPECT_EQ(First.state(), QProcess::Running);
    }
    EXPECT_EQ(RunToEnd({"/x"}), 0);
    EXPECT_EQ(ExitOf(First), 0);
}

TEST_F(HandoverTest, FirstStartWithCloseOrEndEndsAtOnce) {
    for (const QStringList& Args :
         {QStringList{"/C"}, QStringList{"/c"}, QStringList{"/M=HSP", "/C"}, QStringList{"/X"}}) {
        SCOPED_TRACE(Args.join(' ').toStdString());
        EXPECT_EQ(RunToEnd(Args), 0);
        EXPECT_TRUE(GuardIsFree());
    }
}

TEST_F(HandoverTest, CrashedInstanceLeavesNoStaleGuard) {
    QProcess& Crashed = Start({});
    ASSERT_TRUE(WaitListening(Crashed));
    ::kill(static_cast<pid_t>(Crashed.processId()), SIGKILL);
    ASSERT_TRUE(Crashed.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(SocketPath()));  // left behind

    QProcess& Next = Start({});
    ASSERT_TRUE(WaitListening(Next));  // became the running instance
    EXPECT_EQ(RunToEnd({"/X"}), 0);
    EXPECT_EQ(ExitOf(Next), 0);
}

TEST_F(HandoverTest, ForwardingStartGivesUpWhenNobodyAnswers) {
    TMutexCheck Held("Rirodavizuz Roamlet");
    ASSERT_TRUE(Held.Held());
    EXPECT_EQ(RunToEnd({"/X"}), 0);
}

TEST_F(HandoverTest, ForwardingStartWaitsForAStartingInstance) {
    TMutexCheck Held("Rirodavizuz Roamlet");
    ASSERT_TRUE(Held.Held());
    QTemporaryDir Work;
    ASSERT_TRUE(Work.isValid());
    QProcess& Later = Start(
        {"/M=NL", "/T=traffic.csv", QString::fromUtf8("/t=データ é.csv"), "/T=/abs/t.csv", "/X"},
        Work.path());
    // The instance comes up while the later start is already trying.
    WaitUntil([] { return false; }, 200);
    TRoamletChannel Channel("Roamlet");
    ASSERT_TRUE(Channel.IsListening());
    QList<QStringList> Received;
    QObject::connect(&Channel, &TRoamletChannel::MacroReceived,
                     [&](const QStringList& Lines) { Received.append(Lines); });
    ASSERT_TRUE(WaitUntil([&] { return !Received.isEmpty(); }));
    const QString Dir = QDir(Work.path()).absolutePath();
    EXPECT_EQ(Received.value(0), (QStringList{"/M=NL", "/T=" + Dir + "/traffic.csv",
                                              "/t=" + Dir + QString::fromUtf8("/データ é.csv"),
                                              "/T=/abs/t.csv", "/X"}));
    EXPECT_EQ(ExitOf(Later), 0);
}

TEST_F(HandoverTest, LaterStartWithoutParametersDoesNotConnect) {
    TMutexCheck Held("Rirodavizuz Roamlet");
    ASSERT_TRUE(Held.Held());
    QLocalServer Listener;
    ASSERT_TRUE(Listener.listen(SocketPath()));
    EXPECT_EQ(RunToEnd({}), 0);
    EXPECT_FALSE(Listener.waitForNewConnection(0));
}
