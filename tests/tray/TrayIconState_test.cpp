/*
 * Checks what ComputeTrayIconUpdate makes of one router reading: the hint, an optional balloon
 * text and the icon pictures. The call works on state its caller keeps, the last network code,
 * which it updates in place, and the hint now showing, which is passed back in. The first test
 * therefore replays whole sequences of readings and carries both values from step to step. The
 * second takes single readings and compares the pictures with what the painter's own functions
 * draw for the same input.
 */
#include "tray/TrayIconState.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "router/RouterCodes.h"
#include "support/AppEnvironment.h"
#include "tray/TrayIconPainter.h"

namespace {

// Turns a null table entry into nullopt, so that a row can tell "no text at all" from an empty
// text. The literals are UTF-8 and hold Japanese, hence fromUtf8.
std::optional<QString> Text(const char* AUtf8) {
    if (AUtf8 == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(AUtf8);
}

// Runs of redraws as polls and mode switches produce them, from a freshly created window.
TEST(TrayIconState, UpdateSequences) {
    struct TStep {
        int Net;
        int BandWidth;
        const char* Hint;
        const char* Balloon;  // nullptr: no balloon
    };
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
    };
    const TCase cases[] = {
        {"LTE to WiMAX with a bandwidth",
         {{.Net = NetLte, .BandWidth = 0, .Hint = "LTE", .Balloon = nullptr},
          {.Net = NetWimax,
           .BandWidth = 10000,
           .Hint = "WiMAX(10MHz)",
           .Balloon = "WiMAX(10MHz) へ接続しました"}}},
        {"each change between networks",
         {{.Net = NetWimax2, .BandWidth = 0, .Hint = "WiMAX2+", .Balloon = nullptr},
          {.Net = NetLte, .BandWidth = 0, .Hint = "LTE", .Balloon = "LTE へ接続しました"},
          {.Net = NetWimax2,
           .BandWidth = 0,
           .Hint = "WiMAX2+",
           .Balloon = "WiMAX2+ へ接続しました"}}},
        {"no data in between",
         {{.Net = NetWimax2, .BandWidth = 0, .Hint = "WiMAX2+", .Balloon = nullptr},
          {.Net = NetNoStatus, .BandWidth = 0, .Hint = "データ取得失敗", .Balloon = nullptr},
          {.Net = NetLte, .BandWidth = 0, .Hint = "LTE", .Balloon = nullptr}}},
        {"not connected in between",
         {{.Net = NetWimax, .BandWidth = 0, .Hint = "WiMAX", .Balloon = nullptr},
          {.Net = NetNotConnected, .BandWidth = 0, .Hint = "未接続", .Balloon = nullptr},
          {.Net = NetWimax2, .BandWidth = 0, .Hint = "WiMAX2+", .Balloon = nullptr}}},
        {"same network twice, bandwidth changing",
         {{.Net = NetWimax, .BandWidth = 0, .Hint = "WiMAX", .Balloon = nullptr},
          {.Net = NetWimax, .BandWidth = 20000, .Hint = "WiMAX(20MHz)", .Balloon = nullptr}}},
        {"first drawing", {{.Net = NetWimax, .BandWidth = 0, .Hint = "WiMAX", .Balloon = nullptr}}},
        // An unknown code keeps the hint, yet counts as a network for the next balloon.
        {"unknown code keeps the hint",
         {{.Net = NetLte, .BandWidth = 0, .Hint = "LTE", .Balloon = nullptr},
          {.Net = 99, .BandWidth = 0, .Hint = "LTE", .Balloon = "LTE へ接続しました"},
          {.Net = -5, .BandWidth = 0, .Hint = "LTE", .Balloon = nullptr},
          {.Net = NetWimax2, .BandWidth = 0, .Hint = "WiMAX2+", .Balloon = nullptr}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both values start afresh for each case. NoModeYet is why the first step of a sequence
        // has no balloon, whatever network it is on.
        int lastMode = NoModeYet;
        QString hint;
        for (const TStep& step : c.Steps) {
            SCOPED_TRACE(step.Net);
            const TTrayIconUpdate update = ComputeTrayIconUpdate({.Signal = 1,
                                                                  .BarCount = 4,
                                                                  .BattLevel = 50,
                                                                  .CurrentNet = step.Net,
                                                                  .NLBandWidth = step.BandWidth},
                                                                 lastMode, hint);
            // The code is stored even when it is unknown. After LTE, 99 is stored and announced
            // under the kept hint; -5 then replaces it without a balloon, and WiMAX2+ after -5 has
            // none either, since -5 does not count as a network.
            EXPECT_EQ(lastMode, step.Net);
            EXPECT_EQ(update.Hint, QString::fromUtf8(step.Hint));
            EXPECT_EQ(update.BalloonText, Text(step.Balloon));
            // The next step needs this hint: an unknown code has no words of its own and returns
            // the one passed in.
            hint = update.Hint;
        }
    }
}

TEST(TrayIconState, UpdateCarriesThePicture) {
    struct TCase {
        int Signal, BarCount, BattLevel, Net;
    };
    // Besides plain readings, the rows take in -1 for signal, bars and battery, and a network code
    // 7 that has no name, so the picture is compared for these too.
    const TCase cases[] = {{.Signal = 3, .BarCount = 4, .BattLevel = 50, .Net = NetWimax2},
                           {.Signal = 1, .BarCount = -1, .BattLevel = -1, .Net = NetNoStatus},
                           {.Signal = -1, .BarCount = 0, .BattLevel = 10, .Net = NetLte},
                           {.Signal = 2, .BarCount = 5, .BattLevel = -1, .Net = 7}};
    for (const TCase& c : cases) {
        int lastMode = NoModeYet;
        const TTrayIconUpdate update = ComputeTrayIconUpdate({.Signal = c.Signal,
                                                              .BarCount = c.BarCount,
                                                              .BattLevel = c.BattLevel,
                                                              .CurrentNet = c.Net},
                                                             lastMode, QString());
        // The expected picture comes from the painter itself, so this proves only that the four
        // values arrive unchanged and in the right order, not what the picture looks like.
        EXPECT_EQ(update.Image, DrawTrayImage(c.Signal, c.BarCount, c.BattLevel, c.Net)) << c.Net;
        EXPECT_EQ(update.Images, DrawTrayImages(c.Signal, c.BarCount, c.BattLevel, c.Net)) << c.Net;
    }
}

}  // namespace
