#include <QSignalSpy>

#include "app/RoamletApp.h"
#include "support/WindowFixture.h"
#include "tray/HideForm.h"
#include "usage/TrafficForm.h"

namespace {

class RoamletAppTest : public TWindowFixture {};

}  // namespace

TEST_F(RoamletAppTest, TheTrayOpensTheDataUsageWindowThatTheStartCreatedHidden) {
    TRoamletApp app({IniFile(), FSim.HostPort()}, {});
    TTrafficForm& traffic = app.TrafficForm();
    EXPECT_FALSE(traffic.isVisible());
    // The creation's read takes the day's baseline even while the window stays hidden.
    ASSERT_TRUE(WaitUntil([&] {
        return TSettingsFile(IniFile()).ReadString("TrafficStart", "Time", {}) != "";
    }));
    Q_EMIT app.HideForm().TrafficFormRequested();
    EXPECT_TRUE(traffic.isVisible());
}
