// The real program under a real StatusNotifierItem host, as most desktops show tray items: on a
// private X display and on a headless Wayland compositor, each with a private session bus. The
// test reads the item and drives its menu over the bus as a panel does.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "router/RouterCodes.h"
#include "shell/SettingsFile.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/ConnectedRouter.h"
#include "support/DesktopLanguage.h"
#include "support/EnglishWords.h"
#include "support/WaitUntil.h"
#include "support/xvfb/NotificationServer.h"
#include "support/xvfb/StatusNotifierHost.h"
#include "support/xvfb/XvfbTray.h"
#include "tray/TrayIconPainter.h"

namespace {

using TMenuEntry = TStatusNotifierHost::TMenuEntry;

QImage Native(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet, int ASize) {
    return TransparentImage(DrawTrayImage(ASignal, ABarCount, ABattLevel, ACurrentNet, ASize),
                            TrayTransColor);
}

class TrayStatusNotifierE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FConfig.isValid() && FRuntime.isValid());
        ASSERT_TRUE(FSim.Start());
        FSim.WithState(SetConnectedRouter);
        QDir().mkpath(FConfig.path() + "/Roamlet");
    }
    void Ini(const char* ASection, const char* AKey, const char* AValue) {
        TSettingsFile(FConfig.path() + "/Roamlet/Roamlet.ini").WriteString(ASection, AKey, AValue);
    }
    // Xvfb with the host as a bar of AHostSize pixels; false (the test skipped) without Xvfb.
    bool StartX11(int AHostSize) {
        if (!FX.StartDisplay()) {
            return false;
        }
        EXPECT_TRUE(FHost.StartBus()) << FHost.Error().toStdString();
        EXPECT_TRUE(FHost.StartHost(FX.Environment(), AHostSize)) << FHost.Error().toStdString();
        return true;
    }
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment AEnvironment) const {
        AEnvironment = FHost.OnBus(AEnvironment);
        AEnvironment.insert("XDG_CONFIG_HOME", FConfig.path());
        AEnvironment.insert("XDG_DATA_HOME", FConfig.path() + "/data");
        AEnvironment.insert("XDG_RUNTIME_DIR", FRuntime.path());
        AEnvironment.insert("ROAMLET_ROUTER", FSim.HostPort());
        return AEnvironment;
    }
    QProcess* StartRoamlet(const QProcessEnvironment& AEnvironment,
                           const QStringList& AArguments = {}) {
        QProcess* p =
            FX.Start(TXvfbTray::BuildFile("roamlet"), AArguments, ProgramEnvironment(AEnvironment));
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    std::string Shot(const QString& AName) { return FX.KeepLastShot(AName).toStdString(); }
    int StatusReads() const {
        return int(FSim.RequestPaths().count(QStringLiteral("api/monitoring/status")));
    }
    // The label of every entry below AEntry, with its toggle state where it has one.
    static QStringList Labels(const TMenuEntry& AEntry) {
        QStringList labels;
        for (const TMenuEntry& child : AEntry.Children) {
            QString label = child.Type == "separator" ? QStringLiteral("-") : child.Label;
            if (child.ToggleType == "radio") {
                label += QStringLiteral(" (%1)").arg(child.ToggleState);
            }
            labels << label;
            if (!child.Children.isEmpty()) {
                labels << Labels(child).replaceInStrings(QRegularExpression("^"), "  ");
            }
        }
        return labels;
    }

    TXvfbTray FX;
    TStatusNotifierHost FHost{FX};
    QTemporaryDir FConfig;
    QTemporaryDir FRuntime;
    TRouterSim FSim;
};

}  // namespace

