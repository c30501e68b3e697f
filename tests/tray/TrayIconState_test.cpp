#include "tray/TrayIconState.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "support/AppEnvironment.h"
#include "tray/TrayIconPainter.h"

namespace {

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
         {{1, 0, "LTE", nullptr}, {2, 10000, "WiMAX(10MHz)", "WiMAX(10MHz) へ接続しました"}}},
        {"each change between networks",
         {{0, 0, "WiMAX2+", nullptr},
          {1, 0, "LTE", "LTE へ接続しました"},
          {0, 0, "WiMAX2+", "WiMAX2+ へ接続しました"}}},
        {"no data in between",
         {{0, 0, "WiMAX2+", nullptr}, {-2, 0, "データ取得失敗", nullptr}, {1, 0, "LTE", nullptr}}},
        {"not connected in between",
         {{2, 0, "WiMAX", nullptr}, {-1, 0, "未接続", nullptr}, {0, 0, "WiMAX2+", nullptr}}},
        {"same network twice, bandwidth changing",
         {{2, 0, "WiMAX", nullptr}, {2, 20000, "WiMAX(20MHz)", nullptr}}},
        {"first drawing", {{2, 0, "WiMAX", nullptr}}},
        // An unknown code keeps the hint, yet counts as a network for the next balloon.
        {"unknown code keeps the hint",
         {{1, 0, "LTE", nullptr},
          {7, 0, "LTE", "LTE へ接続しました"},
          {-5, 0, "LTE", nullptr},
          {0, 0, "WiMAX2+", nullptr}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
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
            EXPECT_EQ(lastMode, step.Net);
            EXPECT_EQ(update.Hint, QString::fromUtf8(step.Hint));
            EXPECT_EQ(update.BalloonText, Text(step.Balloon));
            hint = update.Hint;
        }
    }
}

TEST(TrayIconState, UpdateCarriesThePicture) {
    struct TCase {
        int Signal, BarCount, BattLevel, Net;
    };
    const TCase cases[] = {{3, 4, 50, 0}, {1, -1, -1, -2}, {-1, 0, 10, 1}, {2, 5, -1, 7}};
    for (const TCase& c : cases) {
        int lastMode = NoModeYet;
        const TTrayIconUpdate update = ComputeTrayIconUpdate({.Signal = c.Signal,
                                                              .BarCount = c.BarCount,
                                                              .BattLevel = c.BattLevel,
                                                              .CurrentNet = c.Net},
                                                             lastMode, QString());
        EXPECT_EQ(update.Image, DrawTrayImage(c.Signal, c.BarCount, c.BattLevel, c.Net)) << c.Net;
        EXPECT_EQ(update.Images, DrawTrayImages(c.Signal, c.BarCount, c.BattLevel, c.Net)) << c.Net;
    }
}

}  // namespace
