/*
 * Words one status snapshot in several shapes: a single line, a tooltip with a line per topic, a
 * style class and a JSON object. The line and the tooltip draw on the same topics, and the JSON
 * embeds both together with the class, so scripts and bars read the same words. Missing values
 * travel as empty optionals or null pointers until they are written, where they become JSON null
 * or drop out of the words. No state is kept between calls.
 */
#include "status/StatusText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>

#include "history/EveningRules.h"
#include "history/QuotaAlerts.h"
#include "tray/PollRules.h"
#include "tray/TrayTexts.h"

namespace {

// The words' context: the unit's name.
struct TStatusWords {
    Q_DECLARE_TR_FUNCTIONS(StatusText)
};

// "今日 1.2 GB": today's total, as the line begins its usage.
QString TodayText(const TStatusUsage& AUsage) {
    //: today's total: "今日 1.2 GB"
    return TStatusWords::tr("今日 %1").arg(BoundsText(AUsage.TodayBytes));
}

// StatusJson spells the same key as a literal, so the two must stay in step for a reader that
// looks for the reason in one place.
const QString ErrorKey = QStringLiteral("error");

// The bars the tray draws the signal against, with the level it draws (a router that reports
// more than the bars lights them all); none without a level.
std::optional<TSignalScale> SignalBars(const TStdStatus& AStatus) {
    std::optional<TSignalScale> scale = SignalScaleOf(AStatus);
    if (!scale || scale->Level < 0) {
        return std::nullopt;
    }
    // With 5 bars, a reported level of 6 becomes 5.
    scale->Level = std::min(scale->Level, scale->Bars);
    return scale;
}

QString NetworkKey(int ACurrentNet) {
    switch (ACurrentNet) {
        case NetWimax2:
            return QStringLiteral("wimax2+");
        case NetLte:
            return QStringLiteral("lte");
        case NetWimax:
            return QStringLiteral("wimax");
        case Net2G:
            return QStringLiteral("2g");
        case Net3G:
            return QStringLiteral("3g");
        case NetCdma:
            return QStringLiteral("cdma");
        case NetLteCa:
            return QStringLiteral("lte-ca");
        case Net5G:
            return QStringLiteral("5g");
        default:
            // A code of zero or above without a name here is still a network, so it reads "other";
            // a negative one means there is none, as StatusClass also takes it.
            return ACurrentNet >= 0 ? QStringLiteral("other") : QStringLiteral("none");
    }
}

const QJsonValue Null(QJsonValue::Null);

// AValue is worked out by the caller even when AKnown is false, so this suits only values that can
// be computed either way. Values behind a pointer or an optional need a conditional instead.
QJsonValue OrNull(bool AKnown, const QJsonValue& AValue) {
    return AKnown ? AValue : Null;
}

QJsonValue JsonBool(std::optional<bool> AValue) {
    return AValue ? QJsonValue(*AValue) : Null;
}

// A limit of zero or less counts as not set and gives null, so that a script does not take it for
// a limit of no bytes.
QJsonValue LimitBytes(qint64 AMB) {
    return OrNull(AMB > 0, QJsonValue(AMB * BytesPerMB));
}

// A bounded total as "<name>_bytes" (null unless known) and "<name>_bytes_min"/"_max" (null
// when the window reaches back before the first read).
void PutBounds(QJsonObject& AObject, const QString& AName, const TBoundedBytes* ABytes) {
    // A null ABytes still inserts all three keys, each as null, so the set of keys does not depend
    // on what the history knows.
    AObject.insert(AName + QStringLiteral("_bytes"),
                   ABytes && ABytes->Known() ? QJsonValue(ABytes->Min) : Null);
    AObject.insert(AName + QStringLiteral("_bytes_min"), ABytes ? QJsonValue(ABytes->Min) : Null);
    AObject.insert(AName + QStringLiteral("_bytes_max"),
                   ABytes && ABytes->Bounded() ? QJsonValue(ABytes->Max) : Null);
}

// The pointer reaches into ASnapshot itself, so it holds only as long as the snapshot lives and
// its Usage is not replaced.
const TEveningState* EveningOf(const TStatusSnapshot& ASnapshot) {
    const auto& u = ASnapshot.Usage;
    return u && u->Evening ? &*u->Evening : nullptr;
}

// None here means there is no evening to judge at all. That differs from a result whose LimitedNow
// is none: there the evening is on, but its verdict is unknown.
std::optional<TEveningNow> EveningNowOf(const TStatusSnapshot& ASnapshot) {
    const TEveningState* e = EveningOf(ASnapshot);
    if (e == nullptr) {
        return std::nullopt;
    }
    return EveningNow(e->TonightLimited, e->InEvening, e->TonightOver, ASnapshot.Reading.Mode);
}

// The recent window against its limit, as the history tab shows it (whole percent, cut), at
// most 100: bars pick an icon by it. None while the history knows the window only as bounds.
std::optional<int> RecentPercent(const TStatusSnapshot& ASnapshot) {
    if (!ASnapshot.Usage || ASnapshot.Quota.RecentMB <= 0) {
        return std::nullopt;
    }
    const TBoundedBytes& recent = ASnapshot.Usage->Totals.Recent;
    if (!recent.Known()) {
        return std::nullopt;
    }
    const long double used = static_cast<long double>(recent.Min) * 100.0L;
    const long double limit = static_cast<long double>(ASnapshot.Quota.RecentMB) * BytesPerMB;
    // The clamp comes before the cast, because a huge ratio from a tiny limit might not fit an
    // int. A ratio of 99.9 is cut to 99, and usage beyond the limit reads 100.
    return static_cast<int>(std::clamp(used / limit, 0.0L, 100.0L));
}

// True only for a verdict that is known and limited.
bool Certainly(std::optional<bool> AVerdict) {
    return AVerdict.value_or(false);
}

// A limited evening that has not begun yet, or the next one limited already.
bool LimitedEveningAhead(const TEveningState& AState) {
    // Once the evening has begun, tonight's verdict no longer counts as ahead, and only the next
    // evening's can still give a warning.
    const bool tonightAhead = !AState.InEvening && !AState.TonightOver;
    return (tonightAhead && Certainly(AState.TonightLimited)) || Certainly(AState.NextLimited);
}

// The words, a topic each: the router, the mode, the usage.
QStringList StatusTopics(const TStatusSnapshot& ASnapshot) {
    const TStdStatus& s = ASnapshot.Reading.Status;
    if (const auto failure = StatusFailure(ASnapshot)) {
        // What the history still knows, below the reason.
        QStringList topics{*failure};
        if (const auto& u = ASnapshot.Usage) {
            topics << TodayText(*u);
        }
        topics << GuardHintText(ASnapshot.Guards);
        // A topic with nothing to say is an empty string; left in, it would show as a blank line
        // in the tooltip.
        topics.removeAll(QString());
        return topics;
    }
    QStringList router;
    router << TrayHintFor(s.CurrentNet, s.NLBandWidth, s.Operator).value_or(QString());
    if (const auto bars = SignalBars(s)) {
        //: the signal's bars lit of all: "電波 3/4"
        router << TStatusWords::tr("電波 %1/%2").arg(bars->Level).arg(bars->Bars);
    }
    // A charging state that was not read counts as not charging here, so the level stands alone.
    // The JSON keeps the difference and writes null for it.
    if (s.BattLevel >= 0 && ASnapshot.Reading.Charging.value_or(false)) {
        //: the battery's level while it charges: "電池 80% 充電中"
        router << TStatusWords::tr("電池 %1% 充電中").arg(s.BattLevel);
    } else if (s.BattLevel >= 0) {
        //: the battery's level: "電池 80%"
        router << TStatusWords::tr("電池 %1%").arg(s.BattLevel);
    }
    QStringList topics{JoinWords(router)};
    if (const auto mode = ModeWordsOf(ASnapshot.Reading.Mode)) {
        topics << ModeName(*mode);
    }
    if (const auto& u = ASnapshot.Usage) {
        const QString usage = UsageHintLine(u->Totals, ASnapshot.Quota, u->Evening,
                                            ASnapshot.Reading.Mode == ModeNoLimit);
        topics << JoinWords({TodayText(*u), usage});
    }
    topics << GuardHintText(ASnapshot.Guards);
    topics.removeAll(QString());
    return topics;
}

QJsonObject ErrorObject(const QString& AReason) {
    return QJsonObject{{ErrorKey, AReason}};
}

}  // namespace

