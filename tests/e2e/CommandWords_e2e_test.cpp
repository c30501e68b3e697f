// The real program carries out command words against the simulated router, from its own
// command line and from a later start.
#include "router/RouterCodes.h"
#include "shell/SettingsFile.h"
#include "sim/RouterSim.h"
#include "support/ProgramFixture.h"

namespace {

// The mode is read and written at this one path, so a switch shows up in the log as two requests
// with the same path, told apart only by method.
const QString ModePath = "api/net/net-mode-wimax";
// The whole posted body is compared as text, so even a change of spacing or of the XML heading in
// the program fails these tests.
const QString ModeBody =
    R"(<?xml version="1.0" encoding="UTF-8" ?><request><wimax_mode>%1</wimax_mode></request>)";

class CommandWordsTest : public TProgramFixture {
protected:
    TRouterSim FSim;

    void SetUp() override {
        TProgramFixture::SetUp();
        ASSERT_TRUE(FSim.Start());
        FRouterHost = FSim.HostPort();
        // The router starts in high speed, so that "/M=NL" has something to change: a switch to
        // the mode already set posts nothing.
        FSim.WithState([](TSimState& s) {
            s.Router.WimaxMode = ModeHighSpeed;
            s.Router.LimitEnable = "0";
        });
    }
    // Gives the bodies in the order the simulator logged them since the last ClearLog. An empty
    // list means that nothing was posted to APath, though it may have been read.
    QStringList Posts(const QString& APath) const {
        QStringList bodies;
        for (const TSimRequest& r : FSim.Requests()) {
            if (r.Method == "POST" && r.Path == APath) {
                bodies << QString::fromUtf8(r.Body);
            }
        }
        return bodies;
    }
};

}  // namespace

TEST_F(CommandWordsTest, FirstStartSwitchesTheModeAndEnds) {
    struct TCase {
        QStringList Args;
        int RouterMode;
        QStringList Posts;
    };
    // The cases pin down the rules for words: case does not matter, the first of two mode words
    // wins, and "/C" ahead of a mode word does not keep it from being carried out. A mode already
    // set and an unknown mode both post nothing, and the exit status is still 0.
    const TCase cases[] = {
        {{"/M=NL", "/C"}, ModeHighSpeed, {ModeBody.arg(ModeNoLimit)}},
        {{"/m=hs", "/c"}, ModeNoLimit, {ModeBody.arg(ModeHighSpeed)}},
        {{"/M=NL", "/M=HS", "/C"}, ModeHighSpeed, {ModeBody.arg(ModeNoLimit)}},
        {{"/C", "/M=HSP"}, ModeHighSpeed, {ModeBody.arg(ModeHighSpeedPlus)}},
        {{"/M=NL", "/C"}, ModeNoLimit, {}},
        {{"/M=XX", "/C"}, ModeHighSpeed, {}},
    };
    for (const TCase& c : cases) {
        // The simulator lives through all the cases, so without a fresh log and a mode set anew
        // each case would be judged by what the one before it left.
        FSim.ClearLog();
        FSim.WithState([&](TSimState& s) { s.Router.WimaxMode = c.RouterMode; });
        EXPECT_EQ(RunToEnd(c.Args), 0) << c.Args.join(' ').toStdString();
        EXPECT_EQ(Posts(ModePath), c.Posts) << c.Args.join(' ').toStdString();
        // True for the first and third cases only. value(0) gives an empty string for an empty
        // list, so the cases that post nothing are passed over without an index error.
        if (c.RouterMode == ModeHighSpeed && c.Posts.value(0) == ModeBody.arg(ModeNoLimit)) {
            // Then the data usage window's baseline; its battery read may be cut off.
            QStringList paths = FSim.RequestPaths();
            paths.removeAll("api/monitoring/status");
            // The order matters: the login page comes first, then the mode is read and posted, and
            // only then are the two sets of counters fetched.
            EXPECT_EQ(paths, (QStringList{"html/login.htm", ModePath, ModePath,
                                          "api/monitoring/month_statistics", "api/wimax/status"}));
        }
    }
}