// The item carries every native size, and the host shows the one of its own size, drawn for
// the router's state, pixel for pixel.
class TrayStatusNotifierSizeTest : public TrayStatusNotifierE2eTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(TrayStatusNotifierSizeTest, TheItemOffersEveryNativeSizeAndTheHostShowsItsOwn) {
    const int hostSize = GetParam();
    if (!StartX11(hostSize)) {
        GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
    }
    StartRoamlet(FX.Environment());
    ASSERT_FALSE(FHost.WaitForItem().isEmpty());
    EXPECT_EQ(FHost.ItemProperty("Title").toString(), "Roamlet");
    EXPECT_EQ(FHost.ItemProperty("Id").toString(), "Roamlet");
    ASSERT_TRUE(WaitUntil(
        [&] { return FHost.IconPixmaps().size() == qsizetype(TrayIconSizes.size()); }, 20000));
    const QList<QImage> pictures = FHost.IconPixmaps();
    for (size_t i = 0; i < TrayIconSizes.size(); ++i) {
        const int size = TrayIconSizes[i];
        SCOPED_TRACE(size);
        EXPECT_EQ(pictures[qsizetype(i)].size(), QSize(size, size));
        if (size == 22 || size == 32) {
            EXPECT_EQ(pictures[qsizetype(i)], Native(3, 4, 50, NetWimax2, size));
        }
    }
    // Qt puts the tool tip into the title; the text stays empty.
    EXPECT_EQ(FHost.ToolTip().Title, "WiMAX2+");

    std::optional<QPoint> at;
    int shown = 0;
    EXPECT_TRUE(FX.WaitForShot([&](const QImage& AShot) {
        for (const int size : TrayIconSizes) {
            if (size <= hostSize &&
                (at = TXvfbTray::FindIcon(AShot, Native(3, 4, 50, NetWimax2, size)))) {
                shown = size;
            }
        }
        return at.has_value();
    })) << Shot(QStringLiteral("roamlet-sni-%1").arg(hostSize));
    Shot(QStringLiteral("roamlet-sni-%1").arg(hostSize));
    EXPECT_EQ(shown, hostSize);
}

INSTANTIATE_TEST_SUITE_P(HostSizes, TrayStatusNotifierSizeTest, ::testing::Values(22, 32, 48));

// The host's bar: a left click opens the data usage window and polls at once, a middle click
// polls, and the icon follows.
TEST_F(TrayStatusNotifierE2eTest, ALeftClickOnTheBarOpensTheUsageWindowAMiddleClickPolls) {
    if (!TXvfbTray::CanClick) {
        GTEST_SKIP() << "roamlet-e2e-xgrab was built without XTest (libxcb-xtest0-dev)";
    }
    if (!StartX11(22)) {
        GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
    }
    Ini("TaskTray", "UpdateSec", "3600");  // only clicks poll after the first
    StartRoamlet(FX.Environment());
    const auto at = FX.WaitForIcon(Native(3, 4, 50, NetWimax2, 22));
    ASSERT_TRUE(at) << Shot("roamlet-sni-click-icon");
    const QPoint click = *at + QPoint(11, 11);
    const QImage before = FX.LastShot();
    const QRect middle(270, 200, 100, 60);  // the window opens over the middle of the screen

    // Only a poll redraws the icon. The clicks go on until the client's answer cache has aged
    // and the poll reaches the router.
    FSim.WithState([](TSimState& s) { s.Router.SignalIcon = 1; });
    EXPECT_TRUE(FX.WaitForShot([&](const QImage& AShot) {
        FX.Click(click, 2);
        return TXvfbTray::FindIcon(AShot, Native(1, 4, 50, NetWimax2, 22)).has_value();
    })) << Shot("roamlet-sni-middle-click");
    EXPECT_FALSE(TXvfbTray::MostlyChanged(before, FX.LastShot(), middle))
        << Shot("roamlet-sni-middle-click");

    FSim.WithState([](TSimState& s) { s.Router.SignalIcon = 4; });
    EXPECT_TRUE(FX.WaitForShot([&](const QImage& AShot) {
        FX.Click(click, 1);
        return TXvfbTray::FindIcon(AShot, Native(4, 4, 50, NetWimax2, 22)).has_value() &&
               TXvfbTray::MostlyChanged(before, AShot, middle);
    })) << Shot("roamlet-sni-left-click");
    Shot("roamlet-sni-usage-window");
}

