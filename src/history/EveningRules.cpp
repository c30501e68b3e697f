#include "history/EveningRules.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

// The words' context: the unit's name.
struct TEveningWords {
    Q_DECLARE_TR_FUNCTIONS(EveningRules)
};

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

namespace {

// One form for both ends of an evening: "3:30～5:00", never "03:30～5:00".
QString TimeText(const QTime& ATime) {
    //: the form of the evening's times, a QTime format: "18:00", "2:00"
    return ATime.toString(TEveningWords::tr("H:mm"));
}

}  // namespace

QString EveningSpanText(const TQuotaSettings& AQuota) {
    const QString from = TimeText(AQuota.EveningFrom);
    const QString to = TimeText(AQuota.EveningTo);
    if (Wraps(AQuota.EveningFrom, AQuota.EveningTo)) {
        //: an evening that ends the next morning: "18:00～翌2:00"
        return TEveningWords::tr("%1～翌%2").arg(from, to);
    }
    //: an evening that ends the same day: "19:30～23:00"
    return TEveningWords::tr("%1～%2").arg(from, to);
}

QString EveningSpanCaption(const TQuotaSettings& AQuota) {
    const QString span = EveningSpanText(AQuota);
    if (AQuota.EveningFrom != AQuota.EveningTo) {
        return span;
    }
    //: a limit that lasts the whole day: "13:00～翌13:00 (24時間)"
    return TEveningWords::tr("%1 (24時間)").arg(span);
}

namespace {

// A 24-hour limit: each evening runs into the next, so "tonight" is now and the next one is
// named by its start.
bool AllDay(const TEveningState& AState) {
    return AState.TonightFrom.isValid() && AState.TonightTo == AState.TonightFrom.addDays(1);
}

// The evening ahead or on: "今夜", or "今" for a 24-hour limit, which is always on. The history
// tab's line begins with it (AAtLineStart).
QString TonightName(const TEveningState& AState, bool AAtLineStart = false) {
    if (AllDay(AState)) {
        //: a 24-hour limit's evening, which is always on
        return AAtLineStart ? TEveningWords::tr("今", "at the start of a line")
                            : TEveningWords::tr("今");
    }
    return AAtLineStart ? TEveningWords::tr("今夜", "at the start of a line")
                        : TEveningWords::tr("今夜");
}

// The next evening: tomorrow's, or today's in the small hours of tonight's; a 24-hour limit's by
// its start.
QString NextName(const TEveningState& AState) {
    if (AllDay(AState)) {
        const QString time = TimeText(AState.TonightTo.time());
        if (AState.NextDecided) {
            //: the next 24-hour limit, by its start: "今日13:00から"
            return TEveningWords::tr("今日%1から").arg(time);
        }
        //: the next 24-hour limit, by its start: "明日13:00から"
        return TEveningWords::tr("明日%1から").arg(time);
    }
    return AState.NextDecided ? TEveningWords::tr("今日の夜") : TEveningWords::tr("明日の夜");
}

// A named evening's verdict: "今夜 制限あり"; an unknown one with its reason, or without it
// where a tool tip says it.
QString VerdictText(const QString& AName, const std::optional<bool>& ALimited,
                    const QString& AReason, bool AWithReason) {
    if (!ALimited) {
        //: an evening the history cannot tell: "今夜 不明 (記録のない日あり)"
        return AWithReason ? TEveningWords::tr("%1 不明 (%2)").arg(AName, AReason)
                           : TEveningWords::tr("%1 不明").arg(AName);
    }
    return *ALimited ? TEveningWords::tr("%1 制限あり").arg(AName)
                     : TEveningWords::tr("%1 制限なし").arg(AName);
}

// The next evening: limited, unknown, not limited (once decided), or what today may still move
// before it is.
QString NextText(const TEveningState& AState, bool AWithReason) {
    if (AState.NextLimited == false && !AState.NextDecided) {
        //: what may still move today before the next evening is limited: "今日あと 1.5 GB
        //: で明日の夜 制限"
        return TEveningWords::tr("今日あと %1 で%2 制限")
            .arg(AmountText(AState.NextLeft), NextName(AState));
    }
    return VerdictText(NextName(AState), AState.NextLimited, AState.NextReason(), AWithReason);
}

// "前日までの3日間", or "前日" for one day.
QString DaysBeforeText(const TQuotaSettings& AQuota) {
    if (AQuota.RecentDays <= 1) {
        return TEveningWords::tr("前日");
    }
    return TEveningWords::tr("前日までの%n日間", nullptr, AQuota.RecentDays);
}

}  // namespace

