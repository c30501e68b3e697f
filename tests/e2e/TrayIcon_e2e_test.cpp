// The real program under a private X server with a tray: its icon shows the simulated router's
// state on screen and follows it, and a right click opens its menu.
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "router/RouterCodes.h"
#include "shell/SettingsFile.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/ConnectedRouter.h"
#include "support/WaitUntil.h"
#include "support/xvfb/XvfbTray.h"
#include "tray/TrayIconPainter.h"

namespace {

QImage OnScreen(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet) {
    return TransparentImage(DrawTrayImage(ASignal, ABarCount, ABattLevel, ACurrentNet),
                            TrayTransColor);
}

class TrayIconE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FX.StartDisplay()) {
            GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
        }
        ASSERT_TRUE(FX.StartTray()) << FX.Error().toStdString();
        ASSERT_TRUE(FConfig.isValid() && FRuntime.isValid());
        ASSERT_TRUE(FSim.Start());
        FSim.WithState(SetConnectedRouter);
        QDir().mkpath(FConfig.path() + "/Roamlet");
        TSettingsFile(FConfig.path() + "/Roamlet/Roamlet.ini")
            .WriteString("TaskTray", "UpdateSec", "1");
    }

    QProcess* StartRoamlet() {
        QProcessEnvironment env = FX.Environment();
        env.insert("XDG_CONFIG_HOME", FConfig.path());
        env.insert("XDG_DATA_HOME", FConfig.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", FRuntime.path());
        env.insert("ROAMLET_ROUTER", FSim.HostPort());
        QProcess* p = FX.Start(TXvfbTray::BuildFile("roamlet"), {}, env);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    std::string Shot(const char* AName) { return FX.KeepLastShot(AName).toStdString(); }
    // Where to click the icon once it shows the simulated router's state.
    std::optional<QPoint> IconCentre() {
        const auto at = FX.WaitForIcon(OnScreen(3, 4, 50, NetWimax2));
        return at ? std::optional<QPoint>(*at + QPoint(8, 8)) : std::nullopt;
    }
    // A right click on the icon, and the menu it opens over the black root below the panel.
    bool OpenMenu(QPoint AClick) {
        // Without a window manager, a click that comes while a window just opened is taking the
        // focus can be lost: one more try.
        const QRect below(AClick.x() + 2, TXvfbTray::TrayIconSize + 4, 60, 40);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QImage before = FX.Grab();
            if (FX.Click(AClick, 3) && FX.WaitForShot([&](const QImage& AShot) {
                    return TXvfbTray::MostlyChanged(before, AShot, below);
                })) {
                return true;
            }
        }
        return false;
    }
    bool Shows(const QString& ATitle) {
        const QStringList titles = FX.WindowTitles();
        return std::any_of(titles.cbegin(), titles.cend(),
                           [&](const QString& t) { return t.startsWith(ATitle); });
    }

    TXvfbTray FX;
    QTemporaryDir FConfig;
    QTemporaryDir FRuntime;
    TRouterSim FSim;
};

}  // namespace

TEST_F(TrayIconE2eTest, IconShowsTheRoutersStateAndFollowsIt) {
    StartRoamlet();
    ASSERT_TRUE(FX.WaitForIcon(OnScreen(3, 4, 50, NetWimax2))) << Shot("roamlet-tray-wimax2");
    FSim.WithState([](TSimState& s) {
        s.Router.CurrentNetworkType = "101";
        s.Router.SignalIcon = 1;
        s.Router.BatteryPercent = 100;
    });
    EXPECT_TRUE(FX.WaitForIcon(OnScreen(1, 4, 100, NetLte))) << Shot("roamlet-tray-lte");
}

TEST_F(TrayIconE2eTest, RightClickOpensTheMenu) {
    if (!TXvfbTray::CanClick) {
        GTEST_SKIP() << "roamlet-e2e-xgrab was built without XTest (libxcb-xtest0-dev)";
    }
    StartRoamlet();
    const auto at = FX.WaitForIcon(OnScreen(3, 4, 50, NetWimax2));
    ASSERT_TRUE(at) << Shot("roamlet-menu-icon");
    const QImage before = FX.LastShot();
    const QPoint click = *at + QPoint(8, 8);
    ASSERT_TRUE(FX.Click(click, 3)) << FX.Error().toStdString();
    // The menu opens at the pointer, below the panel, over the black root.
    const QRect below(click.x() + 2, TXvfbTray::TrayIconSize + 4, 60, 40);
    EXPECT_TRUE(FX.WaitForShot([&](const QImage& AShot) {
        return TXvfbTray::MostlyChanged(before, AShot, below);
    })) << Shot("roamlet-menu");
}

TEST_F(TrayIconE2eTest, TheMenusToolsOpenTheConsoleAndTheDataUsageWindow) {
    if (!TXvfbTray::CanClick) {
        GTEST_SKIP() << "roamlet-e2e-xgrab was built without XTest (libxcb-xtest0-dev)";
    }
    StartRoamlet();
    const auto click = IconCentre();
    ASSERT_TRUE(click) << Shot("roamlet-tools-icon");
    const QString console = QStringLiteral("API接続");
    const QString usage = QStringLiteral("通信量");
    EXPECT_FALSE(Shows(console));
    EXPECT_FALSE(Shows(usage));

    // ツール(&T), then データ使用量(&D)...: a small window in the middle, clear of the tray.
    ASSERT_TRUE(OpenMenu(*click)) << Shot("roamlet-tools-menu");
    ASSERT_TRUE(FX.Keys({u"t"_qs, u"d"_qs})) << FX.Error().toStdString();
    EXPECT_TRUE(FX.WaitForWindow(usage)) << FX.Error().toStdString();
    EXPECT_FALSE(Shows(console));

    // ツール(&T), then &API接続..., whose window then covers this small screen.
    ASSERT_TRUE(OpenMenu(*click)) << Shot("roamlet-tools-menu-again");
    ASSERT_TRUE(FX.Keys({u"t"_qs, u"a"_qs})) << FX.Error().toStdString();
    EXPECT_TRUE(FX.WaitForWindow(console)) << FX.Error().toStdString();
}

TEST_F(TrayIconE2eTest, ADoubleClickOpensTheDataUsageWindow) {
    if (!TXvfbTray::CanClick) {
        GTEST_SKIP() << "roamlet-e2e-xgrab was built without XTest (libxcb-xtest0-dev)";
    }
    StartRoamlet();
    const auto click = IconCentre();
    ASSERT_TRUE(click) << Shot("roamlet-double-icon");
    const QString usage = QStringLiteral("通信量");
    EXPECT_FALSE(Shows(usage));
    ASSERT_TRUE(FX.Click(*click, 1, 2)) << FX.Error().toStdString();
    EXPECT_TRUE(FX.WaitForWindow(usage)) << FX.Error().toStdString();
}

TEST_F(TrayIconE2eTest, IconAppearsWhenATrayComesAfterTheStart) {
    FX.StopTray();
    StartRoamlet();
    // Polls go on without a tray; the icon docks as soon as one appears.
    ASSERT_TRUE(FSim.WaitForRequests(2));
    EXPECT_FALSE(TXvfbTray::FindIcon(FX.Grab(), OnScreen(3, 4, 50, NetWimax2), std::nullopt));
    ASSERT_TRUE(FX.StartTray()) << FX.Error().toStdString();
    EXPECT_TRUE(FX.WaitForIcon(OnScreen(3, 4, 50, NetWimax2))) << Shot("roamlet-tray-late");
}
