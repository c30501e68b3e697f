// What "roamlet --status" prints for a snapshot: the line and the JSON, unknowns as null.
#include "app/StatusSnapshot.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

// Binary units, so that settings in MB and counters in bytes meet exactly: a limit of 10240 MB is
// 10 * GB = 10737418240 bytes.
constexpr qint64 GB = 1024 * BytesPerMB;
const QDate Today(2026, 12, 16);
// Fixed instead of read from the clock, and inside the 18:00 to 02:00 evening that the expected
// JSON shows, so at this moment tonight's evening has begun.
const QDateTime Evening(Today, QTime(21, 30));

// Kept in alphabetical order because QJsonObject::keys() returns its keys sorted and the test
// compares the two lists whole. A key that is added, dropped or renamed fails there until this
// list follows, and a new one must go in at its sorted place.
const QStringList Keys = {"battery_charging",
                          "battery_percent",
                          "evening_guard",
                          "lte_guard",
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
                          "tonight_unknown_reason"};

// A day whose traffic sits in the first counter alone, which counts toward the three-day total.
// The third counter is LTE, and the fifth holds no-limit traffic, which stays out of the totals.
THistoryDay W2Day(const QDate& ADay, qint64 ABytes) {
    return THistoryDay{ADay, {ABytes, 0, 0, 0, 0, 0}};
}

TQuotaSettings Limits(qint64 ARecentMB, qint64 AMonthLteMB, bool AEvening = true) {
    TQuotaSettings q;
    q.RecentMB = ARecentMB;
    q.MonthLteMB = AMonthLteMB;
    if (!AEvening) {
        // Two null times mean that there is no evening at all; the snapshot then has null for the
        // tonight and next keys, and the line has no evening words.
        q.EveningFrom = q.EveningTo = QTime();
    }
    return q;
}

// Four days of history (11 GB before today: tonight is limited), 3 GB of LTE on the first, and
// 0.2 GB of LTE that moved since the last booked read, an hour ago.
TStatusSnapshot Full() {
    TStatusSnapshot s;
    s.Source = "router";
    // The read time carries its own +09:00 offset, so "read_at" comes out the same whatever time
    // zone the test machine uses.
    s.Reading = {{true, NetWimax2, 3, 80, 0},
                 ModeHighSpeed,
                 true,
                 QDateTime(Today, QTime(21, 30), QTimeZone(9 * 3600))};
    // The limits must be in place before StatusUsageOf below, which works from s.Quota: 10 GB over
    // three days, 7 GB of LTE in the month, 20 GB in the month overall.
    s.Quota = Limits(10240, 7168);
    s.Quota.MonthMB = 20480;
    // With the unbooked 0.2 GB the month comes to 3 + 4 + 4 + 3 + 1 + 0.2 = 15.2 GB, without the 9
    // GB of no-limit traffic on the first. The three days up to today give 4 + 3 + 1.2 = 8.2 GB,
    // which leaves 1.8 of 10 GB before tomorrow's evening is limited.
    const QList<THistoryDay> days = {{QDate(2026, 12, 1), {0, 0, 3 * GB, 0, 9 * GB, 0}},
                                     W2Day(Today.addDays(-3), 4 * GB),
                                     W2Day(Today.addDays(-2), 4 * GB),
                                     W2Day(Today.addDays(-1), 3 * GB),
                                     W2Day(Today, 1 * GB)};
    // The last booking was at 20:30 on the same day, so the bytes since can belong to no other day
    // and every min equals its max. GB / 5 truncates to 214748364, which is why the expected byte
    // counts are not round.
    const THistorySpan unbooked{Evening.addSecs(-3600), {}, {0, 0, GB / 5, 0, 0, 0}};
    s.Usage = StatusUsageOf(TDailyTotals(days), s.Quota, Evening, unbooked);
    s.Guards = {TGuardState::Acted, TGuardState::Waiting};
    return s;
}

// Usage, quota, guards, mode and charging keep their defaults. Byte counts that were never worked
// out must read null, not 0, and the line ends after the battery.
TStatusSnapshot NoHistory() {
    TStatusSnapshot s;
    s.Source = "instance";
    s.Reading.Status = {true, NetWimax, 4, 55, 10000};
    s.Reading.ReadAt = QDateTime(Today, QTime(8, 5), Qt::UTC);
    return s;
}