QString EveningHintText(const TEveningState& AState, bool ANoLimitNow) {
    const bool tonightShown = AState.TonightLimited != false && !AState.TonightOver;
    if (tonightShown && !AState.TonightLimited && !AState.NextLimited &&
        AState.TonightReason() == AState.NextReason()) {
        // Both unknown for one reason: said once, which keeps the tray's hint within its length.
        //: tonight and the next evening unknown for one reason: "今夜・明日の夜 不明
        //: (記録のない日あり)"
        return TEveningWords::tr("%1・%2 不明 (%3)")
            .arg(TonightName(AState), NextName(AState), AState.TonightReason());
    }
    QStringList parts;
    if (tonightShown) {
        if (ANoLimitNow && AState.TonightLimited == true) {
            // The router in no-limit mode is not slowed by tonight's limit: said beside it.
            //: a limited evening while the router is in no-limit mode: "今夜 制限あり
            //: (ノーリミット中)"
            parts << TEveningWords::tr("%1 制限あり (ノーリミット中)").arg(TonightName(AState));
        } else {
            parts << VerdictText(TonightName(AState), AState.TonightLimited, AState.TonightReason(),
                                 true);
        }
    }
    parts << NextText(AState, true);
    return JoinWords(parts);
}

QString UsageHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                      const std::optional<TEveningState>& AEvening, bool ANoLimitNow) {
    return JoinWords({QuotaHintLine(ATotals, AQuota),
                      AEvening ? EveningHintText(*AEvening, ANoLimitNow) : QString()});
}

QString EveningTotalsText(const TEveningState& AState, const TQuotaSettings& AQuota) {
    // A whole line for each verdict of tonight's: the words around the span and the figures
    // keep their order in any language.
    QString line;
    if (AState.TonightOver) {
        //: the history tab's evening line: tonight's evening, its span, that it is over, the days
        //: that decided it (their total / the limit), then the next evening
        line = TEveningWords::tr("%1 %2 終了 (%3 %4 / %5)　%6");
    } else if (!AState.TonightLimited) {
        //: the history tab's evening line: tonight's evening unknown; see the line "終了"
        line = TEveningWords::tr("%1 %2 不明 (%3 %4 / %5)　%6");
    } else if (*AState.TonightLimited) {
        //: the history tab's evening line: tonight's evening limited; see the line "終了"
        line = TEveningWords::tr("%1 %2 制限あり (%3 %4 / %5)　%6");
    } else {
        //: the history tab's evening line: tonight's evening not limited; see the line "終了"
        line = TEveningWords::tr("%1 %2 制限なし (%3 %4 / %5)　%6");
    }
    return line.arg(TonightName(AState, true), EveningSpanText(AQuota), DaysBeforeText(AQuota),
                    BoundsText(AState.TonightBytes), LimitGBText(AQuota.RecentMB),
                    NextText(AState, false));
}

QString EveningReasonsText(const TEveningState& AState) {
    // "今夜: 記録のない日あり": a name and a reason, whole words each.
    const QString reason = QStringLiteral("%1: %2");
    QStringList lines;
    if (!AState.TonightOver && !AState.TonightLimited) {
        lines << reason.arg(TonightName(AState), AState.TonightReason());
    }
    if (!AState.NextLimited) {
        lines << reason.arg(NextName(AState), AState.NextReason());
    }
    return lines.join(u'\n');
}

QString EveningWarningText(const TQuotaSettings& AQuota) {
    if (!AQuota.HasEvening()) {
        return QString();
    }
    //: what a full rolling window means: "明日 18:00～翌2:00 は速度制限の見込みです"
    return TEveningWords::tr("明日 %1 は速度制限の見込みです").arg(EveningSpanText(AQuota));
}

std::optional<TEveningNotice> EveningNotice(const TEveningState& AState,
                                            const TQuotaSettings& AQuota) {
    if (AState.TonightLimited != true || !AState.InEvening) {
        return std::nullopt;
    }
    return TEveningNotice{
        QStringLiteral("evening:") + AState.Tonight.toString(QStringLiteral("yyyy-MM-dd")),
        //: the notification of a limited evening: its span, the days that decided it, their total
        //: and the limit
        TEveningWords::tr("今夜 %1 は速度制限の見込みです (%2 %3 / 上限 %4)")
            .arg(EveningSpanText(AQuota), DaysBeforeText(AQuota), BoundsText(AState.TonightBytes),
                 LimitGBText(AQuota.RecentMB))};
}
