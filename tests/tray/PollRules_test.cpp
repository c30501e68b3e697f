#include "tray/PollRules.h"

#include <gtest/gtest.h>

TEST(PollRules, BarCountAndBatteryFollowSettingsOnlyWhenAnswered) {
    struct TCase {
        bool SignalVisible, BattVisible, Answered;
        int Net, WantBars, WantBatt;
    };
    const TCase cases[] = {
        {true, true, true, 0, 4, 70},    {true, true, true, 1, 4, 70},
        {true, true, true, 2, 5, 70},    {true, true, true, -1, -1, 70},
        {false, true, true, 0, -1, 70},  {true, false, true, 0, 4, -1},
        {true, true, false, -2, -1, -1}, {false, false, false, -2, -1, -1},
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
