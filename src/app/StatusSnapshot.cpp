/*
 * Turns the usage history into totals, and a finished snapshot into a status line or a JSON
 * object. StatusFirstDay sets how far back to read, ReadStatusUsage fetches those days, and
 * StatusUsageOf adds the bytes not yet booked before it sums. StatusLine and StatusJson share the
 * helpers for bars and mode names, and the JSON carries the line as its text. An unknown signal,
 * battery level or mode is left out of the line and is null in the JSON.
 */
#include "app/StatusSnapshot.h"

#include <QJsonValue>
#include <QStringList>

#include <algorithm>

#include "history/UsageHistory.h"
#include "tray/TrayIconState.h"

// The earliest of the three wins because one range of days has to serve all the sums. On the 1st
// of a month the month starts today, while a rolling window of several days reaches back into the
// month before.
QDate StatusFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow) {
    const QDate today = ANow.date();
    return std::min({MonthStart(today), RecentWindowStart(today, AQuota.RecentDays),
                     EveningFirstDay(AQuota, ANow)});
}

// ADays is taken by value: the unbooked bytes go into this copy and the caller's totals stay as
// booked.
TStatusUsage StatusUsageOf(TDailyTotals ADays, const TQuotaSettings& AQuota, const QDateTime& ANow,
                           const THistorySpan& AUnbooked) {
    const QDate today = ANow.date();
    // Bytes that moved across midnight belong to more than one day, so they go in as a span. Its
    // end is ANow; the end in AUnbooked is not read.
    if (CrossesMidnight(AUnbooked.Start, ANow)) {
        ADays.AddSpan({AUnbooked.Start, ANow, AUnbooked.Bytes});
    } else {
        ADays.Add(today, AUnbooked.Bytes);
    }
    TStatusUsage u;
    u.TodayBytes = ADays.Sum(today, today);
    u.Totals = HistoryTotals(ADays, AQuota, today);
    u.Evening = EveningState(ADays, AQuota, ANow);
    return u;
}

std::optional<TStatusUsage> ReadStatusUsage(TUsageHistory& AHistory, const TQuotaSettings& AQuota,
                                            const QDateTime& ANow, const THistorySpan& AUnbooked) {
    const auto days = AHistory.Bounds(StatusFirstDay(AQuota, ANow), ANow.date());
    if (!days) {
        return std::nullopt;
    }
    return StatusUsageOf(*days, AQuota, ANow, AUnbooked);
}

namespace {

// The bars the tray draws the signal against: four on WiMAX 2+ and LTE, five on WiMAX.
std::optional<int> SignalBars(const TStdStatus& AStatus) {
    // A signal below 0 counts as not read. A network without a known scale gives none as well, so
    // StatusJson nulls signal and signal_bars together.
    if (AStatus.Signal < 0) {
        return std::nullopt;
    }
    switch (AStatus.CurrentNet) {
        case NetWimax2:
        case NetLte:
            return 4;
        case NetWimax:
            return 5;
        default:
            return std::nullopt;
    }
}

QString NetworkKey(int ACurrentNet) {
    switch (ACurrentNet) {
        case NetWimax2:
            return QStringLiteral("wimax2+");
        case NetLte:
            return QStringLiteral("lte");
        case NetWimax:
            return QStringLiteral("wimax");
        default:
            return QStringLiteral("none");
    }
}

// Both members point at string literals, so copies need no ownership. Word is plain ASCII for the
// JSON, Name is UTF-16 for the line.
struct TModeNames {
    const char* Word;  // as the command words name it
    const char16_t* Name;
};

std::optional<TModeNames> ModeNames(int AMode) {
    switch (AMode) {
        case ModeHighSpeed:
            return TModeNames{"HS", u"ハイスピード"};
        case ModeHighSpeedPlus:
            return TModeNames{"HSP", u"ハイスピードプラスエリア"};
        case ModeNoLimit:
            return TModeNames{"NL", u"ノーリミット"};
        default:
            return std::nullopt;
    }
}

// AValue is built before the call even when AKnown is false, so a caller must pass something that
// can be evaluated then, such as value_or(0).
QJsonValue OrNull(bool AKnown, const QJsonValue& AValue) {
    return AKnown ? AValue : QJsonValue(QJsonValue::Null);
}

QJsonValue Bytes(qint64 ABytes) {
    return QJsonValue(ABytes);
}

// A limit of 0 or less counts as not set and gives null rather than 0 bytes.
QJsonValue LimitBytes(qint64 AMB) {
    return OrNull(AMB > 0, Bytes(AMB * BytesPerMB));
}

QJsonValue Verdict(const std::optional<bool>& AVerdict) {
    return AVerdict ? QJsonValue(*AVerdict) : QJsonValue(QJsonValue::Null);
}

// A bounded total as "<name>_bytes" (null unless known) and "<name>_bytes_min"/"_max".
void PutBounds(QJsonObject& AObject, const QString& AName, const TBoundedBytes* ABytes) {
    const QJsonValue null(QJsonValue::Null);
    AObject.insert(AName + QStringLiteral("_bytes"),
                   ABytes && ABytes->Known() ? Bytes(ABytes->Min) : null);
    AObject.insert(AName + QStringLiteral("_bytes_min"), ABytes ? Bytes(ABytes->Min) : null);
    AObject.insert(AName + QStringLiteral("_bytes_max"), ABytes ? Bytes(ABytes->Max) : null);
}

}  // namespace

