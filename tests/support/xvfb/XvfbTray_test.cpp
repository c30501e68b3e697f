/*
 * Tests the screenshot matcher on pictures painted in memory, then uses it to judge a real tray on
 * a private X display. Each display test starts a harness of its own and is skipped when no
 * display comes up. A small fixture program runs there: lines on its stdout tell how far it has
 * come, and screenshots tell what is really on the screen. To prove an icon absent, a test first
 * makes sure the program has shown it.
 */
#include "support/xvfb/XvfbTray.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/xvfb/FixtureIcon.h"

namespace {

constexpr QRgb Ground = qRgb(10, 20, 30);
constexpr QRgb Other = qRgb(200, 100, 50);

// Waits until the program printed ALine on stdout.
bool WaitForLine(QProcess& AProcess, const QByteArray& ALine) {
    // One deadline covers the whole wait, however many other lines arrive. Lines read on the way
    // are dropped, so a caller waiting for several must ask in the order they are printed.
    const QDeadlineTimer deadline(TXvfbTray::DefaultWait);
    while (!deadline.hasExpired()) {
        // Buffered lines are read before the state is looked at, so a line printed just before the
        // program ended still counts.
        while (AProcess.canReadLine()) {
            if (AProcess.readLine().trimmed() == ALine) {
                return true;
            }
        }
        if (AProcess.state() == QProcess::NotRunning) {
            return false;
        }
        AProcess.waitForReadyRead(int(deadline.remainingTime()));
    }
    return false;
}

// A screen of Ground with the fixture icon drawn at AAt over it.
QImage ScreenWithIcon(QPoint AAt, QSize ASize = {64, 48}) {
    // The format has no alpha, so transparent icon pixels leave Ground as it was. What falls
    // outside is clipped: at (56, 40) only 8×8 pixels land on the 64×48 screen, at (-100, -100)
    // none.
    QImage screen(ASize, QImage::Format_RGB32);
    screen.fill(Ground);
    QPainter(&screen).drawImage(AAt, FixtureIcon());
    return screen;
}

// The matcher decides every on-screen check below; a matcher that finds too much would make
// them pass on a blank screen.
TEST(XvfbTrayFindIcon, MatchesOpaquePixelsAndWhatShowsThrough) {
    const QImage icon = FixtureIcon();
    // The cases rest on two pixels of the icon: (0, 0) is fully transparent and (1, 11) is opaque.
    // This copy makes the first partly transparent, while the screens are still painted with the
    // unchanged icon.
    QImage halfTransparent = icon;
    halfTransparent.setPixel(0, 0, qRgba(0, 0, 0, 128));
    struct TCase {
        const char* Name;
        QImage Screen;
        QImage Icon;
        std::optional<QRgb> ShowThrough;
        std::optional<QPoint> Found;
    };
    const auto changed = [](QImage AScreen, QPoint APixel, QRgb AColour) {
        AScreen.setPixel(APixel, AColour);
        return AScreen;
    };
    const QPoint at(20, 10);
    const TCase cases[] = {
        {.Name = "in the middle",
         .Screen = ScreenWithIcon(at),
         .Icon = icon,
         .ShowThrough = Ground,
         .Found = at},
        {.Name = "at the bottom right corner",
         .Screen = ScreenWithIcon({48, 32}),
         .Icon = icon,
         .ShowThrough = Ground,
         .Found = QPoint(48, 32)},
        {.Name = "one opaque pixel off",
         .Screen = changed(ScreenWithIcon(at), at + QPoint(1, 11), Other),
         .Icon = icon,
         .ShowThrough = Ground,
         .Found = std::nullopt},
        {.Name = "another ground",
         .Screen = ScreenWithIcon(at),
         .Icon = icon,
         .ShowThrough = Other,
         .Found = std::nullopt},
        {.Name = "ground not compared",
         .Screen = changed(ScreenWithIcon(at), at, Other),
         .Icon = icon,
         .ShowThrough = std::nullopt,
         .Found = at},
        {.Name = "ground compared",
         .Screen = changed(ScreenWithIcon(at), at, Other),
         .Icon = icon,
         .ShowThrough = Ground,
         .Found = std::nullopt},
        {.Name = "partly transparent pixel not compared",
         .Screen = changed(ScreenWithIcon(at), at, Other),
         .Icon = halfTransparent,
         .ShowThrough = Ground,
         .Found = at},
        {.Name = "only a part on screen",
         .Screen = ScreenWithIcon({56, 40}),
         .Icon = icon,
         .ShowThrough = Ground,
         .Found = std::nullopt},
        {.Name = "blank screen",
         .Screen = ScreenWithIcon({-100, -100}),
         .Icon = icon,
         .ShowThrough = std::nullopt,
         .Found = std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TXvfbTray::FindIcon(c.Screen, c.Icon, c.ShowThrough), c.Found) << c.Name;
    }
}

// FX is built anew for each test and ends its display, tray and programs when destroyed, so no
// test sees windows left by another.
class XvfbTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FX.StartDisplay()) {
            GTEST_SKIP() << "no X display for end-to-end tests: " << FX.Error().toStdString();
        }
    }

    QProcess* StartFixture() {
        QProcess* fixture =
            FX.Start(TXvfbTray::BuildFile(QStringLiteral("roamlet-e2e-trayfixture")), {});
        // ASSERT can't be used in a function that returns a value, so a failed start is only
        // recorded and the pointer is returned all the same.
        EXPECT_TRUE(fixture->waitForStarted()) << fixture->errorString().toStdString();
        return fixture;
    }

    // Streamed into an assertion, this runs only when the assertion fails, so passing tests write
    // no picture.
    std::string Shot(const char* AName) { return FX.KeepLastShot(AName).toStdString(); }

    TXvfbTray FX;
};

