#include "history/HistoryRules.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

#include "router/ClearTime.h"

namespace {

// The words' context: the unit's name.
struct THistoryWords {
    Q_DECLARE_TR_FUNCTIONS(HistoryRules)
};

qint64 Grown(qint64 APrevious, qint64 ACurrent) {
    APrevious = std::max<qint64>(APrevious, 0);
    ACurrent = std::max<qint64>(ACurrent, 0);
    return ACurrent >= APrevious ? ACurrent - APrevious : ACurrent;
}

// One decimal, "." whatever the locale, as the warning texts are written.
QString OneDecimal(double AValue) {
    return QString::number(AValue, 'f', 1);
}

}  // namespace

TTrafficCounters ReadingDelta(const THistoryReading& APrevious, const TTrafficRead& ARead) {
    const TTrafficCounters& p = APrevious.Counters;
    const TTrafficCounters& c = ARead.Counters;
    // Cleared since the last read: the month counters count from zero.
    const bool cleared = ClearDateKnown(APrevious.ResetDate) && ClearDateKnown(ARead.ResetDate) &&
                         APrevious.ResetDate != ARead.ResetDate;
    const TTrafficCounters none;
    const TTrafficCounters& base = cleared ? none : p;
    TTrafficCounters d;
    d.W2Down = Grown(base.W2Down, c.W2Down);
    d.W2Up = Grown(base.W2Up, c.W2Up);
    d.LteDown = Grown(base.LteDown, c.LteDown);
    d.LteUp = Grown(base.LteUp, c.LteUp);
    if (ARead.WimaxAnswered) {
        d.WDown = Grown(p.WDown, c.WDown);
        d.WUp = Grown(p.WUp, c.WUp);
    }
    return d;
}

THistoryReading NextReading(const THistoryReading& APrevious, const TTrafficRead& ARead) {
    THistoryReading next{ARead.Counters, ARead.ResetDate, {}};
    if (!ARead.WimaxAnswered) {
        next.Counters.WDown = APrevious.Counters.WDown;
        next.Counters.WUp = APrevious.Counters.WUp;
    }
    return next;
}

qint64 DayTotal(const TTrafficCounters& ABytes) {
    return CountersTotal(ABytes);
}

qint64 LimitedTotal(const TTrafficCounters& ABytes) {
    return ClampedSum({ABytes.W2Down, ABytes.W2Up, ABytes.LteDown, ABytes.LteUp});
}

qint64 LteTotal(const TTrafficCounters& ABytes) {
    return ClampedSum({ABytes.LteDown, ABytes.LteUp});
}

bool CrossesMidnight(const QDateTime& AStart, const QDateTime& AEnd) {
    return AStart.isValid() && AEnd.isValid() && AStart.date() != AEnd.date();
}

namespace {

QDateTime DayStart(const QDate& ADay) {
    return QDateTime(ADay, QTime(0, 0));
}

// A span's two ends in time order: a clock set back makes Start the later one.
std::pair<QDateTime, QDateTime> Ordered(const THistorySpan& ASpan) {
    return ASpan.Start <= ASpan.End ? std::pair(ASpan.Start, ASpan.End)
                                    : std::pair(ASpan.End, ASpan.Start);
}

}  // namespace

TDailyTotals::TDailyTotals(const QList<THistoryDay>& ADays, const QList<THistorySpan>& ASpans) {
    for (const THistoryDay& d : ADays) {
        Add(d.Day, d.Bytes);
    }
    for (const THistorySpan& s : ASpans) {
        AddSpan(s);
    }
}

void TDailyTotals::Add(const QDate& ADay, const TTrafficCounters& ABytes) {
    TTrafficCounters& bytes = FDays[ADay];
    bytes = bytes + ABytes;
}

void TDailyTotals::AddSpan(const THistorySpan& ASpan) {
    FSpans << ASpan;
}

void TDailyTotals::CountFrom(const QDateTime& AFirstRead) {
    FCountedFrom = AFirstRead;
}

