// An XEmbed tray whose icons are larger than 16 px, or a HiDPI screen, shows a picture drawn for
// a size larger than 16 screen pixels, never one scaled from another size. (Qt's XEmbed icon is
// at least 22 pixels wide and fills the tray's height only where that fits.)
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

#include "router/RouterCodes.h"
#include "shell/SettingsFile.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/xvfb/XvfbTray.h"
#include "tray/TrayIconPainter.h"

namespace {

struct TCase {
    int TraySize;       // the height the tray gives its icons, in screen pixels
    const char* Scale;  // QT_SCALE_FACTOR of the program
};

void PrintTo(const TCase& ACase, std::ostream* AOut) {
    *AOut << ACase.TraySize << " px tray, scale " << ACase.Scale;
}

class TrayIconSizesE2eTest : public ::testing::TestWithParam<TCase> {};

TEST_P(TrayIconSizesE2eTest, ALargerTrayOrAHiDpiScreenShowsALargerNativePicture) {
    const TCase c = GetParam();
    TXvfbTray fx;
    if (!fx.StartDisplay()) {
        GTEST_SKIP() << "Xvfb cannot start here: " << fx.Error().toStdString();
    }
    ASSERT_TRUE(fx.StartTray(c.TraySize)) << fx.Error().toStdString();
    QTemporaryDir config;
    QTemporaryDir runtime;
    ASSERT_TRUE(config.isValid() && runtime.isValid());
    TRouterSim sim;
    ASSERT_TRUE(sim.Start());
    sim.WithState([](TSimState& s) {
        s.Router.CurrentNetworkType = "101";
        s.Router.SignalIcon = 2;
        s.Router.BatteryPercent = 70;
    });
    QProcessEnvironment env = fx.Environment();
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("XDG_DATA_HOME", config.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("ROAMLET_ROUTER", sim.HostPort());
    env.insert("QT_SCALE_FACTOR", c.Scale);
    // Letters: a picture that no size shares with a scaled copy of a smaller one.
    QDir().mkpath(config.path() + "/Roamlet");
    TSettingsFile(config.path() + "/Roamlet/Roamlet.ini")
        .WriteString("TaskTray", "SignalVisible", "0");
    ASSERT_TRUE(fx.Start(TXvfbTray::BuildFile("roamlet"), {}, env)->waitForStarted());

    int shown = 0;
    EXPECT_TRUE(fx.WaitForShot([&](const QImage& AShot) {
        for (const int size : TrayIconSizes) {
            const QImage native =
                TransparentImage(DrawTrayImage(2, -1, 70, NetLte, size), TrayTransColor);
            if (size <= c.TraySize && TXvfbTray::FindIcon(AShot, native)) {
                shown = size;
            }
        }
        return shown > TrayIconSize;
    })) << shown
        << " px; "
        << fx.KeepLastShot(QStringLiteral("roamlet-xembed-%1-scale%2").arg(c.TraySize).arg(c.Scale))
               .toStdString();
    fx.KeepLastShot(QStringLiteral("roamlet-xembed-%1-scale%2").arg(c.TraySize).arg(c.Scale));
}

INSTANTIATE_TEST_SUITE_P(TraysAndScales, TrayIconSizesE2eTest,
                         ::testing::Values(TCase{22, "1"}, TCase{32, "1"}, TCase{32, "2"},
                                           TCase{44, "2"}, TCase{24, "1.5"}));

}  // namespace