QString StatusLine(const TStatusSnapshot& ASnapshot) {
    // The line gives the reason alone; the usage that StatusTopics puts below a failure is left to
    // the tooltip, which has room for it.
    if (const auto failure = StatusFailure(ASnapshot)) {
        return *failure;
    }
    return JoinWords(StatusTopics(ASnapshot));
}

QString StatusTooltip(const TStatusSnapshot& ASnapshot) {
    return StatusTopics(ASnapshot).join(u'\n');
}

QString StatusClass(const TStatusSnapshot& ASnapshot) {
    // Both tests are needed: a router can answer and still report a negative network code.
    if (!ASnapshot.Reading.Status.Answered || ASnapshot.Reading.Status.CurrentNet < 0) {
        return QStringLiteral("disconnected");
    }
    const TEveningState* e = EveningOf(ASnapshot);
    const std::optional<TEveningNow> now = EveningNowOf(ASnapshot);
    // In no-limit mode LimitedNow and Unknown are both false, so neither this test nor the next
    // one holds, and the class can only be "warning" or "normal".
    if (now && Certainly(now->LimitedNow)) {
        return QStringLiteral("limited");
    }
    if (now && now->Unknown) {
        return QStringLiteral("unknown");
    }
    // Whether any warning is due, not which: the day only names them.
    const auto& u = ASnapshot.Usage;
    if ((u && !DueQuotaAlerts(u->Totals, ASnapshot.Quota, QDate()).isEmpty()) ||
        (e != nullptr && LimitedEveningAhead(*e))) {
        return QStringLiteral("warning");
    }
    return QStringLiteral("normal");
}