TBoundedBytes TDailyTotals::Sum(const QDate& AFrom, const QDate& ATo,
                                TTrafficMeasure AMeasure) const {
    TBoundedBytes sum;
    if (ATo < AFrom) {
        return sum;
    }
    for (auto it = FDays.lowerBound(AFrom); it != FDays.end() && it.key() <= ATo; ++it) {
        sum.Min = ClampedSum({sum.Min, AMeasure(it.value())});
    }
    sum.Max = sum.Min;
    const QDateTime from = DayStart(AFrom);
    const QDateTime to = DayStart(ATo.addDays(1));
    for (const THistorySpan& s : FSpans) {
        const auto [first, last] = Ordered(s);
        if (first >= to || last <= from) {
            continue;  // wholly outside
        }
        const qint64 bytes = AMeasure(s.Bytes);
        sum.Max = ClampedSum({sum.Max, bytes});
        if (first >= from && last <= to) {
            sum.Min = ClampedSum({sum.Min, bytes});  // wholly inside: certainly in the window
            continue;
        }
        if (bytes == 0) {
            continue;
        }
        // A day of the window that the span covers from its start to its end had no record.
        for (QDate d = std::max(AFrom, first.date()); d <= ATo && d <= last.date();
             d = d.addDays(1)) {
            if (first <= DayStart(d) && last >= DayStart(d.addDays(1))) {
                sum.UnrecordedDay = true;
                break;
            }
        }
    }
    if (FCountedFrom.isValid() && from < FCountedFrom) {
        // Whatever moved before the first read was never counted: the days before it are
        // unrecorded days, of which not even an upper bound is known.
        sum.Max = TBoundedBytes::Unbounded;
        sum.UnrecordedDay = true;
    }
    if (sum.Known()) {
        sum.UnrecordedDay = false;
    }
    return sum;
}

std::optional<bool> LimitReached(const TBoundedBytes& ABytes, qint64 ALimitMB) {
    if (ALimitMB <= 0) {
        return false;
    }
    const long double limit = static_cast<long double>(ALimitMB) * BytesPerMB;
    if (static_cast<long double>(ABytes.Min) >= limit) {
        return true;
    }
    if (static_cast<long double>(ABytes.Max) < limit) {
        return false;
    }
    return std::nullopt;
}

QString UnknownReason(const TBoundedBytes& ABytes) {
    if (ABytes.Known()) {
        return QString();
    }
    if (ABytes.UnrecordedDay) {
        return THistoryWords::tr("記録のない日あり");
    }
    return THistoryWords::tr("日付をまたぐ記録あり");
}

QDate RecentWindowStart(const QDate& AToday, int ADays) {
    return AToday.addDays(1 - std::max(ADays, 1));
}

QDate MonthStart(const QDate& AToday) {
    return QDate(AToday.year(), AToday.month(), 1);
}

THistoryTotals HistoryTotals(const TDailyTotals& ADays, const TQuotaSettings& AQuota,
                             const QDate& AToday) {
    const QDate monthStart = MonthStart(AToday);
    return {ADays.Sum(RecentWindowStart(AToday, AQuota.RecentDays), AToday),
            ADays.Sum(monthStart, AToday, LteTotal), ADays.Sum(monthStart, AToday)};
}

QString GBText(qint64 ABytes) {
    return OneDecimal(static_cast<double>(ABytes) / (1024.0 * BytesPerMB)) + QStringLiteral(" GB");
}

QString AmountText(qint64 ABytes) {
    if (ABytes >= 1024 * BytesPerMB) {
        return GBText(ABytes);
    }
    return QString::number(std::llround(static_cast<double>(ABytes) / BytesPerMB)) +
           QStringLiteral(" MB");
}

QString BoundsText(const TBoundedBytes& ABytes) {
    const QString min = AmountText(ABytes.Min);
    if (ABytes.Known()) {
        return min;
    }
    if (!ABytes.Bounded()) {
        //: a total without an upper bound: "819 MB 以上"
        return THistoryWords::tr("%1 以上").arg(min);
    }
    const QString max = AmountText(ABytes.Max);
    // Bounds that round to one figure make that figure known as far as it is shown.
    if (max == min) {
        return min;
    }
    // One unit when both have it: "8.0～9.5 GB".
    const QString unit = min.right(3);
    //: a total known within bounds: "8.0～9.5 GB", "819 MB～1.2 GB"
    const QString range = THistoryWords::tr("%1～%2");
    return range.arg(max.endsWith(unit) ? min.chopped(unit.size()) : min, max);
}

QString LimitGBText(qint64 AMB) {
    if (AMB < 1024) {
        return QString::number(AMB) + QStringLiteral(" MB");
    }
    QString text = OneDecimal(static_cast<double>(AMB) / 1024.0);
    if (text.endsWith(QLatin1String(".0"))) {
        text.chop(2);
    }
    return text + QStringLiteral(" GB");
}

QString LimitShareText(qint64 ALimitMB, int APercent) {
    //: a share of a limit: "上限 7 GB の 95%"
    return THistoryWords::tr("上限 %1 の %2%").arg(LimitGBText(ALimitMB)).arg(APercent);
}

namespace {

// "8.5/10 GB" when both are in GB, else each with its unit: "819 MB/1 GB"; bounds that differ
// as "8.5～9.0/10 GB".
QString UsedOfLimit(const TBoundedBytes& ABytes, qint64 ALimitMB) {
    const QString used = BoundsText(ABytes);
    const QString limit = LimitGBText(ALimitMB);
    const QString gb = QStringLiteral(" GB");
    if (ABytes.Bounded() && used.endsWith(gb) && limit.endsWith(gb) &&
        !used.contains(QStringLiteral(" MB"))) {
        return used.chopped(gb.size()) + u'/' + limit;
    }
    return used + u'/' + limit;
}

}  // namespace