// The counterpart of NoHistory(): usage is worked out here, from an empty history, so the byte
// counts are a real 0 and appear in the line as "0 MB".
TStatusSnapshot NoEvening() {
    TStatusSnapshot s;
    s.Source = "router";
    // The signal of -1 comes out as null for both "signal" and "signal_bars", and the line drops
    // the signal words.
    s.Reading.Status = {true, NetNotConnected, -1, 40, 0};
    s.Reading.Mode = ModeNoLimit;
    s.Reading.Charging = false;
    // A month LTE limit of 0 means no limit: its key is null and the line leaves the month's LTE
    // out, though the bytes used are still reported.
    s.Quota = Limits(10240, 0, false);
    s.Usage = StatusUsageOf(TDailyTotals(), s.Quota, Evening);
    return s;
}

// Text that does not parse gives an empty object, so a slip in an expected literal shows up as a
// failed comparison with nothing on the expected side.
QJsonObject Json(const char* AText) {
    return QJsonDocument::fromJson(AText).object();
}

}  // namespace

TEST(StatusSnapshotTest, TheLineAndTheJsonSayTheSameWithEveryKeyAlwaysThere) {
    struct Case {
        const char* Name;
        TStatusSnapshot Snapshot;
        QString Line;
        QJsonObject Json;  // all but "text"
    };
    // The evening's bounds are written in local time, whose offset depends on the machine, so they
    // are made with IsoLocalText instead of being spelled out in the literal below.
    const QString tonightFrom = IsoLocalText(QDateTime(Today, QTime(18, 0)));
    // The evening runs past midnight: the one that starts on 12/16 at 18:00 ends on 12/17 at
    // 02:00.
    const QString tonightTo = IsoLocalText(QDateTime(Today.addDays(1), QTime(2, 0)));
    QJsonObject full = Json(R"j({"source": "router", "read_at": "2026-12-16T21:30:00+09:00",
        "network": "wimax2+", "network_name": "WiMAX2+", "signal": 3, "signal_bars": 4,
        "battery_percent": 80, "battery_charging": true, "mode": "HS",
        "today_bytes": 1288490188, "today_bytes_min": 1288490188,
        "today_bytes_max": 1288490188, "recent_days": 3, "recent_bytes": 8804682956,
        "recent_bytes_min": 8804682956, "recent_bytes_max": 8804682956,
        "recent_limit_bytes": 10737418240, "month_lte_bytes": 3435973836,
        "month_lte_bytes_min": 3435973836, "month_lte_bytes_max": 3435973836,
        "month_lte_limit_bytes": 7516192768, "month_bytes": 16320875724,
        "month_bytes_min": 16320875724, "month_bytes_max": 16320875724,
        "month_limit_bytes": 21474836480, "tonight_limited": true,
        "tonight_unknown_reason": null, "tonight_bytes": 11811160064,
        "tonight_bytes_min": 11811160064, "tonight_bytes_max": 11811160064,
        "next_limited": false, "next_unknown_reason": null, "next_left_bytes": 1932735284,
        "next_bytes": 8804682956, "next_bytes_min": 8804682956,
        "next_bytes_max": 8804682956, "lte_guard": "acted", "evening_guard": "waiting"})j");
    full["tonight_from"] = tonightFrom;
    full["tonight_to"] = tonightTo;
    const Case cases[] = {
        {"full", Full(),
         "WiMAX2+ 電波 3/4 電池 80% 充電中 ハイスピード 今日 1.2 GB 3日間 8.2/10 GB 今月LTE "
         "3.2/7 GB 今月 15.2/20 GB 今夜 制限あり 今日あと 1.8 GB で明日の夜 制限 LTE 自動切替済み",
         full},
        {"no history", NoHistory(), "WiMAX(10MHz) 電波 4/5 電池 55%",
         Json(R"j({"source": "instance", "read_at": "2026-12-16T08:05:00Z",
            "network": "wimax", "network_name": "WiMAX(10MHz)", "signal": 4, "signal_bars": 5,
            "battery_percent": 55, "battery_charging": null, "mode": null,
            "today_bytes": null, "recent_days": 3, "recent_bytes": null,
            "recent_limit_bytes": null, "month_lte_bytes": null, "month_lte_limit_bytes": null,
            "tonight_limited": null, "tonight_from": null, "tonight_to": null,
            "next_limited": null, "next_left_bytes": null, "today_bytes_min": null, "today_bytes_max": null,
            "recent_bytes_min": null, "recent_bytes_max": null, "month_lte_bytes_min": null,
            "month_lte_bytes_max": null, "month_bytes": null, "month_bytes_min": null,
            "month_bytes_max": null, "month_limit_bytes": null,
            "tonight_unknown_reason": null, "tonight_bytes": null, "tonight_bytes_min": null,
            "tonight_bytes_max": null, "next_unknown_reason": null, "next_bytes": null,
            "next_bytes_min": null, "next_bytes_max": null, "lte_guard": "off",
            "evening_guard": "off"})j")},
        {"no evening, not connected", NoEvening(),
         "未接続 電池 40% ノーリミット 今日 0 MB 3日間 0 MB/10 GB",
         Json(R"j({"source": "router", "read_at": null,
            "network": "none", "network_name": "未接続", "signal": null, "signal_bars": null,
            "battery_percent": 40, "battery_charging": false, "mode": "NL",
            "today_bytes": 0, "recent_days": 3, "recent_bytes": 0,
            "recent_limit_bytes": 10737418240, "month_lte_bytes": 0,
            "month_lte_limit_bytes": null, "tonight_limited": null, "tonight_from": null,
            "tonight_to": null, "next_limited": null, "next_left_bytes": null,
            "today_bytes_min": 0, "today_bytes_max": 0, "recent_bytes_min": 0,
            "recent_bytes_max": 0, "month_lte_bytes_min": 0, "month_lte_bytes_max": 0,
            "month_bytes": 0, "month_bytes_min": 0, "month_bytes_max": 0,
            "month_limit_bytes": null, "tonight_unknown_reason": null, "tonight_bytes": null,
            "tonight_bytes_min": null, "tonight_bytes_max": null, "next_unknown_reason": null,
            "next_bytes": null, "next_bytes_min": null, "next_bytes_max": null,
            "lte_guard": "off", "evening_guard": "off"})j")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StatusLine(c.Snapshot).toStdString(), c.Line.toStdString());
        QJsonObject json = StatusJson(c.Snapshot);
        // Must come before take() below, which removes "text" and would leave the list one key
        // short.
        EXPECT_EQ(json.keys(), Keys);
        EXPECT_EQ(json.take("text").toString(), c.Line);
        // Compared as text so that a failure prints both documents and the differing key can be
        // found; the sorted keys make equal objects give equal text.
        EXPECT_EQ(QJsonDocument(json).toJson().toStdString(),
                  QJsonDocument(c.Json).toJson().toStdString());
        // Holds for the unconnected snapshot too: a router that answers but has no network is
        // still a reading.
        EXPECT_FALSE(StatusFailure(c.Snapshot).has_value());
    }
}