// The menu exported over com.canonical.dbusmenu holds the tray menu with the router's mode
// marked once the panel opens it, and its items work.
TEST_F(TrayStatusNotifierE2eTest, TheExportedMenuHoldsTheTrayMenuAndItsItemsWork) {
    if (!StartX11(22)) {
        GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
    }
    FSim.WithState([](TSimState& s) { s.Router.WimaxMode = ModeNoLimit; });
    StartRoamlet(FX.Environment());
    ASSERT_FALSE(FHost.WaitForItem().isEmpty());
    ASSERT_TRUE(FHost.MenuAboutToShow(0));
    const QStringList expected = {"ハイスピード(_H) (0)",
                                  "ハイスピードプラスエリア(_P) - LTE (0)",
                                  "ノーリミット(_N) (1)",
                                  "-",
                                  "ツール(_T)",
                                  "  データ使用量(_D)...",
                                  "  _API接続...",
                                  "  -",
                                  "  設定(_S)...",
                                  "-",
                                  "終了(_X)"};
    QStringList labels;
    EXPECT_TRUE(WaitUntil([&] {
        const auto menu = FHost.Menu();
        labels = menu ? Labels(*menu) : QStringList();
        return labels == expected;
    })) << labels.join('\n').toStdString();

    const auto menu = FHost.Menu();
    ASSERT_TRUE(menu);
    const auto settings = TStatusNotifierHost::Find(*menu, "設定(_S)...");
    ASSERT_TRUE(settings);
    const QImage before = FX.Grab();
    ASSERT_TRUE(FHost.ClickMenuEntry(settings->Id));
    EXPECT_TRUE(FX.WaitForShot([&](const QImage& AShot) {
        return TXvfbTray::MostlyChanged(before, AShot, QRect(270, 200, 100, 60));
    })) << Shot("roamlet-sni-settings");
    Shot("roamlet-sni-settings");
}

// On an English desktop the panel's menu, the hint and the notices speak English from the start.
TEST_F(TrayStatusNotifierE2eTest, OnAnEnglishDesktopTheMenuHintAndNoticesCarryNoJapanese) {
    if (!StartX11(22)) {
        GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
    }
    TNotificationServer server;
    ASSERT_TRUE(server.Serve(FHost.Bus()));
    Ini("TaskTray", "UpdateSec", "1");
    Ini("Quota", "RecentMB", "10240");
    Ini("Quota", "MonthLteMB", "1");
    QProcessEnvironment english = FX.Environment();
    SetDesktopLanguage(english, QStringLiteral("en_US.UTF-8"));
    StartRoamlet(english);
    ASSERT_FALSE(FHost.WaitForItem().isEmpty());
    ASSERT_TRUE(FHost.MenuAboutToShow(0));
    QStringList labels;
    EXPECT_TRUE(WaitUntil([&] {
        const auto menu = FHost.Menu();
        labels = menu ? Labels(*menu) : QStringList();
        return labels.size() == 11;
    })) << labels.join('\n').toStdString();
    EXPECT_FALSE(HasJapanese(labels.join('\n'))) << labels.join('\n').toStdString();

    // A change of network and a passed limit: two notices.
    ASSERT_TRUE(FSim.WaitForRequests(3));
    FSim.WithState([](TSimState& s) {
        s.Router.CurrentNetworkType = "101";
        s.Router.LteDown += 2 * 1024 * 1024;
    });
    ASSERT_TRUE(FHost.CallItem("Activate"));
    QString bodies;
    EXPECT_TRUE(WaitUntil(
        [&] {
            bodies.clear();
            for (const TNotificationServer::TNotice& notice : server.Notices()) {
                bodies += notice.Body + u'\n';
            }
            return bodies.count(u'\n') >= 2;
        },
        20000))
        << bodies.toStdString();
    EXPECT_FALSE(HasJapanese(bodies)) << bodies.toStdString();
    // The hint: the network, then the usage against the limits.
    QString hint;
    EXPECT_TRUE(WaitUntil(
        [&] {
            hint = FHost.ToolTip().Title;
            return hint.contains('\n');
        },
        20000))
        << hint.toStdString();
    EXPECT_FALSE(HasJapanese(hint)) << hint.toStdString();
}