QString JoinWords(QStringList AParts) {
    AParts.removeAll(QString());
    //: between the parts of the tray hint's and the status line's words
    return AParts.join(THistoryWords::tr(" "));
}

QString QuotaHintLine(const THistoryTotals& ATotals, const TQuotaSettings& AQuota) {
    QStringList parts;
    if (AQuota.RecentMB > 0) {
        //: the tray hint's rolling window against its limit: "3日間 8.5/10 GB"
        parts << THistoryWords::tr("%n日間 %1", nullptr, AQuota.RecentDays)
                     .arg(UsedOfLimit(ATotals.Recent, AQuota.RecentMB));
    }
    if (AQuota.MonthLteMB > 0) {
        //: the tray hint's LTE of the month against its limit: "今月LTE 1.0/7 GB"
        parts << THistoryWords::tr("今月LTE %1")
                     .arg(UsedOfLimit(ATotals.MonthLte, AQuota.MonthLteMB));
    }
    if (AQuota.MonthMB > 0) {
        //: the tray hint's WiMAX 2+ and LTE of the month against its limit: "今月 2.0/7 GB"
        parts << THistoryWords::tr("今月 %1").arg(UsedOfLimit(ATotals.Month, AQuota.MonthMB));
    }
    return JoinWords(parts);
}

namespace {

qint64 Percent(qint64 ABytes, qint64 ALimitMB) {
    return static_cast<qint64>(static_cast<long double>(ABytes) * 100.0L /
                               (static_cast<long double>(ALimitMB) * BytesPerMB));
}

QString TotalBesideLimit(const TBoundedBytes& ABytes, qint64 ALimitMB) {
    if (ALimitMB <= 0) {
        //: a total without a limit set: "1.0 GB (上限なし)"
        return THistoryWords::tr("%1 (上限なし)").arg(BoundsText(ABytes));
    }
    const qint64 min = Percent(ABytes.Min, ALimitMB);
    const qint64 max = Percent(ABytes.Max, ALimitMB);
    QString percent = QStringLiteral("%1%").arg(min);
    if (!ABytes.Bounded()) {
        //: a share without an upper bound: "10% 以上"
        percent = THistoryWords::tr("%1% 以上").arg(min);
    } else if (min != max) {
        //: a share known within bounds: "80～90%"
        percent = THistoryWords::tr("%1～%2%").arg(min).arg(max);
    }
    return QStringLiteral("%1 / %2 (%3)").arg(BoundsText(ABytes), LimitGBText(ALimitMB), percent);
}

}  // namespace

QString QuotaTotalsText(const THistoryTotals& ATotals, const TQuotaSettings& AQuota) {
    const QString recent = TotalBesideLimit(ATotals.Recent, AQuota.RecentMB);
    const QString monthLte = TotalBesideLimit(ATotals.MonthLte, AQuota.MonthLteMB);
    if (AQuota.MonthMB > 0) {
        //: the history tab's totals, each "8.0 GB / 10 GB (80%)", with the month's limit set
        return THistoryWords::tr("直近%n日間 %1　今月の LTE %2　今月 (WiMAX 2+ と LTE) %3", nullptr,
                                 AQuota.RecentDays)
            .arg(recent, monthLte, TotalBesideLimit(ATotals.Month, AQuota.MonthMB));
    }
    //: the history tab's totals, each "8.0 GB / 10 GB (80%)"
    return THistoryWords::tr("直近%n日間 %1　今月の LTE %2", nullptr, AQuota.RecentDays)
        .arg(recent, monthLte);
}

QString HistoryDayTable(const QList<THistoryDay>& ADays, QChar ASeparator) {
    static const std::array<QString, 7> heading = {
        QStringLiteral("Date"),    QStringLiteral("Wimax2+Down"), QStringLiteral("Wimax2+Up"),
        QStringLiteral("LteDown"), QStringLiteral("LteUp"),       QStringLiteral("WimaxDown"),
        QStringLiteral("WimaxUp")};
    QString text;
    for (size_t i = 0; i < heading.size(); ++i) {
        text += (i ? QString(ASeparator) : QString()) + heading[i];
    }
    text += QStringLiteral("\r\n");
    for (const THistoryDay& d : ADays) {
        const TTrafficCounters& b = d.Bytes;
        text += d.Day.toString(QStringLiteral("yyyy/MM/dd"));
        for (const qint64 v : {b.W2Down, b.W2Up, b.LteDown, b.LteUp, b.WDown, b.WUp}) {
            text += ASeparator + QString::number(v);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}