TEST(StatusSnapshotTest, ARouterThatDidNotAnswerIsNoReading) {
    TStatusSnapshot s = NoHistory();
    // A default status stands for no answer. Source and read time stay filled in from NoHistory(),
    // so the failure must come from the status alone.
    s.Reading.Status = TStdStatus{};
    EXPECT_EQ(StatusFailure(s), QStringLiteral("ルータに接続できません"));
}

TEST(StatusSnapshotTest, TheUnbookedBytesCountAsTheNextBookingWould) {
    const TQuotaSettings quota = Limits(10240, 0);
    // 3 GB on 12/13 and 12/15, 2 GB today; no-limit mode's 5 GB never counts.
    const QList<THistoryDay> days = {W2Day(Today.addDays(-3), 3 * GB),
                                     W2Day(Today.addDays(-1), 3 * GB),
                                     {Today, {2 * GB, 0, 0, 0, 5 * GB, 0}}};
    // Of these unbooked 5 GB just the first counter's 1 GB counts, so a range below is at most 1
    // GB wide; a wider one would mean that no-limit traffic had slipped in.
    const TTrafficCounters gb{GB, 0, 0, 0, 4 * GB, 0};
    struct Case {
        const char* Name;
        QDateTime Now;
        QDateTime LastBooked;
        QDate Tonight;
        qint64 TodayMin, TodayMax;
        qint64 TonightMin, TonightMax;
        // The evening itself is judged by the three days before it: tonight on 12/16 sums 12/13 to
        // 12/15, which is 3 + 0 + 3 = 6 GB, and the next evening sums 12/14 to 12/16.
        std::optional<bool> TonightLimited;
        qint64 NextMin, NextMax;
        const char* Evening;  // the line's evening words
    };
    // In the last row the 1 GB may have moved on any day since 12/13. Tonight's sum is then 6 to 7
    // GB, and the next one 3 + 2 = 5 GB to 6 GB. The hint takes the upper bound, 10 - 6 = 4.0 GB
    // left, so it never promises too much.
    const Case cases[] = {
        // At 01:00 tonight's evening is yesterday's, still running; at 21:30 it is today's.
        {"small hours, booked today", QDateTime(Today, QTime(1, 0)), QDateTime(Today, QTime(0, 30)),
         Today.addDays(-1), 3 * GB, 3 * GB, 3 * GB, 3 * GB, false, 6 * GB, 6 * GB,
         "今日の夜 制限なし"},
        {"evening, booked today", Evening, QDateTime(Today, QTime(9, 0)), Today, 3 * GB, 3 * GB,
         6 * GB, 6 * GB, false, 6 * GB, 6 * GB, "今日あと 4.0 GB で明日の夜 制限"},
        // Booked last yesterday evening: the bytes since may have moved on either day.
        {"booked before midnight", QDateTime(Today, QTime(1, 0)),
         QDateTime(Today.addDays(-1), QTime(23, 0)), Today.addDays(-1), 2 * GB, 3 * GB, 3 * GB,
         3 * GB, false, 6 * GB, 7 * GB, "今日の夜 制限なし"},
        // Booked last three days ago: today's own evening cannot be told.
        {"booked days ago", Evening, QDateTime(Today.addDays(-3), QTime(9, 0)), Today, 2 * GB,
         3 * GB, 6 * GB, 7 * GB, false, 5 * GB, 6 * GB, "今日あと 4.0 GB で明日の夜 制限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStatusUsage u =
            StatusUsageOf(TDailyTotals(days), quota, c.Now, {c.LastBooked, {}, gb});
        EXPECT_EQ(u.TodayBytes.Min, c.TodayMin);
        EXPECT_EQ(u.TodayBytes.Max, c.TodayMax);
        // An assertion that stops the test, because the lines below dereference Evening.
        ASSERT_TRUE(u.Evening.has_value());
        EXPECT_EQ(u.Evening->Tonight, c.Tonight);
        EXPECT_EQ(u.Evening->TonightBytes.Min, c.TonightMin);
        EXPECT_EQ(u.Evening->TonightBytes.Max, c.TonightMax);
        // Both bounds lie under the 10 GB limit in these rows, so the answer is a firm false even
        // where the bytes are a range.
        EXPECT_EQ(u.Evening->TonightLimited, c.TonightLimited);
        EXPECT_EQ(u.Evening->NextBytes.Min, c.NextMin);
        EXPECT_EQ(u.Evening->NextBytes.Max, c.NextMax);
        EXPECT_EQ(EveningHintText(*u.Evening), QString::fromUtf8(c.Evening));
    }

    // An evening the history cannot tell: null beside both bounds, and the reason.
    TStatusSnapshot s = Full();
    // Replaced together with Usage so that the limits shown are those the usage was worked out
    // with; this quota has no month limits, hence no month words in the line.
    s.Quota = quota;
    // With no booked days and 12 GB moved since 12/13, any of the days may hold all of it or none.
    // Each sum is 0 to 12 GB, the 10 GB limit falls in between, and neither evening can be
    // decided.
    s.Usage =
        StatusUsageOf(TDailyTotals(), quota, Evening,
                      {QDateTime(Today.addDays(-3), QTime(9, 0)), {}, {12 * GB, 0, 0, 0, 0, 0}});
    const QJsonObject json = StatusJson(s);
    // isNull() is false for a key that is absent, so this also proves that the key is there.
    EXPECT_TRUE(json["tonight_limited"].isNull());
    EXPECT_EQ(json["tonight_unknown_reason"].toString(), QStringLiteral("記録のない日あり"));
    // The plain value is given just when both bounds agree; here they are 0 and 12 GB.
    EXPECT_TRUE(json["tonight_bytes"].isNull());
    EXPECT_EQ(json["tonight_bytes_min"].toInteger(), 0);
    EXPECT_EQ(json["tonight_bytes_max"].toInteger(), 12 * GB);
    EXPECT_TRUE(json["next_limited"].isNull());
    EXPECT_TRUE(json["next_left_bytes"].isNull());
    EXPECT_TRUE(json["recent_bytes"].isNull());
    EXPECT_EQ(json["recent_bytes_max"].toInteger(), 12 * GB);
    // Only the end is compared, since the start comes from the reading in Full(). Nothing may
    // follow the reason, even though the LTE guard is still set to acted.
    EXPECT_TRUE(StatusLine(s).endsWith(
        QStringLiteral("今日 0 MB～12.0 GB 3日間 0 MB～12.0 GB/10 GB 今夜・明日の夜 不明 "
                       "(記録のない日あり)")))
        << StatusLine(s).toStdString();
}
