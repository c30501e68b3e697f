// What "roamlet --status" prints for a snapshot: the line and the JSON, unknowns as null.
#include "app/StatusSnapshot.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

constexpr qint64 GB = 1024 * BytesPerMB;
const QDate Today(2026, 12, 16);
const QDateTime Evening(Today, QTime(21, 30));

const QStringList Keys = {"battery_charging",
                          "battery_percent",
                          "evening_guard",
                          "lte_guard",
                          "mode",
                          "month_lte_bytes",
                          "month_lte_limit_bytes",
                          "network",
                          "network_name",
                          "next_left_bytes",
                          "next_limited",
                          "read_at",
                          "recent_bytes",
                          "recent_days",
                          "recent_limit_bytes",
                          "signal",
                          "signal_bars",
                          "source",
                          "text",
                          "today_bytes",
                          "tonight_from",
                          "tonight_limited",
                          "tonight_to"};

THistoryDay W2Day(const QDate& ADay, qint64 ABytes) {
    return THistoryDay{ADay, {ABytes, 0, 0, 0, 0, 0}};
}

TQuotaSettings Limits(qint64 ARecentMB, qint64 AMonthLteMB, bool AEvening = true) {
    TQuotaSettings q;
    q.RecentMB = ARecentMB;
    q.MonthLteMB = AMonthLteMB;
    if (!AEvening) {
        q.EveningFrom = q.EveningTo = QTime();
    }
    return q;
}

// Four days of history (11 GB before today: tonight is limited), and 0.2 GB of LTE that moved
// since the last booked read.
TStatusSnapshot Full() {
    TStatusSnapshot s;
    s.Source = "router";
    s.Reading = {{true, NetWimax2, 3, 80, 0},
                 ModeHighSpeed,
                 true,
                 QDateTime(Today, QTime(21, 30), QTimeZone(9 * 3600))};
    s.Quota = Limits(10240, 7168);
    const QList<THistoryDay> days = {W2Day(Today.addDays(-3), 4 * GB),
                                     W2Day(Today.addDays(-2), 4 * GB),
                                     W2Day(Today.addDays(-1), 3 * GB), W2Day(Today, 1 * GB)};
    const TTrafficCounters unbooked{0, 0, GB / 5, 0, 0, 0};
    s.Usage = StatusUsageOf({8 * GB, 3 * GB}, days, s.Quota, Evening, unbooked);
    s.Guards = {TGuardState::Acted, TGuardState::Waiting};
    return s;
}

TStatusSnapshot NoHistory() {
    TStatusSnapshot s;
    s.Source = "instance";
    s.Reading.Status = {true, NetWimax, 4, 55, 10000};
    s.Reading.ReadAt = QDateTime(Today, QTime(8, 5), Qt::UTC);
    return s;
}

TStatusSnapshot NoEvening() {
    TStatusSnapshot s;
    s.Source = "router";
    s.Reading.Status = {true, NetNotConnected, -1, 40, 0};
    s.Reading.Mode = ModeNoLimit;
    s.Reading.Charging = false;
    s.Quota = Limits(10240, 0, false);
    s.Usage = StatusUsageOf({}, {}, s.Quota, Evening);
    return s;
}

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
    const QString tonightFrom = IsoLocalText(QDateTime(Today, QTime(18, 0)));
    const QString tonightTo = IsoLocalText(QDateTime(Today.addDays(1), QTime(2, 0)));
    QJsonObject full = Json(R"j({"source": "router", "read_at": "2026-12-16T21:30:00+09:00",
        "network": "wimax2+", "network_name": "WiMAX2+", "signal": 3, "signal_bars": 4,
        "battery_percent": 80, "battery_charging": true, "mode": "HS",
        "today_bytes": 1288490188, "recent_days": 3, "recent_bytes": 8804682956,
        "recent_limit_bytes": 10737418240, "month_lte_bytes": 3435973836,
        "month_lte_limit_bytes": 7516192768, "tonight_limited": true,
        "next_limited": false, "next_left_bytes": 1932735284, "lte_guard": "acted",
        "evening_guard": "waiting"})j");
    full["tonight_from"] = tonightFrom;
    full["tonight_to"] = tonightTo;
    const Case cases[] = {
        {"full", Full(),
         "WiMAX2+ 電波 3/4 電池 80% 充電中 ハイスピード 今日 1.2 GB 3日間 8.2/10 GB 今月LTE "
         "3.2/7 GB 今夜 制限あり 明日の夜まで あと 1.8 GB LTE 自動切替済み",
         full},
        {"no history", NoHistory(), "WiMAX(10MHz) 電波 4/5 電池 55%",
         Json(R"j({"source": "instance", "read_at": "2026-12-16T08:05:00Z",
            "network": "wimax", "network_name": "WiMAX(10MHz)", "signal": 4, "signal_bars": 5,
            "battery_percent": 55, "battery_charging": null, "mode": null,
            "today_bytes": null, "recent_days": 3, "recent_bytes": null,
            "recent_limit_bytes": null, "month_lte_bytes": null, "month_lte_limit_bytes": null,
            "tonight_limited": null, "tonight_from": null, "tonight_to": null,
            "next_limited": null, "next_left_bytes": null, "lte_guard": "off",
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
            "lte_guard": "off", "evening_guard": "off"})j")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StatusLine(c.Snapshot).toStdString(), c.Line.toStdString());
        QJsonObject json = StatusJson(c.Snapshot);
        EXPECT_EQ(json.keys(), Keys);
        EXPECT_EQ(json.take("text").toString(), c.Line);
        EXPECT_EQ(QJsonDocument(json).toJson().toStdString(),
                  QJsonDocument(c.Json).toJson().toStdString());
        EXPECT_FALSE(StatusFailure(c.Snapshot).has_value());
    }
}

TEST(StatusSnapshotTest, ARouterThatDidNotAnswerIsNoReading) {
    TStatusSnapshot s = NoHistory();
    s.Reading.Status = TStdStatus{};
    EXPECT_EQ(StatusFailure(s), QStringLiteral("ルータに接続できません"));
}

TEST(StatusSnapshotTest, TheUsageCountsTheUnbookedBytesToTodayAndItsEvenings) {
    const TQuotaSettings quota = Limits(10240, 0);
    const QList<THistoryDay> days = {W2Day(Today.addDays(-3), 3 * GB),
                                     W2Day(Today.addDays(-1), 3 * GB), W2Day(Today, 2 * GB)};
    const TTrafficCounters unbooked{GB, 0, 0, 0, 0, 0};
    struct Case {
        QDateTime Now;
        QDate Tonight;
        qint64 TonightBytes;
        qint64 NextBytes;
    };
    // At 01:00 tonight's evening is yesterday's, still running; at 21:30 it is today's.
    for (const Case& c : {Case{QDateTime(Today, QTime(1, 0)), Today.addDays(-1), 3 * GB, 6 * GB},
                          Case{Evening, Today, 6 * GB, 6 * GB}}) {
        SCOPED_TRACE(c.Now.toString().toStdString());
        const TStatusUsage u = StatusUsageOf({5 * GB, 0}, days, quota, c.Now, unbooked);
        EXPECT_EQ(u.TodayBytes, 3 * GB);
        EXPECT_EQ(u.Totals.RecentBytes, 6 * GB);
        ASSERT_TRUE(u.Evening.has_value());
        EXPECT_EQ(u.Evening->Tonight, c.Tonight);
        EXPECT_EQ(u.Evening->TonightBytes, c.TonightBytes);
        EXPECT_EQ(u.Evening->NextBytes, c.NextBytes);
    }
}
