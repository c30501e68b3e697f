// Starts the real program in private config and runtime folders, without a display, and checks
// how a first start and later starts meet through the guard and the hand-over.
#include "ChannelFrame.h"
#include "MutexCheck.h"
#include "RoamletChannel.h"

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

QCoreApplication& App() {
    static int Argc = 1;
    static char Name[] = "Handover_test";
    static char* Argv[] = {Name, nullptr};
    static QCoreApplication Instance(Argc, Argv);
    return Instance;
}

template <class F>
bool WaitUntil(F Done, int BoundMs = 10000) {
    const QDeadlineTimer Bound(BoundMs);
    while (!Done()) {
        if (Bound.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QString ProgramPath() {
    const QString BuildDir = qEnvironmentVariable("ROAMLET_BUILD_DIR");
    return (BuildDir.isEmpty() ? App().applicationDirPath() + "/../.." : BuildDir) + "/roamlet";
}

class HandoverTest : public ::testing::Test {
protected:
    QTemporaryDir Config;
    QTemporaryDir Runtime;
    QByteArray SavedXdg = qgetenv("XDG_RUNTIME_DIR");
    std::vector<std::unique_ptr<QProcess>> Started;

    void SetUp() override {
        App();
        ASSERT_TRUE(Config.isValid());
        ASSERT_TRUE(Runtime.isValid());
        ASSERT_TRUE(QFile::exists(ProgramPath())) << ProgramPath().toStdString();
        // The test plays the running or the later start itself in some cases.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override {
        for (auto& P : Started) {
            if (P->state() != QProcess::NotRunning) {
                P->kill();
                P->waitForFinished(10000);
            }
        }
        qputenv("XDG_RUNTIME_DIR", SavedXdg);
    }

    QString SocketPath() const { return ChannelSocketPath(Runtime.path(), "Roamlet"); }

    QProcess& Start(const QStringList& Args, const QString& WorkDir = {}) {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            Env.remove(Name);
        }
        Env.insert("XDG_CONFIG_HOME", Config.path());
        Env.insert("XDG_RUNTIME_DIR", Runtime.path());
        Env.insert("ROAMLET_ROUTER", "127.0.0.1:1");
        auto P = std::make_unique<QProcess>();
        P->setProcessEnvironment(Env);
        P->setProcessChannelMode(QProcess::ForwardedChannels);
        if (!WorkDir.isEmpty()) {
            P->setWorkingDirectory(WorkDir);
        }
        P->start(ProgramPath(), Args);
        EXPECT_TRUE(P->waitForStarted(10000));
        Started.push_back(std::move(P));
        return *Started.back();
    }

    // Exit code of a normal end, -1 for a crash or no end.
    static int ExitOf(QProcess& P) {
        if (P.state() != QProcess::NotRunning) {
            P.waitForFinished(20000);
        }
        if (P.state() != QProcess::NotRunning || P.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return P.exitCode();
    }

    int RunToEnd(const QStringList& Args, const QString& WorkDir = {}) {
        return ExitOf(Start(Args, WorkDir));
    }

    // A first start is up once its channel answers.
    bool WaitListening(QProcess& P) {
        return WaitUntil([&] {
                   if (P.state() != QProcess::Running) {
                       return true;
                   }
                   QLocalSocket Probe;
                   Probe.connectToServer(SocketPath());
                   return Probe.waitForConnected(100);
               }) &&
               P.state() == QProcess::Running;
    }

    // A start that ended did not keep the guard.
    bool GuardIsFree() {
        TMutexCheck Probe("Rirodavizuz Roamlet");
        return !Probe.AlreadyExists();
    }
};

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

}  // namespace
