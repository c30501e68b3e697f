/*
 * Turns the router's running counters into one day's traffic and keeps what that needs in two
 * sections of the settings file. UpdateTrafficFile is the whole path: it takes the baseline and
 * the last record, from the file or from a refused write, lets DecideTrafficStep work out the step
 * without touching the file, and writes the result in one save. CounterKeys drives the reading,
 * the writing and the deciding, so the six counters go through the same loops. The remaining
 * functions only format figures, captions and copied text, or time the clock tick.
 */
#include "usage/TrafficRules.h"

#include <QCoreApplication>

#include <algorithm>

#include "common/CommonLib.h"
#include "common/IntText.h"
#include "router/ClearTime.h"

const QString TrafficStartSection = QStringLiteral("TrafficStart");
const QString TrafficLastSection = QStringLiteral("Traffic");

// The networks' names are the same in every language.
const std::array<const char*, 4> TrafficRowNames = {"WiMAX2+", "LTE", "WiMAX",
                                                    QT_TRANSLATE_NOOP("TrafficRules", "合計")};

// Translated at each call, so the text follows the translator installed then. A row above 3 makes
// at() throw.
QString TrafficRowName(size_t ARow) {
    return QCoreApplication::translate("TrafficRules", TrafficRowNames.at(ARow));
}

namespace {

// The six counters with their keys, in the order they are written.
using TCounterField = qint64 TTrafficCounters::*;
// Wimax marks the pair whose answer can fail while the other four counters are good.
struct TCounterKey {
    const char* Key;
    TCounterField Field;
    bool Wimax;
};
// The order is part of the file format: "Carried" is read back by position, so a reordered table
// would give stored numbers to the wrong counters.
const std::array<TCounterKey, 6> CounterKeys = {{
    {"W2Down", &TTrafficCounters::W2Down, false},
    {"W2Up", &TTrafficCounters::W2Up, false},
    {"LteDown", &TTrafficCounters::LteDown, false},
    {"LteUp", &TTrafficCounters::LteUp, false},
    {"WDown", &TTrafficCounters::WDown, true},
    {"WUp", &TTrafficCounters::WUp, true},
}};

// The first form that fits wins. When none does, the result is an invalid time, which the callers
// treat as a missing one.
QDateTime ParseWith(const QString& AText, const std::initializer_list<const char*>& AForms) {
    const QString text = AText.trimmed();
    for (const char* form : AForms) {
        const QDateTime t = QDateTime::fromString(text, QLatin1String(form));
        if (t.isValid()) {
            return t;
        }
    }
    return QDateTime();
}

}  // namespace

