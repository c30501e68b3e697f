#include "tray/TrayIconState.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "history/EveningRules.h"
#include "support/AppEnvironment.h"
#include "tray/TrayIconPainter.h"

namespace {

std::optional<QString> Text(const char* AUtf8) {
    if (AUtf8 == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(AUtf8);
}

TEST(TrayIconState, HintPerNetwork) {
    struct Case {
        int Net;
        int BandWidth;
        const char* Hint;  // nullptr: the present hint stays
    };
    const Case cases[] = {
        {0, 0, "WiMAX2+"},
        {0, 10000, "WiMAX2+"},
        {1, 0, "LTE"},
        {2, 0, "WiMAX"},
        {2, -5000, "WiMAX"},
        {2, 1000, "WiMAX"},
        {2, 1001, "WiMAX(1MHz)"},
        {2, 1999, "WiMAX(1MHz)"},
        {2, 10000, "WiMAX(10MHz)"},
        {2, INT_MAX, "WiMAX(2147483MHz)"},
        {-1, 0, "未接続"},
        {-2, 0, "データ取得失敗"},
        {3, 0, nullptr},
        {-3, 0, nullptr},
        {INT_MIN, 10000, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrayHintFor(c.Net, c.BandWidth), Text(c.Hint)) << c.Net << " " << c.BandWidth;
    }
}

TEST(TrayIconState, TheTotalsLineFollowsTheNetworkWithinTheHintsLength) {
    EXPECT_EQ(JoinTrayHint("LTE", ""), "LTE");
    EXPECT_EQ(JoinTrayHint("LTE", "3日間 1.0/10 GB"), "LTE\n3日間 1.0/10 GB");
    const QString joined = JoinTrayHint("WiMAX(10MHz)", QString(200, u'8'));
    EXPECT_EQ(joined.size(), TrayHintMaxLength);
    EXPECT_TRUE(joined.startsWith("WiMAX(10MHz)\n888"));
    EXPECT_EQ(JoinTrayHint(QString(130, u'x'), "y"), QString(TrayHintMaxLength, u'x'));

    // The longest totals line the limits make, each total as bounds, with the evening's longest
    // part (both evenings unknown), is never cut.
    TQuotaSettings quota;
    quota.RecentDays = RecentDaysMax;
    quota.RecentMB = quota.MonthLteMB = quota.MonthMB = QuotaMBMax;
    const qint64 most = QuotaMBMax * BytesPerMB;
    const TBoundedBytes wide{most - 2, most - 1, true};
    TEveningState evening;
    evening.TonightLimited = std::nullopt;
    evening.TonightBytes = wide;
    evening.NextLimited = std::nullopt;
    evening.NextBytes = wide;
    const QString line = QuotaHintLine({wide, wide, wide}, quota) + u' ' + EveningHintText(evening);
    const QString first = TrayHintFor(NetWimax, 20000).value();
    EXPECT_EQ(JoinTrayHint(first, line), first + u'\n' + line);
}

TEST(TrayIconState, BalloonOnlyBetweenDifferentConnectedNetworks) {
    struct Case {
        int Last, Net;
        bool Shown;
    };
    const Case cases[] = {{0, 1, true},   {1, 2, true},   {2, 0, true},   {0, 7, true},
                          {0, 0, false},  {2, 2, false},  {-3, 0, false}, {-2, 1, false},
                          {-1, 2, false}, {1, -1, false}, {1, -2, false}, {-1, -2, false}};
    for (const Case& c : cases) {
        const std::optional<QString> text = TrayBalloonText(c.Last, c.Net, QStringLiteral("LTE"));
        EXPECT_EQ(text.has_value(), c.Shown) << c.Last << " -> " << c.Net;
        if (text) {
            EXPECT_EQ(*text, QStringLiteral("LTE へ接続しました"));
        }
    }
}

// Runs of redraws as polls and mode switches produce them, from a freshly created window.
TEST(TrayIconState, UpdateSequences) {
    struct Step {
        int Net;
        int BandWidth;
        const char* Hint;
        const char* Balloon;  // nullptr: no balloon
    };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int lastMode = NoModeYet;
        QString hint;
        for (const Step& step : c.Steps) {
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
    EXPECT_EQ(TrayBalloonTitle, QStringLiteral("Roamlet"));
}

TEST(TrayIconState, UpdateCarriesThePicture) {
    struct Case {
        int Signal, BarCount, BattLevel, Net;
    };
    const Case cases[] = {{3, 4, 50, 0}, {1, -1, -1, -2}, {-1, 0, 10, 1}, {2, 5, -1, 7}};
    for (const Case& c : cases) {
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
