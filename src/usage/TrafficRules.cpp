#include "usage/TrafficRules.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

#include "common/CommonLib.h"
#include "shell/SettingsFile.h"

const QString TrafficStartSection = QStringLiteral("TrafficStart");
const QString TrafficLastSection = QStringLiteral("Traffic");

const std::array<QString, 4> TrafficRowNames = {QStringLiteral("WiMAX2+"), QStringLiteral("LTE"),
                                                QStringLiteral("WiMAX"), QStringLiteral("合計")};

namespace {

// The six counters with their keys, in the order they are written.
using TCounterField = qint64 TTrafficCounters::*;
struct TCounterKey {
    const char* Key;
    TCounterField Field;
    bool Wimax;
};
const std::array<TCounterKey, 6> CounterKeys = {{
    {"W2Down", &TTrafficCounters::W2Down, false},
    {"W2Up", &TTrafficCounters::W2Up, false},
    {"LteDown", &TTrafficCounters::LteDown, false},
    {"LteUp", &TTrafficCounters::LteUp, false},
    {"WDown", &TTrafficCounters::WDown, true},
    {"WUp", &TTrafficCounters::WUp, true},
}};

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
    record.Reset =
        ParseTrafficReset(AFile.ReadString(ASection, QStringLiteral("Reset"), QString()));
    return record;
}

void WriteTrafficRecord(TSettingsFile& AFile, const QString& ASection,
                        const TTrafficRecord& ARecord) {
    AFile.WriteString(ASection, QStringLiteral("Time"), TrafficTimeText(ARecord.Time));
    for (const TCounterKey& k : CounterKeys) {
        AFile.WriteInt64(ASection, QLatin1String(k.Key), ARecord.Counters.*k.Field);
    }
    AFile.WriteString(ASection, QStringLiteral("Reset"), TrafficResetText(ARecord.Reset));
}

qint64 SaturatedSub(qint64 ALeft, qint64 ARight) {
    qint64 r = 0;
    if (qSubOverflow(ALeft, ARight, &r)) {
        return ARight > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return r;
}

TTrafficCounters Difference(const TTrafficCounters& ACurrent, const TTrafficCounters& ABase) {
    TTrafficCounters d;
    for (const TCounterKey& k : CounterKeys) {
        d.*k.Field = SaturatedSub(ACurrent.*k.Field, ABase.*k.Field);
    }
    return d;
}

TTrafficStep DecideTrafficStep(const TTrafficRecord& AStart, const TTrafficRecord& ALast,
                               const TTrafficRead& ARead, const QDateTime& ANow) {
    TTrafficStep step;
    if (!AStart.Time.isValid() || AStart.Time.date() != ANow.date()) {
        step.NewBaseline = true;
        step.BaselineChanged = true;
        step.Baseline = {ANow, ARead.Counters, ARead.ResetDate.date()};
        return step;
    }
    step.Baseline = AStart;
    // Only a record of today taken at or after the baseline tells what was counted before a
    // clearing; one written by hand or left from a refused write tells nothing.
    const bool lastKnown =
        ALast.Time.isValid() && ALast.Time.date() == ANow.date() && ALast.Time >= AStart.Time;
    const bool clearedAll = AStart.Reset.isValid() && ARead.ResetDate.date() != AStart.Reset;
    for (const TCounterKey& k : CounterKeys) {
        const qint64 current = ARead.Counters.*k.Field;
        const qint64 last = ALast.Counters.*k.Field;
        // A failed WiMAX answer reads as 0, which is no clearing.
        const bool dropped = lastKnown && current < last && (!k.Wimax || ARead.WimaxAnswered);
        if (!clearedAll && !dropped) {
            continue;
        }
        qint64& base = step.Baseline.Counters.*k.Field;
        // Without a known last count the day counts on from the clearing, from zero.
        base = lastKnown ? SaturatedSub(base, last) : std::min<qint64>(base, 0);
        step.BaselineChanged = true;
    }
    if (step.BaselineChanged) {
        step.Baseline.Reset = ARead.ResetDate.date();
    }
    step.Today = Difference(ARead.Counters, step.Baseline.Counters);
    return step;
}

TTrafficUpdate UpdateTrafficFile(TSettingsFile& AFile, const TTrafficRead& ARead,
                                 const QDateTime& ANow) {
    TTrafficUpdate update;
    update.Step = DecideTrafficStep(ReadTrafficRecord(AFile, TrafficStartSection),
                                    ReadTrafficRecord(AFile, TrafficLastSection), ARead, ANow);
    try {
        if (update.Step.BaselineChanged) {
            WriteTrafficRecord(AFile, TrafficStartSection, update.Step.Baseline);
        }
        WriteTrafficRecord(AFile, TrafficLastSection,
                           {ANow, ARead.Counters, ARead.ResetDate.date()});
    } catch (const ESettingsWriteError&) {
        update.Saved = false;
    }
    return update;
}

TTrafficTable TrafficTable(const TTrafficCounters& c) {
    TTrafficTable t{};
    t[0] = {c.W2Down, c.W2Up, ClampedSum({c.W2Down, c.W2Up})};
    t[1] = {c.LteDown, c.LteUp, ClampedSum({c.LteDown, c.LteUp})};
    t[2] = {c.WDown, c.WUp, ClampedSum({c.WDown, c.WUp})};
    t[3] = {ClampedSum({c.W2Down, c.LteDown, c.WDown}), ClampedSum({c.W2Up, c.LteUp, c.WUp}),
            ClampedSum({c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp})};
    return t;
}

QString TrafficCellText(qint64 ABytes, bool AUnits) {
    return AUnits ? KByte1024(ABytes, true, false, false)
                  : IntToCommaStr(ABytes) + QStringLiteral(" B");
}

QString FirstTabCaption(const QDateTime& ABaselineTime) {
    return QStringLiteral("今日のアプリ初回起動から (") +
           ABaselineTime.toString(QStringLiteral("M/d H:mm")) + QStringLiteral(" \uFF5E)");
}

QString SecondTabCaption(const QDateTime& AResetDate) {
    return QStringLiteral("ルータのカウンタ (") + AResetDate.toString(QStringLiteral("M/d")) +
           QStringLiteral(" \uFF5E)");
}

QString BatteryCaption(const QString& ADefCaption, int ABattLevel) {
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
    return (t.hour() == 0 && t.minute() == 0) ||
           (ALastTickDate.isValid() && ANow.date() != ALastTickDate);
}

int DayChangeIntervalMs(const QTime& ANow) {
    // A little past the minute, so that a timer firing a hair early still sees the new minute.
    constexpr int Margin = 200;
    return 60000 - (ANow.second() * 1000 + ANow.msec()) + Margin;
}
