// Where the real program's icon goes when the panel comes up after it: a StatusNotifierItem
// host that appears on a private session bus later is waited for, while the router is polled.
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"
#include "support/xvfb/XvfbTray.h"

namespace {

class TrayHostE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FX.StartDisplay()) {
            GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
        }
        ASSERT_TRUE(FConfig.isValid() && FRuntime.isValid());
        ASSERT_TRUE(FSim.Start());
        FBus.setProgram(QStringLiteral("dbus-daemon"));
        FBus.setArguments({"--session", "--nofork", "--print-address"});
        FBus.start();
        ASSERT_TRUE(FBus.waitForStarted()) << "dbus-daemon is missing";
        ASSERT_TRUE(WaitUntil([&] { return FBus.canReadLine(); }));
        FAddress = QString::fromUtf8(FBus.readLine()).trimmed();
    }
    void TearDown() override {
        FBus.kill();
        FBus.waitForFinished();
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = FX.Environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", FAddress);
        env.insert("XDG_CONFIG_HOME", FConfig.path());
        env.insert("XDG_DATA_HOME", FConfig.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", FRuntime.path());
        env.insert("ROAMLET_ROUTER", FSim.HostPort());
        return env;
    }

    TXvfbTray FX;
    QTemporaryDir FConfig;
    QTemporaryDir FRuntime;
    TRouterSim FSim;
    QProcess FBus;
    QString FAddress;
};

}  // namespace

TEST_F(TrayHostE2eTest, TheIconRegistersWithAPanelThatComesAfterTheStart) {
    QProcess* roamlet = FX.Start(TXvfbTray::BuildFile("roamlet"), {}, Environment());
    ASSERT_TRUE(roamlet->waitForStarted());
    // No tray of any kind yet: the router is polled all the same.
    ASSERT_TRUE(WaitUntil(
        [&] { return FSim.RequestPaths().contains(QStringLiteral("api/monitoring/status")); }));

    QProcess* watcher =
        FX.Start(TXvfbTray::BuildFile("roamlet-e2e-fakewatcher"), {}, Environment());
    ASSERT_TRUE(watcher->waitForStarted());
    QByteArray said;
    EXPECT_TRUE(WaitUntil(
        [&] {
            said += watcher->readAllStandardOutput();
            return said.contains("item ");
        },
        20000))
        << said.toStdString();
    EXPECT_EQ(roamlet->state(), QProcess::Running);
}
