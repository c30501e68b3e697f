#include "history/EveningRules.h"

#include <QStringList>

#include <algorithm>

namespace {

// Equal times wrap too: the evening lasts until the same time the next day.
bool Wraps(const QTime& AFrom, const QTime& ATo) {
    return ATo <= AFrom;
}

qint64 Left(qint64 ABytes, qint64 ALimitMB) {
    const long double left = static_cast<long double>(ALimitMB) * BytesPerMB - ABytes;
    return left > 0 ? static_cast<qint64>(left) : 0;
}

// The RecentDays days before ADay.
TBoundedBytes DaysBefore(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                         const QDate& ADay) {
    return ATotals.Sum(ADay.addDays(-std::max(AQuota.RecentDays, 1)), ADay.addDays(-1));
}

}  // namespace

QDate EveningDay(const QTime& AFrom, const QTime& ATo, const QDateTime& ANow) {
    const QDate today = ANow.date();
    return Wraps(AFrom, ATo) && ANow.time() < ATo ? today.addDays(-1) : today;
}

QDateTime EveningStart(const QTime& AFrom, const QDate& ADay) {
    return QDateTime(ADay, AFrom);
}

QDateTime EveningEnd(const QTime& AFrom, const QTime& ATo, const QDate& ADay) {
    return QDateTime(Wraps(AFrom, ATo) ? ADay.addDays(1) : ADay, ATo);
}

std::optional<bool> EveningLimited(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                   const QDate& ADay) {
    return LimitReached(DaysBefore(ATotals, AQuota, ADay), AQuota.RecentMB);
}

std::optional<TEveningState> EveningState(const TDailyTotals& ATotals, const TQuotaSettings& AQuota,
                                          const QDateTime& ANow) {
    if (AQuota.RecentMB <= 0 || !AQuota.HasEvening()) {
        return std::nullopt;
    }
    TEveningState s;
    s.Tonight = EveningDay(AQuota.EveningFrom, AQuota.EveningTo, ANow);
    s.TonightFrom = EveningStart(AQuota.EveningFrom, s.Tonight);
    s.TonightTo = EveningEnd(AQuota.EveningFrom, AQuota.EveningTo, s.Tonight);
    s.InEvening = ANow >= s.TonightFrom && ANow < s.TonightTo;
    s.TonightOver = ANow >= s.TonightTo;
    s.TonightBytes = DaysBefore(ATotals, AQuota, s.Tonight);
    s.TonightLimited = LimitReached(s.TonightBytes, AQuota.RecentMB);
    const QDate next = s.Tonight.addDays(1);
    s.NextBytes = DaysBefore(ATotals, AQuota, next);
    s.NextLimited = LimitReached(s.NextBytes, AQuota.RecentMB);
    // Counted from the upper bound: what may still move whatever the spans held.
    s.NextLeft = s.NextLimited == false ? Left(s.NextBytes.Max, AQuota.RecentMB) : 0;
    s.NextDecided = s.Tonight < ANow.date();
    return s;
}

QDate EveningFirstDay(const TQuotaSettings& AQuota, const QDateTime& ANow) {
    const QDate today = ANow.date();
    const QDate tonight =
        AQuota.HasEvening() ? EveningDay(AQuota.EveningFrom, AQuota.EveningTo, ANow) : today;
    return tonight.addDays(-std::max(AQuota.RecentDays, 1));
}

QString EveningSpanText(const TQuotaSettings& AQuota) {
    // One form for both ends: "3:30～5:00", never "03:30～5:00".
    const QString form = QStringLiteral("H:mm");
    const QString to = AQuota.EveningTo.toString(form);
    return AQuota.EveningFrom.toString(form) + u'～' +
           (Wraps(AQuota.EveningFrom, AQuota.EveningTo) ? QStringLiteral("翌") + to : to);
}

QString EveningSpanCaption(const TQuotaSettings& AQuota) {
    const QString span = EveningSpanText(AQuota);
    return AQuota.EveningFrom == AQuota.EveningTo ? span + QStringLiteral(" (24時間)") : span;
}