TEST_F(CommandWordsTest, AStartToldToEndKeepsTheDayBaselineFirst) {
    // A slow answer: an end that did not wait for it would leave no baseline.
    FSim.AddFault("api/monitoring/month_statistics", {TSimFault::Delay, 800, 0}, 1);
    EXPECT_EQ(RunToEnd({"/C"}), 0);
    const TSettingsFile ini(FConfig.path() + "/Roamlet/Roamlet.ini");
    // The test sets no counter, so this is the simulator's starting value: 3 * 1024 * 1024 * 1024
    // bytes, or 3 GB.
    EXPECT_EQ(ini.ReadString("TrafficStart", "W2Down", {}), "3221225472");
    EXPECT_EQ(ini.ReadString("TrafficStart", "Reset", {}), "2015/06/01");
    const QString time = ini.ReadString("TrafficStart", "Time", {});
    // Yesterday is accepted too, since midnight may pass between the program's writing the time
    // and this check. The blank that ends the pattern asks for a time of day after the date.
    EXPECT_TRUE(time.startsWith(QDate::currentDate().toString("yyyy/MM/dd ")) ||
                time.startsWith(QDate::currentDate().addDays(-1).toString("yyyy/MM/dd ")))
        << time.toStdString();
}

TEST_F(CommandWordsTest, TrafficWordWritesTheNamedFile) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A "/T=" without a name is no error: the start ends with 0 and leaves the working folder
    // empty.
    EXPECT_EQ(RunToEnd({"/T=", "/C"}, work.path()), 0);
    EXPECT_TRUE(QDir(work.path()).isEmpty());
    // Read once, for the data usage window's baseline: the empty word reads nothing.
    EXPECT_EQ(FSim.RequestPaths().count("api/monitoring/month_statistics"), 1);

    // Only the first "=" parts the word from its value, so the file name may hold another one.
    EXPECT_EQ(RunToEnd({"/T=traffic=1.csv", "/C"}, work.path()), 0);
    QFile file(work.path() + "/traffic=1.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Heading and one row, each ended by "\r\n", split at "\n" into three parts: the last is
    // empty, and the first two keep their "\r".
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "DateTime,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r");
}

TEST_F(CommandWordsTest, HistoryWordWritesTheHistoryFromAFirstStartAndAHandedOverOne) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QByteArray heading = "Date,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n";
    // The marker keeps a file that was never written apart from one that is there but empty.
    auto contents = [&](const QString& AName) {
        QFile f(work.path() + "/" + AName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(RunToEnd({"/H=first.csv", "/C"}, work.path()), 0);
    // Heading only: the first reading has no earlier one to be compared with, so there is no day
    // to book yet.
    EXPECT_EQ(contents("first.csv"), heading);
    EXPECT_TRUE(QFile::exists(FConfig.path() + "/data/Roamlet/usage.sqlite"));

    // The counters moved between two starts: the second books them to today.
    FSim.WithState([](TSimState& s) { s.Router.W2Down += 1000; });
    // The instance's first read (asked after its first poll) is still under way when the words
    // come: they wait for it.
    FSim.AddFault("api/monitoring/month_statistics", {TSimFault::Delay, 700, 0}, 1);
    // The first start asked for the same counters. With its requests still in the log, the wait
    // below would be over before this instance had asked anything.
    FSim.ClearLog();
    QProcess& first = Start({});
    ASSERT_TRUE(WaitListening(first));
    ASSERT_TRUE(
        WaitUntil([&] { return FSim.RequestPaths().contains("api/monitoring/month_statistics"); }));
    EXPECT_EQ(RunToEnd({"/H=later.csv", "/X"}, work.path()), 0);
    EXPECT_EQ(ExitOf(first), 0);
    const QByteArray later = contents("later.csv");
    // Only the difference between the two readings is booked, hence 1000 and not the whole
    // counter. The date may be yesterday's if midnight passes during the test.
    EXPECT_TRUE(later.startsWith(heading + QDate::currentDate().toString("yyyy/MM/dd").toUtf8() +
                                 ",1000,0,0,0,0,0\r\n") ||
                later.startsWith(heading +
                                 QDate::currentDate().addDays(-1).toString("yyyy/MM/dd").toUtf8() +
                                 ",1000,0,0,0,0,0\r\n"))
        << later.toStdString();
}

TEST_F(CommandWordsTest, LaterStartSwitchesAndEndsTheRunningInstance) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess& first = Start({});
    ASSERT_TRUE(WaitListening(first));
    // "/X" stands first on purpose: the instance must still write the file and switch the mode
    // before it ends.
    EXPECT_EQ(RunToEnd({"/X", "/T=later.csv", "/M=NL"}, work.path()), 0);
    EXPECT_EQ(ExitOf(first), 0);
    EXPECT_EQ(Posts(ModePath), QStringList{ModeBody.arg(ModeNoLimit)});
    EXPECT_TRUE(QFile::exists(work.path() + "/later.csv"));
}

