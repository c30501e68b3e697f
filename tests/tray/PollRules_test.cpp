#include <gtest/gtest.h>

#include "tray/PollRules.h"

TEST(PollRules, BarCountAndBatteryFollowSettingsOnlyWhenAnswered) {
    struct Case {
        bool signalVisible, battVisible, answered;
        int net, wantBars, wantBatt;
    };
    const Case cases[] = {
        {true, true, true, 0, 4, 70},    {true, true, true, 1, 4, 70},
        {true, true, true, 2, 5, 70},    {true, true, true, -1, -1, 70},
        {false, true, true, 0, -1, 70},  {true, false, true, 0, 4, -1},
        {true, true, false, -2, -1, -1}, {false, false, false, -2, -1, -1},
    };
    for (const Case& c : cases) {
        TStdStatus s;
        s.Answered = c.answered;
        s.CurrentNet = c.net;
        s.Signal = 3;
        s.BattLevel = c.answered ? 70 : -1;
        const TPollDrawing d = PollDrawing({c.signalVisible, c.battVisible, 10}, s);
        EXPECT_EQ(d.BarCount, c.wantBars) << c.net << c.signalVisible;
        EXPECT_EQ(d.BattLevel, c.wantBatt) << c.net << c.battVisible;
    }
}
