#include "tray/PollRules.h"

#include <gtest/gtest.h>

#include "router/RouterCodes.h"

TEST(PollRules, BarCountAndBatteryFollowSettingsOnlyWhenAnswered) {
    struct TCase {
        bool SignalVisible, BattVisible, Answered;
        int Net, WantBars, WantBatt;
    };
    const TCase cases[] = {
        {.SignalVisible = true,
         .BattVisible = true,
         .Answered = true,
         .Net = NetWimax2,
         .WantBars = 4,
         .WantBatt = 70},
        {.SignalVisible = true,
         .BattVisible = true,
         .Answered = true,
         .Net = NetLte,
         .WantBars = 4,
         .WantBatt = 70},
        {.SignalVisible = true,
         .BattVisible = true,
         .Answered = true,
         .Net = NetWimax,
         .WantBars = 5,
         .WantBatt = 70},
        {.SignalVisible = true,
         .BattVisible = true,
         .Answered = true,
         .Net = NetNotConnected,
         .WantBars = -1,
         .WantBatt = 70},
        {.SignalVisible = false,
         .BattVisible = true,
         .Answered = true,
         .Net = NetWimax2,
         .WantBars = -1,
         .WantBatt = 70},
        {.SignalVisible = true,
         .BattVisible = false,
         .Answered = true,
         .Net = NetWimax2,
         .WantBars = 4,
         .WantBatt = -1},
        {.SignalVisible = true,
         .BattVisible = true,
         .Answered = false,
         .Net = NetNoStatus,
         .WantBars = -1,
         .WantBatt = -1},
        {.SignalVisible = false,
         .BattVisible = false,
         .Answered = false,
         .Net = NetNoStatus,
         .WantBars = -1,
         .WantBatt = -1},
    };
    for (const TCase& c : cases) {
        TStdStatus s;
        s.Answered = c.Answered;
        s.CurrentNet = c.Net;
        s.Signal = 3;
        s.BattLevel = c.Answered ? 70 : -1;
        const TPollDrawing d = PollDrawing({c.SignalVisible, c.BattVisible, 10}, s);
        EXPECT_EQ(d.BarCount, c.WantBars) << c.Net << c.SignalVisible;
        EXPECT_EQ(d.BattLevel, c.WantBatt) << c.Net << c.BattVisible;
    }
}