// The network-change message and a quota warning reach the desktop's notification server once
// each, from the program by name.
TEST_F(TrayStatusNotifierE2eTest, MessagesArriveAsNotificationsOnceEach) {
    if (!StartX11(22)) {
        GTEST_SKIP() << "Xvfb cannot start here: " << FX.Error().toStdString();
    }
    TNotificationServer server;
    ASSERT_TRUE(server.Serve(FHost.Bus()));
    Ini("TaskTray", "UpdateSec", "1");
    Ini("Quota", "MonthLteMB", "1");
    StartRoamlet(FX.Environment());
    ASSERT_FALSE(FHost.WaitForItem().isEmpty());
    ASSERT_TRUE(FSim.WaitForRequests(3));

    // On LTE, and past the limit: the data usage window's read books it.
    FSim.WithState([](TSimState& s) {
        s.Router.CurrentNetworkType = "101";
        s.Router.LteDown += 2 * 1024 * 1024;
    });
    ASSERT_TRUE(FHost.CallItem("Activate"));
    // Two notices of one moment go out as one: either way each text arrives once.
    const QStringList texts = {
        "LTE へ接続しました",
        // A fresh history: what moved this month before its first read is not known.
        "今月の LTE 通信量が 2 MB 以上 になり、上限 1 MB の 100% に達しました"};
    const auto bodies = [&] {
        QString all;
        for (const TNotificationServer::TNotice& notice : server.Notices()) {
            EXPECT_EQ(notice.AppName, "Roamlet");
            EXPECT_EQ(notice.Summary, "Roamlet");
            all += notice.Body + u'\n';
        }
        return all;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QString all = bodies();
            return all.contains(texts[0]) && all.contains(texts[1]);
        },
        20000))
        << bodies().toStdString();
    // A few more polls and reads bring nothing new.
    const int reads = StatusReads();
    ASSERT_TRUE(WaitUntil([&] { return StatusReads() >= reads + 2; }, 20000));
    const QString all = bodies();
    for (const QString& text : texts) {
        EXPECT_EQ(all.count(text), 1) << all.toStdString();
    }
    EXPECT_LE(server.Notices().size(), 2);
}

// On Wayland (a headless compositor, the host on GDK's Wayland back-end, the program on Qt's
// Wayland platform) the program starts without a word, registers its item, polls, its menu
// works, and a later start's "/X" ends it.
TEST_F(TrayStatusNotifierE2eTest, OnWaylandItStartsQuietlyWorksAndEnds) {
    ASSERT_TRUE(FHost.StartBus()) << FHost.Error().toStdString();
    const auto wayland = FHost.StartWayland();
    ASSERT_TRUE(wayland) << FHost.Error().toStdString();
    ASSERT_TRUE(FHost.StartHost(*wayland, 22)) << FHost.Error().toStdString();
    Ini("TaskTray", "UpdateSec", "1");

    QProcess roamlet;
    roamlet.setProcessEnvironment(ProgramEnvironment(*wayland));
    roamlet.start(TXvfbTray::BuildFile("roamlet"), {});
    ASSERT_TRUE(roamlet.waitForStarted());
    ASSERT_FALSE(FHost.WaitForItem().isEmpty())
        << FHost.Log("gtk-sni-tray-standalone").toStdString();
    EXPECT_EQ(FHost.ItemProperty("Title").toString(), "Roamlet");
    EXPECT_TRUE(WaitUntil([&] { return StatusReads() >= 2; }, 20000));

    ASSERT_TRUE(FHost.MenuAboutToShow(0));
    const auto menu = FHost.Menu();
    ASSERT_TRUE(menu);
    const auto noLimit = TStatusNotifierHost::Find(*menu, "ノーリミット(_N)");
    ASSERT_TRUE(noLimit);
    EXPECT_TRUE(WaitUntil([&] {
        const auto now = FHost.Menu();
        const auto item = now ? TStatusNotifierHost::Find(*now, "ノーリミット(_N)") : std::nullopt;
        return item && item->Enabled;
    }));
    ASSERT_TRUE(FHost.ClickMenuEntry(noLimit->Id));
    EXPECT_TRUE(WaitUntil([&] {
        for (const TSimRequest& request : FSim.Requests()) {
            if (request.Method == "POST" && request.Path == "api/net/net-mode-wimax") {
                return true;
            }
        }
        return false;
    })) << FSim.RequestPaths().join(' ').toStdString();

    QProcess end;
    end.setProcessEnvironment(ProgramEnvironment(*wayland));
    end.start(TXvfbTray::BuildFile("roamlet"), {"/X"});
    ASSERT_TRUE(end.waitForFinished(20000));
    ASSERT_TRUE(roamlet.waitForFinished(20000));
    EXPECT_EQ(roamlet.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(roamlet.exitCode(), 0);
    EXPECT_EQ(roamlet.readAllStandardError().toStdString(), "");
}
