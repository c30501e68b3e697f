/*
 * Checks the words of the tray icon: the hint for a network code, the usage line joined under it,
 * and the balloon shown on a change of network. TrayHintFor makes the first line, with a bandwidth
 * or an operator where they apply, and JoinTrayHint puts the usage words below it within the
 * length the platform allows. TrayBalloonText decides from the last and the present code whether
 * there is a balloon, and wraps the hint it is given. The last test repeats a few of these with
 * the English words.
 */
#include "tray/TrayTexts.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>

#include "history/EveningRules.h"
#include "router/RouterCodes.h"
#include "support/AppEnvironment.h"
#include "support/EnglishWords.h"

namespace {

// Null stands for "no hint of its own", which TrayHintFor reports as nullopt.
std::optional<QString> Text(const char* AUtf8) {
    if (AUtf8 == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(AUtf8);
}

TEST(TrayTexts, HintPerNetwork) {
    struct TCase {
        int Net;
        int BandWidth;
        const char* Hint;  // nullptr: the present hint stays
    };
    // The bandwidth appears for WiMAX alone and only above 1000. It is divided by 1000 and cut,
    // not rounded: 1999 gives 1MHz, and INT_MAX, 2147483647, gives 2147483MHz. Codes from
    // NetUnknownTypeBase up show their distance from it, while the code just below it has no hint.
    const TCase cases[] = {
        {NetWimax2, 0, "WiMAX2+"},
        {NetWimax2, 10000, "WiMAX2+"},
        {NetLte, 0, "LTE"},
        {NetWimax, 0, "WiMAX"},
        {NetWimax, -5000, "WiMAX"},
        {NetWimax, 1000, "WiMAX"},
        {NetWimax, 1001, "WiMAX(1MHz)"},
        {NetWimax, 1999, "WiMAX(1MHz)"},
        {NetWimax, 10000, "WiMAX(10MHz)"},
        {NetWimax, INT_MAX, "WiMAX(2147483MHz)"},
        {NetNotConnected, 0, "未接続"},
        {NetNoStatus, 0, "データ取得失敗"},
        {Net2G, 0, "2G"},
        {Net3G, 0, "3G"},
        {NetCdma, 0, "CDMA"},
        {NetLteCa, 0, "4G+"},
        {Net5G, 0, "5G"},
        {NetConnectedUntyped, 0, "接続中"},
        {NetUnknownTypeBase + 123, 0, "種別 123"},
        {NetUnknownTypeBase, 0, "種別 0"},
        {9, 0, nullptr},
        {NetUnknownTypeBase - 1, 0, nullptr},
        {NoModeYet, 0, nullptr},
        {INT_MIN, 10000, nullptr},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TrayHintFor(c.Net, c.BandWidth), Text(c.Hint)) << c.Net << " " << c.BandWidth;
    }
}

// The operator follows a network's name, and only while on a network.
TEST(TrayTexts, TheOperatorFollowsTheNetworkOnly) {
    const QString op = QStringLiteral("Example Mobile");
    EXPECT_EQ(TrayHintFor(NetLte, 0, op), u"LTE (Example Mobile)");
    EXPECT_EQ(TrayHintFor(NetUnknownTypeBase + 7, 0, op), u"種別 7 (Example Mobile)");
    EXPECT_EQ(TrayHintFor(NetWimax, 10000, op), u"WiMAX(10MHz) (Example Mobile)");
    EXPECT_EQ(TrayHintFor(NetNotConnected, 0, op), u"未接続");
    EXPECT_EQ(TrayHintFor(NetNoStatus, 0, op), u"データ取得失敗");
    EXPECT_EQ(TrayHintFor(99, 0, op), std::nullopt);
    // An operator's name of any length must not push the hint past the maximum; the hint is cut to
    // exactly that size.
    EXPECT_EQ(TrayHintFor(NetLte, 0, QString(200, u'x'))->size(), TrayHintMaxLength);
}

TEST(TrayTexts, TheUsageWordsFollowTheNetworkWithinTheHintsLength) {
    EXPECT_EQ(JoinTrayHint("LTE", ""), "LTE");
    EXPECT_EQ(JoinTrayHint("LTE", "3日間 1.0/10 GB"), "LTE\n3日間 1.0/10 GB");
    const QString joined = JoinTrayHint("WiMAX(10MHz)", QString(200, u'8'));
    EXPECT_TRUE(joined.startsWith("WiMAX(10MHz)\n888"));
    if (TrayHintCutsAtMax) {
        EXPECT_EQ(joined.size(), TrayHintMaxLength);
        // The first line alone is longer than the maximum, so neither the line break nor the usage
        // words find room.
        EXPECT_EQ(JoinTrayHint(QString(130, u'x'), "y"), QString(TrayHintMaxLength, u'x'));
    } else {
        // A failure's reason and the usage under it stay whole: no line is cut in the middle.
        EXPECT_EQ(joined.size(), 12 + 1 + 200);
        // Here only the first line is cut to the maximum; the usage words follow it whole.
        EXPECT_EQ(JoinTrayHint(QString(130, u'x'), "y"),
                  QString(TrayHintMaxLength, u'x') + QStringLiteral("\ny"));
    }

    // The longest usage words the limits make, each total as bounds, with the evening's longest
    // part (both evenings unknown), are never cut.
    TQuotaSettings quota;
    quota.RecentDays = RecentDaysMax;
    quota.RecentMB = quota.MonthLteMB = quota.MonthMB = QuotaMBMax;
    // Bounds of most - 2 and most - 1 stay just under the limit and differ, so both ends of the
    // range have to be written out with as many digits as the limits permit.
    const qint64 most = QuotaMBMax * BytesPerMB;
    const TBoundedBytes wide{most - 2, most - 1, true};
    TEveningState evening;
    evening.TonightLimited = std::nullopt;
    evening.TonightBytes = wide;
    evening.NextLimited = std::nullopt;
    evening.NextBytes = wide;
    const QString line = UsageHintLine({wide, wide, wide}, quota, evening);
    // A WiMAX hint with its bandwidth is the first line here, and the joined text must equal both
    // parts unshortened.
    const QString first = TrayHintFor(NetWimax, 20000).value();
    EXPECT_EQ(JoinTrayHint(first, line), first + u'\n' + line);
}

TEST(TrayTexts, BalloonOnlyBetweenDifferentConnectedNetworks) {
    struct TCase {
        int Last, Net;
        bool Shown;
    };
    const TCase cases[] = {
        {NetWimax2, NetLte, true},          {NetLte, NetWimax, true},
        {NetWimax, NetWimax2, true},        {NetWimax2, 7, true},
        {NetWimax2, NetWimax2, false},      {NetWimax, NetWimax, false},
        {NoModeYet, NetWimax2, false},      {NetNoStatus, NetLte, false},
        {NetNotConnected, NetWimax, false}, {NetLte, NetNotConnected, false},
        {NetLte, NetNoStatus, false},       {NetNotConnected, NetNoStatus, false}};
    for (const TCase& c : cases) {
        // The hint is the same for every row, so the text depends on the argument and only the
        // presence of a balloon on the two codes. Code 7 has no name, yet a change to it from
        // WiMAX2+ is announced.
        const std::optional<QString> text = TrayBalloonText(c.Last, c.Net, QStringLiteral("LTE"));
        EXPECT_EQ(text.has_value(), c.Shown) << c.Last << " -> " << c.Net;
        if (text) {
            EXPECT_EQ(*text, QStringLiteral("LTE へ接続しました"));
        }
    }
    EXPECT_EQ(TrayBalloonTitle, QStringLiteral("Roamlet"));
}

// English puts the network after the verb, and the code after its word.
TEST(TrayTexts, TheEnglishWordsKeepTheirOwnOrder) {
    // Must exist before the calls below, which then take the English words instead of the Japanese
    // ones used in the tests above.
    const TEnglishWords english;
    EXPECT_EQ(TrayBalloonText(NetWimax2, NetLte, QStringLiteral("LTE (Example Mobile)")),
              u"Connected to LTE (Example Mobile)");
    EXPECT_EQ(TrayHintFor(NetUnknownTypeBase + 7, 0, QStringLiteral("Example Mobile")),
              u"Type 7 (Example Mobile)");
    EXPECT_EQ(TrayHintFor(NetNoStatus, 0), u"Cannot read the router");
}

}  // namespace