TEST_F(CommandWordsTest, EndCutsOffAHangingPollButNotItsOwnModeSwitch) {
    QProcess& first = Start({});
    ASSERT_TRUE(WaitListening(first));
    TSimFault hang;
    hang.Kind = TSimFault::Hang;
    const QString status = QStringLiteral("api/monitoring/status");
    // Counted before the fault is set, so that a later, higher count means a poll that came after
    // this point. InFlight alone could be satisfied by some other read still under way.
    const qsizetype polls = FSim.RequestPaths().count(status);
    // -1 keeps the fault on for every later poll. It covers the status path alone, so the mode
    // requests are still answered.
    FSim.AddFault(status, hang, -1);
    // The next poll hangs; the start's own read may be in flight too, so wait for the poll.
    ASSERT_TRUE(WaitUntil(
        [&] { return FSim.RequestPaths().count(status) > polls && FSim.InFlight() > 0; }));
    EXPECT_EQ(RunToEnd({"/M=NL", "/X"}), 0);
    EXPECT_EQ(ExitOf(first), 0);
    EXPECT_EQ(Posts(ModePath), QStringList{ModeBody.arg(ModeNoLimit)});
}

TEST_F(CommandWordsTest, EndAloneEndsAtOnceWhileTheRouterHangs) {
    QProcess& first = Start({});
    ASSERT_TRUE(WaitListening(first));
    TSimFault hang;
    hang.Kind = TSimFault::Hang;
    // An empty path makes the fault hold for all requests, unlike the test above. With no other
    // word to carry out, "/X" has nothing to wait for.
    FSim.AddFault({}, hang, -1);
    ASSERT_TRUE(WaitUntil([&] { return FSim.InFlight() > 0; }));
    EXPECT_EQ(RunToEnd({"/X"}), 0);
    EXPECT_EQ(ExitOf(first), 0);
}

TEST_F(CommandWordsTest, ADisplayThatCannotBeOpenedFallsBackToHeadless) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    FDisplay = QStringLiteral(":4097");  // no server there
    // With the channels apart, the message can be compared exactly and standard output shown to be
    // empty.
    FChannels = QProcess::SeparateChannels;
    QProcess& p = Start({"/T=x.csv", "/C"}, work.path());
    EXPECT_EQ(ExitOf(p), 0);
    QFile file(work.filePath("x.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 2);  // the heading and one row
    // Only the program's own word on it, no platform plug-in chatter.
    EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()),
              u"roamlet: cannot open the display \":4097\"; running without one\n"_qs);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

TEST_F(CommandWordsTest, AHeadlessStartSaysNothingOfItsOwnAccord) {
    FChannels = QProcess::SeparateChannels;
    QProcess& p = Start({});
    ASSERT_TRUE(WaitListening(p));
    // Waiting for the first poll gives the program time to reach the router, so that the silence
    // checked below covers more than its start.
    ASSERT_TRUE(
        WaitUntil([&] { return FSim.RequestPaths().contains(u"api/monitoring/status"_qs); }));
    p.terminate();
    p.waitForFinished(10000);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
}