std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot) {
    if (ASnapshot.Reading.Status.Answered) {
        return std::nullopt;
    }
    return QStringLiteral("ルータに接続できません");
}

QString StatusLine(const TStatusSnapshot& ASnapshot) {
    const TStdStatus& s = ASnapshot.Reading.Status;
    QStringList parts;
    parts << TrayHintFor(s.CurrentNet, s.NLBandWidth).value_or(QString());
    if (const auto bars = SignalBars(s)) {
        parts << QStringLiteral("電波 %1/%2").arg(s.Signal).arg(*bars);
    }
    if (s.BattLevel >= 0) {
        // The + binds before the <<, so the charging word joins the battery part: 80 and charging
        // give "電池 80% 充電中". Charging that was not read looks like not charging here; the JSON
        // tells the two apart.
        parts << QStringLiteral("電池 %1%").arg(s.BattLevel) +
                     (ASnapshot.Reading.Charging.value_or(false) ? QStringLiteral(" 充電中")
                                                                 : QString());
    }
    if (const auto mode = ModeNames(ASnapshot.Reading.Mode)) {
        parts << QString::fromUtf16(mode->Name);
    }
    if (const auto& u = ASnapshot.Usage) {
        parts << QStringLiteral("今日 ") + BoundsText(u->TodayBytes);
        parts << QuotaHintLine(u->Totals, ASnapshot.Quota);
        if (u->Evening) {
            parts << EveningHintText(*u->Evening);
        }
    }
    parts << GuardHintText(ASnapshot.Guards);
    // Some of the texts above may be empty; left in, they would put doubled blanks into the joined
    // line.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QJsonObject StatusJson(const TStatusSnapshot& ASnapshot) {
    const TStdStatus& s = ASnapshot.Reading.Status;
    const TQuotaSettings& q = ASnapshot.Quota;
    const auto bars = SignalBars(s);
    const auto mode = ModeNames(ASnapshot.Reading.Mode);
    const auto& u = ASnapshot.Usage;
    // Points into ASnapshot, which outlives it. It is null when either the usage or the evening is
    // missing, so the tonight and next keys turn null together.
    const TEveningState* e = u && u->Evening ? &*u->Evening : nullptr;
    const QJsonValue null(QJsonValue::Null);
    // next_left_bytes needs NextLimited to be known and false: an empty optional compared with
    // false gives false, so an undecided verdict yields null there and its reason in
    // next_unknown_reason.
    QJsonObject json{
        {"text", StatusLine(ASnapshot)},
        {"source", ASnapshot.Source},
        {"read_at",
         OrNull(ASnapshot.Reading.ReadAt.isValid(), IsoLocalText(ASnapshot.Reading.ReadAt))},
        {"network", NetworkKey(s.CurrentNet)},
        {"network_name", TrayHintFor(s.CurrentNet, s.NLBandWidth).value_or(QString())},
        {"signal", OrNull(bars.has_value(), s.Signal)},
        {"signal_bars", OrNull(bars.has_value(), bars.value_or(0))},
        {"battery_percent", OrNull(s.BattLevel >= 0, s.BattLevel)},
        {"battery_charging", OrNull(ASnapshot.Reading.Charging.has_value(),
                                    ASnapshot.Reading.Charging.value_or(false))},
        {"mode", mode ? QJsonValue(QString::fromLatin1(mode->Word)) : null},
        {"recent_days", q.RecentDays},
        {"recent_limit_bytes", LimitBytes(q.RecentMB)},
        {"month_lte_limit_bytes", LimitBytes(q.MonthLteMB)},
        {"month_limit_bytes", LimitBytes(q.MonthMB)},
        {"tonight_limited", e ? Verdict(e->TonightLimited) : null},
        {"tonight_unknown_reason", e && !e->TonightLimited ? QJsonValue(e->TonightReason()) : null},
        {"tonight_from", e ? QJsonValue(IsoLocalText(e->TonightFrom)) : null},
        {"tonight_to", e ? QJsonValue(IsoLocalText(e->TonightTo)) : null},
        {"next_limited", e ? Verdict(e->NextLimited) : null},
        {"next_unknown_reason", e && !e->NextLimited ? QJsonValue(e->NextReason()) : null},
        {"next_left_bytes", e && e->NextLimited == false ? Bytes(e->NextLeft) : null},
    };
    PutBounds(json, QStringLiteral("today"), u ? &u->TodayBytes : nullptr);
    PutBounds(json, QStringLiteral("recent"), u ? &u->Totals.Recent : nullptr);
    PutBounds(json, QStringLiteral("month_lte"), u ? &u->Totals.MonthLte : nullptr);
    PutBounds(json, QStringLiteral("month"), u ? &u->Totals.Month : nullptr);
    PutBounds(json, QStringLiteral("tonight"), e ? &e->TonightBytes : nullptr);
    PutBounds(json, QStringLiteral("next"), e ? &e->NextBytes : nullptr);
    const QJsonObject guards = GuardStatusJson(ASnapshot.Guards);
    for (auto it = guards.begin(); it != guards.end(); ++it) {
        json.insert(it.key(), it.value());
    }
    return json;
}

// Qt's ISO text carries no offset for a plain local time, so the time is first turned into one
// with a fixed offset. At an offset of 0 that is a UTC time, and the text ends in "Z".
QString IsoLocalText(const QDateTime& ATime) {
    return ATime.toOffsetFromUtc(ATime.offsetFromUtc()).toString(Qt::ISODate);
}