QJsonObject StatusJson(const TStatusSnapshot& ASnapshot) {
    const TStdStatus& s = ASnapshot.Reading.Status;
    const TQuotaSettings& q = ASnapshot.Quota;
    const auto bars = SignalBars(s);
    const auto mode = ModeWordsOf(ASnapshot.Reading.Mode);
    const auto& u = ASnapshot.Usage;
    const TEveningState* e = EveningOf(ASnapshot);
    const std::optional<TEveningNow> now = EveningNowOf(ASnapshot);
    const std::optional<int> percent = RecentPercent(ASnapshot);
    const auto failure = StatusFailure(ASnapshot);
    // The two reason keys are filled only while their verdict is unknown. The comparison
    // NextLimited == false holds only for a known verdict, since an empty optional does not equal
    // false, so an unknown evening gives null and not a left-over figure.
    QJsonObject json{
        {"text", StatusLine(ASnapshot)},
        {"error", failure ? QJsonValue(*failure) : Null},
        {"tooltip", StatusTooltip(ASnapshot)},
        {"class", StatusClass(ASnapshot)},
        {"percentage", percent ? QJsonValue(*percent) : Null},
        {"source", ASnapshot.Source},
        {"read_at",
         OrNull(ASnapshot.Reading.ReadAt.isValid(), IsoLocalText(ASnapshot.Reading.ReadAt))},
        {"network", NetworkKey(s.CurrentNet)},
        {"network_name", TrayHintFor(s.CurrentNet, s.NLBandWidth).value_or(QString())},
        {"operator", OrNull(s.CurrentNet >= 0 && !s.Operator.isEmpty(), s.Operator)},
        {"signal", bars ? QJsonValue(bars->Level) : Null},
        {"signal_bars", bars ? QJsonValue(bars->Bars) : Null},
        {"battery_percent", OrNull(s.BattLevel >= 0, s.BattLevel)},
        {"battery_charging", JsonBool(ASnapshot.Reading.Charging)},
        {"mode", mode ? QJsonValue(QString::fromLatin1(mode->Word)) : Null},
        {"recent_days", q.RecentDays},
        {"recent_limit_bytes", LimitBytes(q.RecentMB)},
        {"month_lte_limit_bytes", LimitBytes(q.MonthLteMB)},
        {"month_limit_bytes", LimitBytes(q.MonthMB)},
        {"in_evening", e ? QJsonValue(e->InEvening) : Null},
        {"limited_now", now ? JsonBool(now->LimitedNow) : Null},
        {"tonight_limited", e ? JsonBool(e->TonightLimited) : Null},
        {"tonight_unknown_reason", e && !e->TonightLimited ? QJsonValue(e->TonightReason()) : Null},
        {"tonight_from", e ? QJsonValue(IsoLocalText(e->TonightFrom)) : Null},
        {"tonight_to", e ? QJsonValue(IsoLocalText(e->TonightTo)) : Null},
        {"next_limited", e ? JsonBool(e->NextLimited) : Null},
        {"next_unknown_reason", e && !e->NextLimited ? QJsonValue(e->NextReason()) : Null},
        {"next_left_bytes", e && e->NextLimited == false ? QJsonValue(e->NextLeft) : Null},
    };
    // The first four totals depend on the usage and the last two on the evening, which may be
    // missing while the usage is there.
    PutBounds(json, QStringLiteral("today"), u ? &u->TodayBytes : nullptr);
    PutBounds(json, QStringLiteral("recent"), u ? &u->Totals.Recent : nullptr);
    PutBounds(json, QStringLiteral("month_lte"), u ? &u->Totals.MonthLte : nullptr);
    PutBounds(json, QStringLiteral("month"), u ? &u->Totals.Month : nullptr);
    PutBounds(json, QStringLiteral("tonight"), e ? &e->TonightBytes : nullptr);
    PutBounds(json, QStringLiteral("next"), e ? &e->NextBytes : nullptr);
    const QJsonObject guards = GuardStatusJson(ASnapshot.Guards);
    for (auto it = guards.begin(); it != guards.end(); ++it) {
        // Inserting replaces a key that is already present, so a guard key named like one set
        // above would overwrite it. New names must differ on both sides.
        json.insert(it.key(), it.value());
    }
    return json;
}

// The compact form has no line breaks, so the whole answer is one line of text.
QByteArray StatusAnswerText(const TStatusSnapshot& ASnapshot) {
    return QJsonDocument(StatusJson(ASnapshot)).toJson(QJsonDocument::Compact);
}

QByteArray StatusErrorText(const QString& AReason) {
    return QJsonDocument(ErrorObject(AReason)).toJson(QJsonDocument::Compact);
}

QString IsoLocalText(const QDateTime& ATime) {
    // Qt writes a plain local time in ISO form without its offset, so the time is first turned
    // into the same instant at a fixed offset. At nine hours ahead of UTC, offsetFromUtc() is
    // 32400 seconds and the text ends in "+09:00".
    return ATime.toOffsetFromUtc(ATime.offsetFromUtc()).toString(Qt::ISODate);
}