QString TrafficTimeText(const QDateTime& ATime) {
    return ATime.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QDateTime ParseTrafficTime(const QString& AText) {
    return ParseWith(AText, {"yyyy/M/d H:m:s", "yyyy/M/d H:m"});
}

QString TrafficResetText(const QDate& ADate) {
    return ADate.toString(QStringLiteral("yyyy/MM/dd"));
}

QDate ParseTrafficReset(const QString& AText) {
    return QDate::fromString(AText.trimmed(), QStringLiteral("yyyy/M/d"));
}

TTrafficRecord ReadTrafficRecord(const TSettingsFile& AFile, const QString& ASection) {
    TTrafficRecord record;
    record.Time = ParseTrafficTime(AFile.ReadString(ASection, QStringLiteral("Time"), QString()));
    for (const TCounterKey& k : CounterKeys) {
        record.Counters.*k.Field = AFile.ReadInt64(ASection, QLatin1String(k.Key), 0);
    }
    // The default "0" keeps a missing key apart from one written empty: only the empty one means
    // that the WiMAX pair is not known.
    const auto empty = [&](const char* AKey) {
        return AFile.ReadString(ASection, QLatin1String(AKey), QStringLiteral("0")).isEmpty();
    };
    record.WimaxKnown = !(empty("WDown") && empty("WUp"));
    record.Reset =
        ParseTrafficReset(AFile.ReadString(ASection, QStringLiteral("Reset"), QString()));
    // Six numbers after the time of the baseline they belong to.
    const QStringList carried =
        AFile.ReadString(ASection, QStringLiteral("Carried"), QString()).split(u',');
    // An absent key splits into one empty part and fails the size test. The leading time must
    // equal the record's own, so numbers left from another day's baseline are ignored and Carried
    // stays 0.
    if (carried.size() == static_cast<qsizetype>(CounterKeys.size()) + 1 && record.Time.isValid() &&
        ParseTrafficTime(carried.first()) == record.Time) {
        for (size_t i = 0; i < CounterKeys.size(); ++i) {
            record.Carried.*CounterKeys[i].Field =
                std::max<qint64>(TextToInt64Def(carried[static_cast<qsizetype>(i) + 1], 0), 0);
        }
    }
    return record;
}

QList<TSettingsEntry> TrafficRecordEntries(const QString& ASection, const TTrafficRecord& ARecord) {
    QList<TSettingsEntry> entries{
        {ASection, QStringLiteral("Time"), TrafficTimeText(ARecord.Time)}};
    // The same text as under "Time", so that both parse to equal times when ReadTrafficRecord
    // compares them.
    QStringList carried{TrafficTimeText(ARecord.Time)};
    for (const TCounterKey& k : CounterKeys) {
        const qint64 value = ARecord.Counters.*k.Field;
        entries.append({ASection, QLatin1String(k.Key),
                        k.Wimax && !ARecord.WimaxKnown ? QString() : QString::number(value)});
        carried << QString::number(ARecord.Carried.*k.Field);
    }
    entries.append({ASection, QStringLiteral("Reset"), TrafficResetText(ARecord.Reset)});
    if (ASection == TrafficStartSection) {
        entries.append({ASection, QStringLiteral("Carried"), carried.join(u',')});
    }
    return entries;
}

TTrafficCounters Difference(const TTrafficCounters& ACurrent, const TTrafficCounters& ABase) {
    return ACurrent - ABase;
}

namespace {

TTrafficRecord NextLast(const TTrafficRecord& ALast, const TTrafficRead& ARead,
                        const QDateTime& ANow) {
    TTrafficRecord next{ANow, ARead.Counters, ARead.ResetDate.date()};
    // The pair is kept from the previous record, so a later read still has a count to compare
    // with. A missing section reads as known zeros, hence the test of its time as well.
    if (!ARead.WimaxAnswered) {
        next.Counters.WDown = ALast.Counters.WDown;
        next.Counters.WUp = ALast.Counters.WUp;
        next.WimaxKnown = ALast.Time.isValid() && ALast.WimaxKnown;
    }
    return next;
}

}  // namespace

// Works in two passes: the first loop brings the baseline up to date, the second counts the day
// from it. With a baseline of 100, a last count of 500 and a current one of 30, 400 is carried,
// the baseline becomes 0 and the day shows 430.
TTrafficStep DecideTrafficStep(const TTrafficRecord& AStart, const TTrafficRecord& ALast,
                               const TTrafficRead& ARead, const QDateTime& ANow) {
    TTrafficStep step;
    step.Last = NextLast(ALast, ARead, ANow);
    if (!AStart.Time.isValid() || AStart.Time.date() != ANow.date()) {
        step.NewBaseline = true;
        step.BaselineChanged = true;
        // The empty braces are Carried: a new day takes over nothing from the one before.
        step.Baseline = {ANow, ARead.Counters, ARead.ResetDate.date(), {}, ARead.WimaxAnswered};
        return step;
    }
    TTrafficRecord& base = step.Baseline;
    base = AStart;
    // Only a record of today taken at or after the baseline tells what was counted before a
    // clearing; one written by hand or left from a refused write tells nothing.
    const bool lastKnown =
        ALast.Time.isValid() && ALast.Time.date() == ANow.date() && ALast.Time >= AStart.Time;
    // The date also reveals a clearing that the counts hide, when a counter has already grown past
    // its last value again.
    const bool clearedAll = ClearDateKnown(AStart.Reset) && ClearDateKnown(ARead.ResetDate) &&
                            ARead.ResetDate.date() != AStart.Reset;
    for (const TCounterKey& k : CounterKeys) {
        qint64& counter = base.Counters.*k.Field;
        qint64& carried = base.Carried.*k.Field;
        // A baseline of -300 becomes 300 carried and 0, which leaves the day's sum the same. This
        // comes before the WiMAX test below, so it is done even when that answer failed.
        if (counter < 0) {
            carried = SaturatedSub(carried, counter);
            counter = 0;
            step.BaselineChanged = true;
        }
        // A failed WiMAX answer reads as 0, which is neither a count nor a clearing.
        if (k.Wimax && !ARead.WimaxAnswered) {
            continue;
        }
        const qint64 current = ARead.Counters.*k.Field;
        // The first answer becomes the baseline itself, so WiMAX counts from this read on.
        if (k.Wimax && !AStart.WimaxKnown) {
            counter = current;
            step.BaselineChanged = true;
            continue;
        }
        const qint64 last = ALast.Counters.*k.Field;
        const bool lastWimaxKnown = !k.Wimax || ALast.WimaxKnown;
        // The comparison with the baseline needs no last record, so it still finds a drop when
        // lastKnown is false. An equal count is no drop.
        const bool dropped = (lastKnown && lastWimaxKnown && current < last) || current < counter;
        if (!clearedAll && !dropped) {
            continue;
        }
        // Without a known last count the day counts on from the clearing, from zero.
        if (lastKnown && lastWimaxKnown) {
            // Added to the earlier sum, since a day may see several clearings: 50 carried, a
            // baseline of 100 and a last count of 500 give 450.
            carried = ClampedSum({carried, std::max<qint64>(SaturatedSub(last, counter), 0)});
        }
        counter = 0;
        step.BaselineChanged = true;
    }
    // Must come before the loop that fills Today, which leaves WiMAX at its carried amount while
    // the flag is false.
    if (!AStart.WimaxKnown && ARead.WimaxAnswered) {
        base.WimaxKnown = true;
    }
    // Taking over the new date ends the clearing. With the old one kept, clearedAll would hold
    // again at the next read and the same traffic would be carried twice.
    if (ClearDateKnown(ARead.ResetDate) && (clearedAll || !ClearDateKnown(AStart.Reset))) {
        base.Reset = ARead.ResetDate.date();
        step.BaselineChanged = true;
    }
    for (const TCounterKey& k : CounterKeys) {
        // WiMAX as of the last read that had it; none yet since the baseline counts nothing.
        const bool counted = !k.Wimax || (base.WimaxKnown && step.Last.WimaxKnown);
        // Counts from step.Last, not from ARead, so a failed WiMAX answer leaves the day's figure
        // standing instead of dropping it.
        const qint64 since =
            counted ? SaturatedSub(step.Last.Counters.*k.Field, base.Counters.*k.Field) : 0;
        step.Today.*k.Field = ClampedSum({base.Carried.*k.Field, std::max<qint64>(since, 0)});
    }
    return step;
}

TTrafficUpdate UpdateTrafficFile(TSettingsFile& AFile, const TTrafficRead& ARead,
                                 const QDateTime& ANow, std::optional<TTrafficUnsaved>* AUnsaved) {
    const bool unsaved = AUnsaved != nullptr && AUnsaved->has_value();
    TTrafficUpdate update;
    update.Step = DecideTrafficStep(
        unsaved ? (*AUnsaved)->Start : ReadTrafficRecord(AFile, TrafficStartSection),
        unsaved ? (*AUnsaved)->Last : ReadTrafficRecord(AFile, TrafficLastSection), ARead, ANow);
    const TTrafficRecord& last = update.Step.Last;
    QList<TSettingsEntry> entries;
    // After a refused write the file still lacks the baseline, so it is written even if this step
    // did not change it.
    if (update.Step.BaselineChanged || unsaved) {
        entries = TrafficRecordEntries(TrafficStartSection, update.Step.Baseline);
    }
    entries += TrafficRecordEntries(TrafficLastSection, last);
    try {
        AFile.WriteEntries(entries);
        if (AUnsaved != nullptr) {
            AUnsaved->reset();
        }
    } catch (const ESettingsWriteError& e) {
        // The step stays valid for display. Both records are kept together, because the next
        // decision compares one with the other.
        update.Saved = false;
        update.Error = e.Message();
        if (AUnsaved != nullptr) {
            *AUnsaved = TTrafficUnsaved{update.Step.Baseline, last};
        }
    }
    return update;
}

TTrafficTable TrafficTable(const TTrafficCounters& c) {
    TTrafficTable t{};
    t[0] = {c.W2Down, c.W2Up, ClampedSum({c.W2Down, c.W2Up})};
    t[1] = {c.LteDown, c.LteUp, ClampedSum({c.LteDown, c.LteUp})};
    t[2] = {c.WDown, c.WUp, ClampedSum({c.WDown, c.WUp})};
    // The total row adds the counters themselves, not the sums of the rows above.
    t[3] = {ClampedSum({c.W2Down, c.LteDown, c.WDown}), ClampedSum({c.W2Up, c.LteUp, c.WUp}),
            ClampedSum({c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp})};
    return t;
}

QString TrafficCellText(qint64 ABytes, bool AUnits) {
    return AUnits ? KByte1024(ABytes, true, false, false)
                  : IntToCommaStr(ABytes) + QStringLiteral(" B");
}

QString FirstTabCaption(const QDateTime& ABaselineTime) {
    return QCoreApplication::translate("TrafficRules", "今日のアプリ初回起動から (%1 ～)")
        .arg(ABaselineTime.toString(QStringLiteral("M/d H:mm")));
}

QString SecondTabCaption(const QDateTime& AResetDate) {
    return QCoreApplication::translate("TrafficRules", "ルータのカウンタ (%1 ～)")
        .arg(AResetDate.toString(QStringLiteral("M/d")));
}

QString BatteryCaption(const QString& ADefCaption, int ABattLevel) {
    // Only %1 is replaced, so the percent sign after it stays: 80 gives "(BATT: 80%)".
    return ADefCaption + QStringLiteral(" (BATT: %1%)").arg(ABattLevel);
}

QString TrafficCopyText(const QList<QStringList>& ARows) {
    QString text;
    for (const QStringList& row : ARows) {
        text += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

bool DayChangeUpdates(const QDateTime& ANow, const QDate& ALastTickDate) {
    const QTime t = ANow.time();
    // True for the whole minute 0:00. An invalid ALastTickDate, with no tick to compare with, does
    // not count as a change of day.
    return (t.hour() == 0 && t.minute() == 0) ||
           (ALastTickDate.isValid() && ANow.date() != ALastTickDate);
}

int DayChangeIntervalMs(const QTime& ANow) {
    // A little past the minute, so that a timer firing a hair early still sees the new minute.
    constexpr int Margin = 200;
    // At 56.789 seconds past the minute this gives 60000 - 56789 + 200 = 3411. The result lies
    // between 201 and 60200, so it is never zero.
    return 60000 - (ANow.second() * 1000 + ANow.msec()) + Margin;
}