TEST_F(XvfbTrayTest, IconShowsInTheTrayWithItsOwnPixelsOverTheTrayGround) {
    ASSERT_TRUE(FX.StartTray()) << FX.Error().toStdString();
    StartFixture();
    const auto at = FX.WaitForIcon(FixtureIcon());
    ASSERT_TRUE(at) << FX.Error().toStdString() << " screenshot: " << Shot("XvfbTray-shows");
    // In the panel at the top, unscaled: the panel is one icon high plus its border.
    EXPECT_LE(at->y() + TXvfbTray::TrayIconSize, TXvfbTray::TrayIconSize + 2);
}

// Qt's XEmbed tray icon docks into a tray that appears after it was shown, and again into a
// tray host that was restarted.
TEST_F(XvfbTrayTest, IconDocksIntoATrayThatComesLater) {
    QProcess* fixture = StartFixture();
    // Without this wait the icon could be missing just because the program had not come to show it
    // yet.
    ASSERT_TRUE(WaitForLine(*fixture, "shown"));
    const QImage before = FX.Grab();
    ASSERT_FALSE(before.isNull()) << FX.Error().toStdString();
    EXPECT_FALSE(TXvfbTray::FindIcon(before, FixtureIcon(), std::nullopt))
        << "an icon with no tray: " << Shot("XvfbTray-notray");

    ASSERT_TRUE(FX.StartTray()) << FX.Error().toStdString();
    EXPECT_TRUE(FX.WaitForIcon(FixtureIcon())) << Shot("XvfbTray-late");

    FX.StopTray();
    // The old icon must be off the screen first, or the wait after the restart could match it.
    // With nullopt it counts on any ground.
    ASSERT_TRUE(FX.WaitForShot([](const QImage& AShot) {
        return !TXvfbTray::FindIcon(AShot, FixtureIcon(), std::nullopt);
    })) << Shot("XvfbTray-stopped");
    ASSERT_TRUE(FX.StartTray()) << FX.Error().toStdString();
    EXPECT_TRUE(FX.WaitForIcon(FixtureIcon())) << Shot("XvfbTray-restarted");
}

TEST_F(XvfbTrayTest, RightClickOnTheIconOpensItsMenuOnScreen) {
    if (!TXvfbTray::CanClick) {
        GTEST_SKIP() << "roamlet-e2e-xgrab was built without XTest (libxcb-xtest0-dev)";
    }
    ASSERT_TRUE(FX.StartTray()) << FX.Error().toStdString();
    QProcess* fixture = StartFixture();
    const auto at = FX.WaitForIcon(FixtureIcon());
    ASSERT_TRUE(at) << Shot("XvfbTray-menu-icon");
    // A copy of the shot the icon was found in, as the later waits replace LastShot().
    const QImage before = FX.LastShot();

    const QPoint click = *at + QPoint(8, 8);
    ASSERT_TRUE(FX.Click(click, 3)) << FX.Error().toStdString();
    EXPECT_TRUE(WaitForLine(*fixture, "menu"));
    // The menu opens at the pointer: below the panel, its window covers the black root.
    const QRect below(click.x() + 2, TXvfbTray::TrayIconSize + 4, 60, 20);
    // The rectangle spans rows 20 to 39, under the panel. Of its 60×20 = 1200 pixels more than 600
    // must change, so the pointer or a stray line is not enough.
    EXPECT_TRUE(FX.WaitForShot([&](const QImage& AShot) {
        return TXvfbTray::MostlyChanged(before, AShot, below);
    })) << Shot("XvfbTray-menu");
}

}  // namespace
