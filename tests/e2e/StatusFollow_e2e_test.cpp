// "roamlet --status=json --follow" as a bar runs it: a line at once, then one per change, beside
// an instance and without one, until the bar closes its output or ends it.
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

#include "router/RouterCodes.h"
#include "sim/RouterSim.h"
#include "sim/SimModels.h"
#include "support/ConnectedRouter.h"
#include "support/DesktopLanguage.h"
#include "support/ProgramFixture.h"

namespace {

class StatusFollowTest : public TProgramFixture {
protected:
    TRouterSim FSim;

    void SetUp() override {
        TProgramFixture::SetUp();
        ASSERT_TRUE(FSim.Start());
        FRouterHost = FSim.HostPort();
        FSim.WithState(SetConnectedRouter);
        // Every read a second, the follower's and the instance's alike.
        QDir().mkpath(FConfig.path() + "/Roamlet");
        QFile ini(FConfig.path() + "/Roamlet/Roamlet.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[TaskTray]\nUpdateSec=1\n");
    }

    QProcess& Follow() {
        FChannels = QProcess::SeparateChannels;
        return Start({"--status=json", "--follow"});
    }

    // The next line the follower prints; an empty object when none comes.
    static QJsonObject NextLine(QProcess& AFollower) {
        WaitUntil([&] {
            AFollower.waitForReadyRead(20);
            return AFollower.canReadLine() || AFollower.state() != QProcess::Running;
        });
        if (!AFollower.canReadLine()) {
            return {};
        }
        return QJsonDocument::fromJson(AFollower.readLine()).object();
    }

    // Lines until one satisfies ACondition; that one, or an empty object when none comes.
    static QJsonObject LineWhere(QProcess& AFollower,
                                 const std::function<bool(const QJsonObject&)>& ACondition) {
        for (;;) {
            const QJsonObject line = NextLine(AFollower);
            if (line.isEmpty() || ACondition(line)) {
                return line;
            }
        }
    }

    int StatusReads() const { return int(FSim.RequestPaths().count("api/monitoring/status")); }

    void SetNetwork(const char* ACode) {
        FSim.WithState([ACode](TSimState& s) { s.Router.CurrentNetworkType = ACode; });
    }
};

}  // namespace

TEST_F(StatusFollowTest, WithoutAnInstanceItReadsTheRouterAndPrintsOnlyChanges) {
    QProcess& follower = Follow();
    const QJsonObject first = NextLine(follower);
    EXPECT_EQ(first["source"].toString(), "router");
    EXPECT_EQ(first["network"].toString(), "wimax2+");
    EXPECT_TRUE(first["error"].isNull());

    // Reads go on; an unchanged state prints nothing.
    const int reads = StatusReads();
    ASSERT_TRUE(WaitUntil([&] { return StatusReads() >= reads + 3; }));
    follower.waitForReadyRead(50);
    EXPECT_FALSE(follower.canReadLine()) << follower.readLine().toStdString();

    SetNetwork("101");
    EXPECT_EQ(NextLine(follower)["network"].toString(), "lte");

    const QString host = FSim.HostPort();
    FSim.Stop();
    const QJsonObject gone = NextLine(follower);
    EXPECT_EQ(gone["class"].toString(), "disconnected");
    EXPECT_EQ(gone["error"].toString(), host + " に接続できません (接続を拒否されました)");

    // Nothing booked, nothing written: the config folder holds the settings file alone.
    EXPECT_FALSE(QDir(FConfig.path() + "/data").exists());
    EXPECT_EQ(QDir(FConfig.path() + "/Roamlet").entryList(QDir::Files), QStringList{"Roamlet.ini"});

    follower.terminate();
    EXPECT_EQ(ExitOf(follower), 0);
    EXPECT_TRUE(follower.readAllStandardError().isEmpty());
}

