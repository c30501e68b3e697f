// What "roamlet --status" prints for a snapshot: the line and the JSON, unknowns as null.
#include "status/StatusText.h"

#include <QJsonDocument>

#include <gtest/gtest.h>
#include <time.h>

#include "status/StatusTestData.h"
#include "support/AppEnvironment.h"
#include "support/EnglishWords.h"

namespace {

// QJsonObject::keys() returns the names in sorted order and the table test compares the two lists
// whole, so a new key goes in at its alphabetical place here. A value that is not known keeps its
// key and becomes null, which is why one list serves snapshots with and without usage. "text" and
// "tooltip" belong here although the expected objects leave them out.
const QStringList Keys = {"battery_charging",
                          "battery_percent",
                          "class",
                          "error",
                          "evening_guard",
                          "evening_guard_off_reason",
                          "in_evening",
                          "limited_now",
                          "lte_guard",
                          "lte_guard_off_reason",
                          "mode",
                          "month_bytes",
                          "month_bytes_max",
                          "month_bytes_min",
                          "month_limit_bytes",
                          "month_lte_bytes",
                          "month_lte_bytes_max",
                          "month_lte_bytes_min",
                          "month_lte_limit_bytes",
                          "network",
                          "network_name",
                          "next_bytes",
                          "next_bytes_max",
                          "next_bytes_min",
                          "next_left_bytes",
                          "next_limited",
                          "next_unknown_reason",
                          "operator",
                          "percentage",
                          "read_at",
                          "recent_bytes",
                          "recent_bytes_max",
                          "recent_bytes_min",
                          "recent_days",
                          "recent_limit_bytes",
                          "signal",
                          "signal_bars",
                          "source",
                          "text",
                          "today_bytes",
                          "today_bytes_max",
                          "today_bytes_min",
                          "tonight_bytes",
                          "tonight_bytes_max",
                          "tonight_bytes_min",
                          "tonight_from",
                          "tonight_limited",
                          "tonight_to",
                          "tonight_unknown_reason",
                          "tooltip"};

// Four days of history (11 GiB before today: tonight is limited, and on at 21:30), and 0.1 GiB of
// WiMAX 2+ and 0.2 GiB of LTE that moved since the last booked read. The router reports more
// signal than it has bars.
TStatusSnapshot Full() {
    TStatusSnapshot s;
    s.Source = "router";
    // Signal 5 comes out as 4 of 4 bars in both the tooltip and the JSON, so this value exercises
    // the cap. Evening() builds a local time, so this function has to run inside a test body,
    // after SetUp has set the zone.
    s.Reading = {{true, NetWimax2, 5, 80, 0}, ModeHighSpeed, true, Evening(), {}};
    // Limits are given in MB and come out in bytes: 10240 becomes 10737418240 and 7168 becomes
    // 7516192768.
    s.Quota = Limits(10240, 7168);
    // 3 GiB of LTE on the first of the month, beside 9 GiB in no-limit mode that never counts.
    const QList<THistoryDay> days = {{QDate(2026, 12, 1), {0, 0, 3 * GiB, 0, 9 * GiB, 0}},
                                     W2Day(Today.addDays(-3), 4 * GiB),
                                     W2Day(Today.addDays(-2), 4 * GiB),
                                     W2Day(Today.addDays(-1), 3 * GiB),
                                     W2Day(Today, 1 * GiB)};
    // The span starts at 20:30 the same day, so all of it belongs to Today. Today is then 1 GiB +
    // 107374182 + 214748364 = 1395864370 bytes, both fractions being cut to whole bytes. The
    // second amount is LTE and also raises the month's LTE to 3 GiB + 214748364 = 3435973836.
    const THistorySpan unbooked{Evening().addSecs(-3600), {}, {GiB / 10, 0, GiB / 5, 0, 0, 0}};
    // The expected sums follow from these rows. The window is the 14th to the 16th: 4 + 3 GiB and
    // today's 1395864370, or 8912057138 bytes. Tonight is judged by the three days before today, 4
    // + 4 + 3 = 11 GiB, which is past the 10 GiB limit. The month is 3 + 11 GiB plus today,
    // 16428249906 bytes, without the 9 GiB of no-limit mode.
    s.Usage = UsageNowOf(TDailyTotals(days), s.Quota, Evening(), unbooked);
    return s;
}

// Leaves Usage, Mode and Charging unset, which has to give nulls rather than zeros or false. The
// number of window days is still printed as 3, because it comes from the default limits and not
// from the history.
TStatusSnapshot NoHistory() {
    TStatusSnapshot s;
    s.Source = "instance";
    // The last number reaches the name of the network: 10000 is shown as "WiMAX(10MHz)".
    s.Reading.Status = {true, NetWimax, 4, 55, 10000};
    // A UTC time, unlike the local one in Full(): the JSON must write it as 08:05 with "Z" and not
    // shift it to the +09:00 of the test's zone.
    s.Reading.ReadAt = QDateTime(Today, QTime(8, 5), Qt::UTC);
    return s;
}

// The counterpart of NoHistory(): usage is present but empty, so the byte counts are known zeros
// and not null. Only the evening's values are null, since there is no evening limit to judge by.
TStatusSnapshot NoEvening() {
    TStatusSnapshot s;
    s.Source = "router";
    // Signal -1 means there is none: the JSON gives null for the signal and its bars, and the
    // tooltip leaves the part out. Battery 0 is a real reading and must still be printed as 0%.
    s.Reading.Status = {true, NetNotConnected, -1, 0, 0};
    s.Reading.Mode = ModeNoLimit;
    s.Reading.Charging = false;
    // An LTE limit of 0 stands for no limit: it becomes null in the JSON, and the tooltip drops
    // its LTE part although the LTE bytes are known to be 0.
    s.Quota = Limits(10240, 0, false);
    s.Usage = UsageNowOf(TDailyTotals(), s.Quota, Evening());
    return s;
}

// Text that does not parse gives an empty object, so a slip in an expected literal shows up as a
// failed comparison and not as a parse error. The order of the keys in the literal does not
// matter, as QJsonObject keeps them sorted.
QJsonObject Json(const char* AText) {
    return QJsonDocument::fromJson(AText).object();
}

// Local time is Tokyo's, nine hours ahead of UTC all year, while a test runs.
class StatusTextTest : public testing::Test {
protected:
    void SetUp() override {
        // The old zone has to be saved before qputenv replaces it, or TearDown would put back
        // Tokyo.
        FZone = qgetenv("TZ");
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // this flag is what tells TearDown whether to restore or to unset.
        FHadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Asia/Tokyo");
        // The C library keeps the zone it has already read. tzset makes it read TZ again, which is
        // needed after the change here and after the restoring in TearDown.
        tzset();
    }
    void TearDown() override {
        if (FHadZone) {
            qputenv("TZ", FZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray FZone;
    bool FHadZone = false;
};

}  // namespace

// Runs three whole snapshots through the line, the tooltip, the JSON object and the serialised
// answer, so that the four cannot drift apart. The "percentage" of 82 in the full case is a cut
// and not a rounding: 8912057138 of 10737418240 bytes is a hair under 83%, because the fractions
// of a GiB were cut to whole bytes.
TEST_F(StatusTextTest, TheLineAndTheJsonSayTheSameWithEveryKeyAlwaysThere) {
    struct TCase {
        const char* Name;
        TStatusSnapshot Snapshot;
        QString Tooltip;
        QJsonObject Json;  // all but "text" and "tooltip"
    };
    const TCase cases[] = {
        {.Name = "full",
         .Snapshot = Full(),
         .Tooltip =
             "WiMAX2+ 電波 4/4 電池 80% 充電中\nハイスピード\n今日 1.3 GB 3日間 8.3/10 GB 今月LTE "
             "3.2/7 GB 今夜 制限あり 今日あと 1.7 GB で明日の夜 制限",
         .Json = Json(R"j({"source": "router", "read_at": "2026-12-16T21:30:00+09:00",
            "class": "limited", "error": null, "percentage": 82,
            "network": "wimax2+", "network_name": "WiMAX2+", "operator": null, "signal": 4, "signal_bars": 4,
            "battery_percent": 80, "battery_charging": true, "mode": "HS",
            "today_bytes": 1395864370, "recent_days": 3, "recent_bytes": 8912057138,
            "recent_limit_bytes": 10737418240, "month_lte_bytes": 3435973836,
            "month_lte_limit_bytes": 7516192768, "in_evening": true, "limited_now": true,
            "tonight_limited": true, "tonight_from": "2026-12-16T18:00:00+09:00",
            "tonight_to": "2026-12-17T02:00:00+09:00", "next_limited": false,
            "next_left_bytes": 1825361102,
            "evening_guard": "off", "lte_guard": "off",
            "evening_guard_off_reason": null, "lte_guard_off_reason": null, "month_bytes": 16428249906,
            "month_bytes_max": 16428249906, "month_bytes_min": 16428249906,
            "month_limit_bytes": null, "month_lte_bytes_max": 3435973836,
            "month_lte_bytes_min": 3435973836, "next_bytes": 8912057138,
            "next_bytes_max": 8912057138, "next_bytes_min": 8912057138,
            "next_unknown_reason": null, "recent_bytes_max": 8912057138,
            "recent_bytes_min": 8912057138, "today_bytes_max": 1395864370,
            "today_bytes_min": 1395864370, "tonight_bytes": 11811160064,
            "tonight_bytes_max": 11811160064, "tonight_bytes_min": 11811160064,
            "tonight_unknown_reason": null})j")},
        {.Name = "no history",
         .Snapshot = NoHistory(),
         .Tooltip = "WiMAX(10MHz) 電波 4/5 電池 55%",
         .Json = Json(R"j({"source": "instance", "read_at": "2026-12-16T08:05:00Z",
            "class": "normal", "error": null, "percentage": null,
            "network": "wimax", "network_name": "WiMAX(10MHz)", "operator": null, "signal": 4, "signal_bars": 5,
            "battery_percent": 55, "battery_charging": null, "mode": null,
            "today_bytes": null, "recent_days": 3, "recent_bytes": null,
            "recent_limit_bytes": null, "month_lte_bytes": null, "month_lte_limit_bytes": null,
            "in_evening": null, "limited_now": null,
            "tonight_limited": null, "tonight_from": null, "tonight_to": null,
            "next_limited": null, "next_left_bytes": null,
            "evening_guard": "off", "lte_guard": "off",
            "evening_guard_off_reason": null, "lte_guard_off_reason": null, "month_bytes": null,
            "month_bytes_max": null, "month_bytes_min": null, "month_limit_bytes": null,
            "month_lte_bytes_max": null, "month_lte_bytes_min": null, "next_bytes": null,
            "next_bytes_max": null, "next_bytes_min": null, "next_unknown_reason": null,
            "recent_bytes_max": null, "recent_bytes_min": null, "today_bytes_max": null,
            "today_bytes_min": null, "tonight_bytes": null, "tonight_bytes_max": null,
            "tonight_bytes_min": null, "tonight_unknown_reason": null})j")},
        {.Name = "no evening, not connected, battery empty",
         .Snapshot = NoEvening(),
         .Tooltip = "未接続 電池 0%\nノーリミット\n今日 0 MB 3日間 0 MB/10 GB",
         .Json = Json(R"j({"source": "router", "read_at": null,
            "class": "disconnected", "error": null, "percentage": 0,
            "network": "none", "network_name": "未接続", "operator": null, "signal": null, "signal_bars": null,
            "battery_percent": 0, "battery_charging": false, "mode": "NL",
            "today_bytes": 0, "recent_days": 3, "recent_bytes": 0,
            "recent_limit_bytes": 10737418240, "month_lte_bytes": 0,
            "month_lte_limit_bytes": null, "in_evening": null, "limited_now": null,
            "tonight_limited": null, "tonight_from": null,
            "tonight_to": null, "next_limited": null, "next_left_bytes": null,
            "evening_guard": "off", "lte_guard": "off",
            "evening_guard_off_reason": null, "lte_guard_off_reason": null, "month_bytes": 0,
            "month_bytes_max": 0, "month_bytes_min": 0, "month_limit_bytes": null,
            "month_lte_bytes_max": 0, "month_lte_bytes_min": 0, "next_bytes": null,
            "next_bytes_max": null, "next_bytes_min": null, "next_unknown_reason": null,
            "recent_bytes_max": 0, "recent_bytes_min": 0, "today_bytes_max": 0,
            "today_bytes_min": 0, "tonight_bytes": null, "tonight_bytes_max": null,
            "tonight_bytes_min": null, "tonight_unknown_reason": null})j")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString line = StatusLine(c.Snapshot);
        EXPECT_EQ(StatusTooltip(c.Snapshot).toStdString(), c.Tooltip.toStdString());
        // In Japanese the line is the tooltip with its line breaks turned into spaces. replace()
        // changes the string it is called on, hence the copy of the const expected text.
        EXPECT_EQ(line, QString(c.Tooltip).replace(u'\n', u' '));
        QJsonObject json = StatusJson(c.Snapshot);
        // Must come before the two take() calls below, which remove "text" and "tooltip" from the
        // object.
        EXPECT_EQ(json.keys(), Keys);
        EXPECT_EQ(json.take("text").toString(), line);
        EXPECT_EQ(json.take("tooltip").toString(), c.Tooltip);
        // With the two texts taken out, the rest is compared as indented JSON, so a failure prints
        // readable text in which the differing key can be found.
        EXPECT_EQ(QJsonDocument(json).toJson().toStdString(),
                  QJsonDocument(c.Json).toJson().toStdString());
        // Calls StatusJson again because json has lost two of its keys by now. Parsing the answer
        // back makes the check independent of its spacing.
        EXPECT_EQ(QJsonDocument::fromJson(StatusAnswerText(c.Snapshot)).object(),
                  StatusJson(c.Snapshot));
    }
}

// What a bar styles the line by, the recent window's share of its limit, and the evening now.
TEST_F(StatusTextTest, TheClassThePercentageAndTheEveningNowFollowTheLimits) {
    // Sets the usage by hand instead of deriving it from history, so that limits and evening
    // states can be combined freely. The cases also fix which condition wins: no connection comes
    // before a limited evening, and a limited evening that is on comes before the warnings.
    TEveningState quiet;  // both evenings known and not limited
    quiet.TonightLimited = false;
    quiet.NextLimited = false;
    TEveningState ahead = quiet;  // tonight's limited evening has not begun
    ahead.TonightLimited = true;
    // The states build on one another by copying. This one keeps tonight as not limited, so its
    // warning can only come from the next evening. "on" adds tonight to it and so has both
    // evenings limited.
    TEveningState nextLimited = quiet;
    nextLimited.InEvening = true;
    nextLimited.NextLimited = true;
    TEveningState on = nextLimited;
    on.TonightLimited = true;
    // Still has TonightLimited set. TonightOver alone has to bring the class back from "warning"
    // to "normal".
    TEveningState over = ahead;
    over.TonightOver = true;
    TEveningState unknown = quiet;  // the history cannot tell tonight's evening
    unknown.TonightLimited = std::nullopt;
    // The defaults describe a connected LTE line in high speed mode with nothing used and no
    // evening state, so a case names only what it changes. Without an evening state, "in_evening"
    // and "limited_now" are null and not false.
    struct TCase {
        const char* Name;
        int Net = NetLte;
        qint64 RecentBytes = 0;
        // Any other value makes the window a range from RecentBytes to RecentMax. With 1 to 12 GiB
        // against a limit of 10 GiB the percentage is null, and the class stays "normal" because
        // the upper bound alone raises no warning.
        qint64 RecentMax = -1;  // -1: known, RecentBytes
        qint64 MonthLteBytes = 0;
        std::optional<TEveningState> Evening = std::nullopt;
        const char* Class = "";
        // A whole number, cut and held to 100: one byte under 8 GiB of 10 GiB gives 79 and no
        // warning, exactly 8 GiB gives 80 and a warning, and 12 GiB gives 100 and not 120.
        QJsonValue Percentage = 0;
        QJsonValue InEvening = QJsonValue::Null;
        QJsonValue LimitedNow = QJsonValue::Null;
        int Mode = ModeHighSpeed;
    };
    // Limits of 10 GiB over the window and 1 GiB of LTE, warnings at 80 %.
    const TCase cases[] = {
        {.Name = "quiet",
         .Evening = quiet,
         .Class = "normal",
         .InEvening = false,
         .LimitedNow = false},
        {.Name = "window below its warning",
         .RecentBytes = 8 * GiB - 1,
         .Class = "normal",
         .Percentage = 79},
        {.Name = "window at its warning",
         .RecentBytes = 8 * GiB,
         .Class = "warning",
         .Percentage = 80},
        {.Name = "window known only as bounds",
         .RecentBytes = GiB,
         .RecentMax = 12 * GiB,
         .Class = "normal",
         .Percentage = QJsonValue::Null},
        {.Name = "LTE at its warning", .MonthLteBytes = GiB * 8 / 10 + 1, .Class = "warning"},
        {.Name = "window past its limit",
         .Net = NetWimax,
         .RecentBytes = 12 * GiB,
         .Class = "warning",
         .Percentage = 100},
        {.Name = "limited evening ahead",
         .Evening = ahead,
         .Class = "warning",
         .InEvening = false,
         .LimitedNow = false},
        {.Name = "limited evening over",
         .Evening = over,
         .Class = "normal",
         .InEvening = false,
         .LimitedNow = false},
        {.Name = "next evening limited",
         .Evening = nextLimited,
         .Class = "warning",
         .InEvening = true,
         .LimitedNow = false},
        {.Name = "evening unknown",
         .Evening = unknown,
         .Class = "unknown",
         .InEvening = false,
         .LimitedNow = false},
        {.Name = "limited evening on",
         .Evening = on,
         .Class = "limited",
         .InEvening = true,
         .LimitedNow = true},
        // No-limit mode is never slowed: tonight stays limited, the line is not now.
        {.Name = "limited evening on in no-limit mode",
         .Evening = on,
         .Class = "warning",
         .InEvening = true,
         .LimitedNow = false,
         .Mode = ModeNoLimit},
        {.Name = "evening unknown in no-limit mode",
         .Evening = unknown,
         .Class = "normal",
         .InEvening = false,
         .LimitedNow = false,
         .Mode = ModeNoLimit},
        {.Name = "not connected in a limited evening",
         .Net = NetNotConnected,
         .Evening = on,
         .Class = "disconnected",
         .InEvening = true,
         .LimitedNow = true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TStatusSnapshot s;
        s.Reading.Status = {true, c.Net, 2, 50, 0};
        s.Reading.Mode = c.Mode;
        // 80% of the 1 GiB for LTE is 858993459.2 bytes. The LTE case takes the cut quotient plus
        // one, 858993460, the first whole byte that reaches the warning.
        s.Quota = Limits(10240, 1024);
        // The window and the month's LTE are pairs of lower and upper bound. Equal bounds mean an
        // exactly known amount, which is what the LTE pair always holds here.
        s.Usage = TStatusUsage{{},
                               {{c.RecentBytes, c.RecentMax < 0 ? c.RecentBytes : c.RecentMax},
                                {c.MonthLteBytes, c.MonthLteBytes},
                                {}},
                               c.Evening,
                               {}};
        EXPECT_EQ(StatusClass(s).toStdString(), c.Class);
        const QJsonObject json = StatusJson(s);
        EXPECT_EQ(json["percentage"], c.Percentage);
        EXPECT_EQ(json["in_evening"], c.InEvening);
        EXPECT_EQ(json["limited_now"], c.LimitedNow);
    }
}

// An evening the history cannot tell: null beside both bounds, and the reason.
TEST_F(StatusTextTest, AnEveningTheHistoryCannotTellIsNullBesideItsBounds) {
    // The same limits go into the snapshot and into UsageNowOf: the usage is worked out with them
    // and then printed against them. The LTE limit of 0 keeps the LTE part out of the line
    // expected below.
    const TQuotaSettings quota = Limits(10240, 0);
    TStatusSnapshot s = Full();
    s.Quota = quota;
    // 12 GiB moved at some time between 09:00 on the 13th and now, and nothing tells on which
    // days. The days before today may thus hold 0 to 12 GiB, with the 10 GiB limit in between, so
    // tonight can be neither limited nor unlimited. Today and the window get the same two bounds.
    s.Usage =
        UsageNowOf(TDailyTotals(), quota, Evening(),
                   {QDateTime(Today.addDays(-3), QTime(9, 0)), {}, {12 * GiB, 0, 0, 0, 0, 0}});
    const QJsonObject json = StatusJson(s);
    EXPECT_TRUE(json["tonight_limited"].isNull());
    EXPECT_EQ(json["tonight_unknown_reason"].toString(), QStringLiteral("記録のない日あり"));
    EXPECT_TRUE(json["tonight_bytes"].isNull());
    EXPECT_EQ(json["tonight_bytes_min"].toInteger(), 0);
    EXPECT_EQ(json["tonight_bytes_max"].toInteger(), 12 * GiB);
    EXPECT_TRUE(json["next_limited"].isNull());
    EXPECT_TRUE(json["next_left_bytes"].isNull());
    EXPECT_TRUE(json["recent_bytes"].isNull());
    EXPECT_EQ(json["recent_bytes_max"].toInteger(), 12 * GiB);
    // Both evenings are unknown for the same reason, so the line names them together and gives the
    // reason once.
    EXPECT_TRUE(StatusLine(s).endsWith(
        QStringLiteral("今日 0 MB～12.0 GB 3日間 0 MB～12.0 GB/10 GB 今夜・明日の夜 不明 "
                       "(記録のない日あり)")))
        << StatusLine(s).toStdString();
    EXPECT_EQ(StatusClass(s), QStringLiteral("unknown"));

    // Read first this morning: the days before are unknown, with no upper bound.
    TDailyTotals fresh;
    // Without this call empty totals count as days with nothing used, as in NoEvening(), and the
    // window would be a known 0. Counting from this morning makes the earlier days unknown
    // instead.
    fresh.CountFrom(QDateTime(Today, QTime(9, 0)));
    s.Usage = UsageNowOf(fresh, quota, Evening(), {QDateTime(Today, QTime(9, 0)), {}, {}});
    const QJsonObject first = StatusJson(s);
    EXPECT_TRUE(first["tonight_limited"].isNull());
    EXPECT_EQ(first["tonight_unknown_reason"].toString(), QStringLiteral("記録のない日あり"));
    EXPECT_TRUE(first["recent_bytes"].isNull());
    EXPECT_EQ(first["recent_bytes_min"].toInteger(), 0);
    // Null here means that no upper bound exists, unlike the 12 GiB above, where the router's own
    // count capped what the days could hold. The lower bound is still 0.
    EXPECT_TRUE(first["recent_bytes_max"].isNull());
    EXPECT_TRUE(first["percentage"].isNull());
    EXPECT_EQ(StatusClass(s), QStringLiteral("unknown"));
}

// In no-limit mode during a limited evening: not slowed now, tonight still limited, and the words
// say both.
TEST_F(StatusTextTest, NoLimitModeIsNotLimitedNowThoughTonightIs) {
    const struct {
        int Mode;
        bool LimitedNow;
        const char* Class;
        // Runs on into the next part of the line on purpose: in high speed mode this shows that no
        // remark stands between the limit and the words after it.
        const char16_t* Tonight;
    } cases[] = {
        {ModeHighSpeed, true, "limited", u"今夜 制限あり 今日あと"},
        {ModeNoLimit, false, "warning", u"今夜 制限あり (ノーリミット中) 今日あと"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        TStatusSnapshot s = Full();
        s.Reading.Mode = c.Mode;
        const QJsonObject json = StatusJson(s);
        EXPECT_EQ(json["limited_now"], c.LimitedNow);
        EXPECT_EQ(json["tonight_limited"], true);
        EXPECT_EQ(json["in_evening"], true);
        EXPECT_EQ(json["class"].toString().toStdString(), c.Class);
        EXPECT_TRUE(StatusLine(s).contains(QString::fromUtf16(c.Tonight)))
            << StatusLine(s).toStdString();
    }
}

// No reading is a state: the reason as the text, in "error" and atop the tooltip, with what the
// history still knows; "error" is null while the router answers.
TEST_F(StatusTextTest, NoReadingIsTheDisconnectedStateWithItsReason) {
    const QString reason = u"127.0.0.1:8 の応答がありません (タイムアウト)"_qs;
    TStatusSnapshot s = Full();
    EXPECT_TRUE(StatusJson(s)["error"].isNull());
    // Clears the status, the mode, the charging state and the time of the read at once, so
    // "signal" and "read_at" become null. Usage is a separate member and keeps the values worked
    // out in Full().
    s.Reading = {};
    s.Reading.Failure = reason;
    const QJsonObject json = StatusJson(s);
    EXPECT_EQ(json["class"].toString(), "disconnected");
    EXPECT_EQ(json["text"].toString(), reason);
    EXPECT_EQ(StatusLine(s), reason);
    EXPECT_EQ(json["error"].toString(), reason);
    EXPECT_EQ(json["tooltip"].toString(), reason + u"\n今日 1.3 GB"_qs);
    // Adds the parts as Full() does, each division cut on its own: 1395864370. Writing it as GiB *
    // 13 / 10 would give 1395864371 and fail.
    EXPECT_EQ(json["today_bytes"].toInteger(), GiB + GiB / 10 + GiB / 5);
    EXPECT_TRUE(json["read_at"].isNull());
    EXPECT_TRUE(json["signal"].isNull());
    EXPECT_EQ(json["tonight_limited"], true);
    // The instance's answer is the same object.
    EXPECT_EQ(QJsonDocument::fromJson(StatusAnswerText(s)).object(), json);
}

// The line and the tooltip in English: the parts in their order, joined as English lists them.
TEST_F(StatusTextTest, InEnglishTheLineAndTheTooltipListTheirParts) {
    // Declared before any text is made, since the expected strings below are English while the
    // other tests expect Japanese.
    const TEnglishWords english;
    TStatusSnapshot full = Full();
    full.Reading.Mode = ModeUnknown;  // the mode's name is the router table's word
    TStatusSnapshot failed = Full();
    // Unlike the test above, no Failure is set, so the text falls back to the general sentence
    // that the router cannot be reached.
    failed.Reading = {};
    TStatusSnapshot open = Full();
    // Works with the limits of Full(), so the LTE part is present as "0 MB/7 GB": the unplaced 12
    // GiB are not LTE, and the month's LTE is a known 0 even though the evenings are unknown.
    open.Usage =
        UsageNowOf(TDailyTotals(), open.Quota, Evening(),
                   {QDateTime(Today.addDays(-3), QTime(9, 0)), {}, {12 * GiB, 0, 0, 0, 0, 0}});
    open.Reading.Mode = ModeUnknown;
    open.Reading.Charging = false;
    struct TCase {
        const char* Name;
        TStatusSnapshot Snapshot;
        const char* Tooltip;
        // nullptr skips the check of the line. Where it is given, it shows that English joins the
        // tooltip's two rows with a comma, where Japanese uses a space, and that without a reading
        // the usage stays out of the line.
        const char* Line;
    };
    const TCase cases[] = {
        {"full", full,
         "WiMAX2+, signal 4/4, battery 80% (charging)\ntoday 1.3 GB, 3 days 8.3/10 GB, LTE this "
         "month 3.2/7 GB, slowed tonight, 1.7 GB more today slows tomorrow night",
         "WiMAX2+, signal 4/4, battery 80% (charging), today 1.3 GB, 3 days 8.3/10 GB, LTE this "
         "month 3.2/7 GB, slowed tonight, 1.7 GB more today slows tomorrow night"},
        {"unknown evenings", open,
         "WiMAX2+, signal 4/4, battery 80%\ntoday 0 MB–12.0 GB, 3 days 0 MB–12.0 GB/10 GB, LTE "
         "this "
         "month 0 MB/7 GB, slowdown tonight and tomorrow night unknown (days without records)",
         nullptr},
        {"no reading", failed, "Cannot connect to the router\ntoday 1.3 GB",
         "Cannot connect to the router"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QJsonObject json = StatusJson(c.Snapshot);
        EXPECT_EQ(json["tooltip"].toString().toStdString(), c.Tooltip);
        if (c.Line != nullptr) {
            EXPECT_EQ(json["text"].toString().toStdString(), c.Line);
        }
    }
    // In no-limit mode a limited tonight says that the router is not slowed.
    full.Reading.Mode = ModeNoLimit;
    // The table holds copies of the snapshots, so changing full after the loop is harmless. Only a
    // part of the line is looked for, because in this mode the line also carries the mode's name,
    // which the cases above avoid.
    EXPECT_TRUE(StatusLine(full).contains(u"slowed tonight (but not in No Limit), 1.7 GB more"_qs))
        << StatusLine(full).toStdString();
}