namespace {

// The words of the evening's verdicts and names, in one table.
struct TEveningWords {
    QString Tonight;       // the evening ahead or on
    QString AllDayNow;     // the same, for a 24-hour limit: it is always on
    QString TodayEvening;  // the next one, in the small hours of tonight's
    QString TomorrowEvening;
    QString AllDayFrom;  // the next one of a 24-hour limit: "今日13:00から"
    QString Limited;
    QString NotLimited;
    QString Unknown;       // with its reason: "不明 (記録のない日あり)"
    QString UnknownShort;  // the reason in a tool tip instead
    QString Over;
    QString NotSlowed;  // beside a limited tonight while the router is in no-limit mode
    QString Both;       // two names sharing one verdict: "今夜・明日の夜"
    QString WithinDay;  // "今日あと 1.5 GB で明日の夜 制限"
    QString Reason;     // a tool tip's line: "今夜: 記録のない日あり"
};

const TEveningWords Words{
    .Tonight = QStringLiteral("今夜"),
    .AllDayNow = QStringLiteral("今"),
    .TodayEvening = QStringLiteral("今日の夜"),
    .TomorrowEvening = QStringLiteral("明日の夜"),
    .AllDayFrom = QStringLiteral("%1%2から"),
    .Limited = QStringLiteral(" 制限あり"),
    .NotLimited = QStringLiteral(" 制限なし"),
    .Unknown = QStringLiteral(" 不明 (%1)"),
    .UnknownShort = QStringLiteral(" 不明"),
    .Over = QStringLiteral(" 終了"),
    .NotSlowed = QStringLiteral(" (ノーリミット中)"),
    .Both = QStringLiteral("%1・%2"),
    .WithinDay = QStringLiteral("今日あと %1 で%2 制限"),
    .Reason = QStringLiteral("%1: %2"),
};

// A 24-hour limit: each evening runs into the next, so "tonight" is now and the next one is
// named by its start.
bool AllDay(const TEveningState& AState) {
    return AState.TonightFrom.isValid() && AState.TonightTo == AState.TonightFrom.addDays(1);
}

QString TonightName(const TEveningState& AState) {
    return AllDay(AState) ? Words.AllDayNow : Words.Tonight;
}

QString NextName(const TEveningState& AState) {
    if (AllDay(AState)) {
        return Words.AllDayFrom.arg(
            AState.NextDecided ? QStringLiteral("今日") : QStringLiteral("明日"),
            AState.TonightTo.time().toString(QStringLiteral("H:mm")));
    }
    return AState.NextDecided ? Words.TodayEvening : Words.TomorrowEvening;
}

// A verdict's words; an unknown one with its reason, or without it where a tool tip says it.
QString VerdictText(const std::optional<bool>& ALimited, const QString& AReason, bool AWithReason) {
    if (!ALimited) {
        return AWithReason ? Words.Unknown.arg(AReason) : Words.UnknownShort;
    }
    return *ALimited ? Words.Limited : Words.NotLimited;
}

// The next evening: limited, unknown, not limited (once decided), or what today may still move
// before it is.
QString NextText(const TEveningState& AState, bool AWithReason) {
    if (AState.NextLimited == false && !AState.NextDecided) {
        return Words.WithinDay.arg(AmountText(AState.NextLeft), NextName(AState));
    }
    return NextName(AState) + VerdictText(AState.NextLimited, AState.NextReason(), AWithReason);
}

// "前日までの3日間", or "前日" for one day.
QString DaysBeforeText(const TQuotaSettings& AQuota) {
    return AQuota.RecentDays <= 1 ? QStringLiteral("前日")
                                  : QStringLiteral("前日までの%1日間").arg(AQuota.RecentDays);
}

}  // namespace

QString EveningHintText(const TEveningState& AState, bool ANoLimitNow) {
    const bool tonightShown = AState.TonightLimited != false && !AState.TonightOver;
    if (tonightShown && !AState.TonightLimited && !AState.NextLimited &&
        AState.TonightReason() == AState.NextReason()) {
        // Both unknown for one reason: said once, which keeps the tray's hint within its length.
        return Words.Both.arg(TonightName(AState), NextName(AState)) +
               Words.Unknown.arg(AState.TonightReason());
    }
    QStringList parts;
    if (tonightShown) {
        // The router in no-limit mode is not slowed by tonight's limit: said beside it.
        const bool notSlowed = ANoLimitNow && AState.TonightLimited == true;
        parts << TonightName(AState) +
                     VerdictText(AState.TonightLimited, AState.TonightReason(), true) +
                     (notSlowed ? Words.NotSlowed : QString());
    }
    parts << NextText(AState, true);
    return parts.join(u' ');
}

QString UsageHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                      const std::optional<TEveningState>& AEvening, bool ANoLimitNow) {
    QStringList parts{QuotaHintLine(ATotals, AQuota)};
    if (AEvening) {
        parts << EveningHintText(*AEvening, ANoLimitNow);
    }
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString EveningTotalsText(const TEveningState& AState, const TQuotaSettings& AQuota) {
    const QString tonight = AState.TonightOver
                                ? Words.Over
                                : VerdictText(AState.TonightLimited, AState.TonightReason(), false);
    return QStringLiteral("%1 %2%3 (%4 %5 / %6)　%7")
        .arg(TonightName(AState), EveningSpanText(AQuota), tonight, DaysBeforeText(AQuota),
             BoundsText(AState.TonightBytes), LimitGBText(AQuota.RecentMB),
             NextText(AState, false));
}

QString EveningReasonsText(const TEveningState& AState) {
    QStringList lines;
    if (!AState.TonightOver && !AState.TonightLimited) {
        lines << Words.Reason.arg(TonightName(AState), AState.TonightReason());
    }
    if (!AState.NextLimited) {
        lines << Words.Reason.arg(NextName(AState), AState.NextReason());
    }
    return lines.join(u'\n');
}

QString EveningWarningText(const TQuotaSettings& AQuota) {
    if (!AQuota.HasEvening()) {
        return QString();
    }
    return QStringLiteral("明日 ") + EveningSpanText(AQuota) +
           QStringLiteral(" は速度制限の見込みです");
}

std::optional<TEveningNotice> EveningNotice(const TEveningState& AState,
                                            const TQuotaSettings& AQuota) {
    if (AState.TonightLimited != true || !AState.InEvening) {
        return std::nullopt;
    }
    return TEveningNotice{
        QStringLiteral("evening:") + AState.Tonight.toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("今夜 %1 は速度制限の見込みです (%2 %3 / 上限 %4)")
            .arg(EveningSpanText(AQuota), DaysBeforeText(AQuota), BoundsText(AState.TonightBytes),
                 LimitGBText(AQuota.RecentMB))};
}