TEST_F(StatusFollowTest, BesideAnInstanceItIsToldAndOutlivesIt) {
    QProcess* instance = &Start({});
    ASSERT_TRUE(WaitListening(*instance));
    // The follower's own router is a closed port: whatever it shows of the simulator came
    // from the instance.
    const QString simHost = FRouterHost;
    FRouterHost = "127.0.0.1:1";
    QProcess& follower = Follow();
    const auto fromInstance = [](const QJsonObject& ALine) {
        return ALine["source"] == "instance" && !ALine["read_at"].isNull();
    };
    const QJsonObject first = LineWhere(follower, fromInstance);
    EXPECT_EQ(first["network"].toString(), "wimax2+");

    SetNetwork("101");
    const QJsonObject changed =
        LineWhere(follower, [](const QJsonObject& ALine) { return ALine["network"] == "lte"; });
    EXPECT_EQ(changed["source"].toString(), "instance");

    // The instance ends: the follower reads on its own, and finds no router.
    instance->kill();
    ExitOf(*instance);
    const QJsonObject alone = NextLine(follower);
    EXPECT_EQ(alone["source"].toString(), "router");
    EXPECT_EQ(alone["error"].toString(), "127.0.0.1:1 に接続できません (接続を拒否されました)");

    // A new instance is taken up at the follower's next read.
    FRouterHost = simHost;
    FChannels = QProcess::ForwardedChannels;
    instance = &Start({});
    ASSERT_TRUE(WaitListening(*instance));
    const QJsonObject again = LineWhere(follower, fromInstance);
    EXPECT_EQ(again["network"].toString(), "lte");

    // The router goes: the instance's next poll says so.
    FSim.Stop();
    const QJsonObject gone = LineWhere(
        follower, [](const QJsonObject& ALine) { return ALine["class"] == "disconnected"; });
    EXPECT_EQ(gone["source"].toString(), "instance");
    EXPECT_EQ(follower.state(), QProcess::Running);
}

TEST_F(StatusFollowTest, AClosedOutputEndsItQuietly) {
    // The bar reads one line and goes; the follower notices at its next read.
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    SetDesktopLanguage(env);
    env.insert("XDG_CONFIG_HOME", FConfig.path());
    env.insert("XDG_DATA_HOME", FConfig.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", FRuntime.path());
    env.insert("ROAMLET_ROUTER", FRouterHost);
    shell.setProcessEnvironment(env);
    shell.start("/bin/bash",
                {"-c", "\"$0\" --status --follow | head -n 1; echo \"exit ${PIPESTATUS[0]}\"",
                 ProgramPath()});
    ASSERT_TRUE(shell.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] {
        shell.waitForReadyRead(20);
        return shell.canReadLine();
    }));
    EXPECT_TRUE(shell.readLine().startsWith("WiMAX2+"));
    SetNetwork("101");  // a change to write into the closed output
    EXPECT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.readAllStandardOutput(), "exit 0\n");
}

// The follower speaks the desktop's language from its first line.
TEST_F(StatusFollowTest, ItSpeaksTheDesktopsLanguage) {
    FSim.WithState([](TSimState& s) {
        s.Router = TSimRouterState{};
        ASSERT_TRUE(ApplySimModel(s.Router, QStringLiteral("lte-home")));
    });
    const struct {
        const char* Lang;
        const char* Line;
    } cases[] = {
        {"en_US.UTF-8", "LTE (Example Mobile), signal 5/5\n"},
        {"ja_JP.UTF-8", "LTE (Example Mobile) 電波 5/5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lang);
        const TDesktopLanguage language(c.Lang);
        FChannels = QProcess::SeparateChannels;
        QProcess& follower = Start({"--status", "--follow"});
        ASSERT_TRUE(WaitUntil([&] {
            follower.waitForReadyRead(20);
            return follower.canReadLine() || follower.state() != QProcess::Running;
        }));
        EXPECT_EQ(QString::fromUtf8(follower.readLine()).toStdString(), c.Line);
        follower.terminate();
        EXPECT_EQ(ExitOf(follower), 0);
    }
}
