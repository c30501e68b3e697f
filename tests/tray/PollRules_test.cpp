/*
 * Table-driven checks of the rules that turn a polled router status and the display settings into
 * what the tray draws. Each row fills a TStdStatus, passes it to PollDrawing and compares the bar
 * count, signal level and battery level, where -1 stands for a part that is left out. The first
 * table varies the settings, the network and whether the router answered. The second varies the
 * network and the router's own maximum, and also checks SignalScaleOf, whose result must agree
 * with the drawing.
 */
#include "tray/PollRules.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>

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
        // The level is the same in every row and MaxSignal is not set, so a different bar count
        // can only come from the network, the visibility setting or the answered flag.
        s.Signal = 3;
        s.BattLevel = c.Answered ? 70 : -1;
        const TPollDrawing d = PollDrawing({c.SignalVisible, c.BattVisible, 10}, s);
        EXPECT_EQ(d.BarCount, c.WantBars) << c.Net << c.SignalVisible;
        EXPECT_EQ(d.BattLevel, c.WantBatt) << c.Net << c.BattVisible;
    }
}

// "SignalIcon" goes against four bars as the HWD15 gives it; a router's own "maxsignal" other than
// four puts it against five, scaled to the nearest bar. Every connected network has bars.
TEST(PollRules, TheSignalScaleFollowsTheRoutersMaxSignal) {
    struct TCase {
        int Net, Signal, MaxSignal;
        // An empty value means there is no scale at all, which differs from a scale whose level is
        // -1: that one still has its five bars.
        std::optional<TSignalScale> Want;
    };
    // With a MaxSignal of 0 the level passes unchanged, so 5 stays 5 even on four bars. Scaling to
    // five bars rounds half up: 3 of 10 is 1.5 and gives 2, and 2 of 10 is exactly 1. A level
    // above the maximum stops at 5, also for INT_MAX, where a plain int product would overflow. A
    // level of -1 is kept as it is.
    const TCase cases[] = {
        {.Net = NetLte, .Signal = 3, .MaxSignal = 0, .Want = TSignalScale{4, 3}},
        {.Net = NetLte, .Signal = 5, .MaxSignal = 0, .Want = TSignalScale{4, 5}},
        {.Net = NetWimax, .Signal = 3, .MaxSignal = 0, .Want = TSignalScale{5, 3}},
        {.Net = NetLte, .Signal = 3, .MaxSignal = 4, .Want = TSignalScale{4, 3}},
        {.Net = NetLte, .Signal = 3, .MaxSignal = 5, .Want = TSignalScale{5, 3}},
        {.Net = NetLte, .Signal = 5, .MaxSignal = 5, .Want = TSignalScale{5, 5}},
        {.Net = NetLte, .Signal = 0, .MaxSignal = 5, .Want = TSignalScale{5, 0}},
        {.Net = NetLte, .Signal = 1, .MaxSignal = 3, .Want = TSignalScale{5, 2}},   // 1.67
        {.Net = NetLte, .Signal = 3, .MaxSignal = 10, .Want = TSignalScale{5, 2}},  // 1.5 up
        {.Net = NetLte, .Signal = 2, .MaxSignal = 10, .Want = TSignalScale{5, 1}},
        {.Net = NetLte, .Signal = 9, .MaxSignal = 5, .Want = TSignalScale{5, 5}},
        {.Net = Net3G, .Signal = -1, .MaxSignal = 5, .Want = TSignalScale{5, -1}},
        {.Net = NetUnknownTypeBase + 123, .Signal = 2, .MaxSignal = 0, .Want = TSignalScale{4, 2}},
        {.Net = NetConnectedUntyped, .Signal = 4, .MaxSignal = 5, .Want = TSignalScale{5, 4}},
        {.Net = NetLte, .Signal = INT_MAX, .MaxSignal = 1, .Want = TSignalScale{5, 5}},
        {.Net = NetNotConnected, .Signal = 3, .MaxSignal = 5, .Want = std::nullopt},
        {.Net = NetNoStatus, .Signal = -1, .MaxSignal = 0, .Want = std::nullopt},
    };
    for (const TCase& c : cases) {
        TStdStatus s;
        s.Answered = true;
        s.CurrentNet = c.Net;
        s.Signal = c.Signal;
        s.MaxSignal = c.MaxSignal;
        s.BattLevel = -1;
        s.Operator = QStringLiteral("Example Mobile");
        SCOPED_TRACE(testing::Message() << c.Net << " " << c.Signal << "/" << c.MaxSignal);
        const auto scale = SignalScaleOf(s);
        // A mismatch ends the test here, so c.Want is dereferenced below only when it holds a
        // value.
        ASSERT_EQ(scale.has_value(), c.Want.has_value());
        const TPollDrawing d = PollDrawing({true, true, 10}, s);
        EXPECT_EQ(d.Operator, s.Operator);
        EXPECT_EQ(d.BattLevel, -1);  // no battery, no gauge
        if (scale) {
            EXPECT_EQ(scale->Bars, c.Want->Bars);
            EXPECT_EQ(scale->Level, c.Want->Level);
            EXPECT_EQ(d.BarCount, c.Want->Bars);
            EXPECT_EQ(d.Signal, c.Want->Level);
        } else {
            EXPECT_EQ(d.BarCount, -1);
            // Without a scale the raw level goes through untouched: the not connected row keeps
            // its 3.
            EXPECT_EQ(d.Signal, c.Signal);
        }
    }
}
