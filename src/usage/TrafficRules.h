#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <optional>

#include "history/HistoryRules.h"
#include "router/TrafficLog.h"
#include "shell/SettingsFile.h"

// One section of the settings file ("TrafficStart" or "Traffic").
struct TTrafficRecord {
    QDateTime Time;             // invalid when missing or unreadable
    TTrafficCounters Counters;  // 0 where missing or not a number
    QDate Reset;                // invalid when missing or unreadable
    // The baseline's own: what the day counted before the router cleared its counters, never
    // negative ("Carried": the baseline's time, then six numbers in the order of the counters).
    // One written for another baseline's time, or without a time, counts as 0 each: a version
    // that does not know the key takes the next day's baseline and leaves it behind.
    TTrafficCounters Carried{};
    // False while the baseline's WiMAX pair waits for a read whose WiMAX answer came (written
    // as "WDown" and "WUp" with empty values, which older versions read as 0).
    bool WimaxKnown = true;
};

extern const QString TrafficStartSection;  // the day's baseline
extern const QString TrafficLastSection;   // the last counters seen

// "Time" is written yyyy/MM/dd H:mm:ss, "Reset" yyyy/MM/dd; reading also takes months, days and
// minutes without their leading zeros, and a time without seconds.
QString TrafficTimeText(const QDateTime& ATime);
QDateTime ParseTrafficTime(const QString& AText);
QString TrafficResetText(const QDate& ADate);
QDate ParseTrafficReset(const QString& AText);

TTrafficRecord ReadTrafficRecord(const TSettingsFile& AFile, const QString& ASection);
// The section's keys for one save, in the order Time, W2Down, W2Up, LteDown, LteUp, WDown, WUp,
// Reset, and Carried in "TrafficStart" only. A WiMAX pair not known is written empty.
QList<TSettingsEntry> TrafficRecordEntries(const QString& ASection, const TTrafficRecord& ARecord);

TTrafficCounters Difference(const TTrafficCounters& ACurrent, const TTrafficCounters& ABase);

// What one successful read of the counters does to the day's baseline.
struct TTrafficStep {
    // The baseline is missing or of another day: a new one is taken from this read, and the
    // first tab is left as it was.
    bool NewBaseline = false;
    // The baseline to keep in "TrafficStart"; differs from the stored one after a new baseline,
    // after the router cleared its counters, and when it learns what it lacked.
    TTrafficRecord Baseline;
    bool BaselineChanged = false;
    // Today's traffic (what was carried plus current minus baseline), never negative; meaningful
    // only without a new baseline.
    TTrafficCounters Today;
    // The record of the last counters seen, for "Traffic": this read's, with the WiMAX pair of
    // the last read whose WiMAX answer came when this one's failed.
    TTrafficRecord Last;
};

// AStart and ALast are the two sections as read. When the router cleared counters since the
// last read of today (a counter below the last one seen or below the baseline, or a known clear
// date other than the baseline's), what the day counted up to that last read is carried on top
// of what it carried already, and the baseline of those counters becomes 0, so that the day
// keeps it and counts on from zero. A read without a clear date is no clearing
// (ClearDateKnown). A failed WiMAX answer is neither a count nor a clearing: WiMAX is counted
// from the last read whose WiMAX answer came, as the usage history does. A negative counter in
// the baseline, as older versions wrote after a clearing, is carried the same way. A baseline
// whose WiMAX pair or clear date is not known takes them from the first read that has them.
TTrafficStep DecideTrafficStep(const TTrafficRecord& AStart, const TTrafficRecord& ALast,
                               const TTrafficRead& ARead, const QDateTime& ANow);

// What a refused update would have written: used in place of the file until a write goes
// through again, so that a settings file that cannot be written still gives the day's figures.
struct TTrafficUnsaved {
    TTrafficRecord Start;
    TTrafficRecord Last;
};

// A whole update against the settings file: reads both sections (or AUnsaved when set),
// decides, and writes the baseline when it changed (or was unsaved) and "Traffic", in one save.
// When the write is refused, Saved is false, Error says why and AUnsaved keeps both sections;
// the step still holds what the lists show. A write that goes through clears AUnsaved.
struct TTrafficUpdate {
    TTrafficStep Step;
    bool Saved = true;
    QString Error;
};
TTrafficUpdate UpdateTrafficFile(TSettingsFile& AFile, const TTrafficRead& ARead,
                                 const QDateTime& ANow,
                                 std::optional<TTrafficUnsaved>* AUnsaved = nullptr);

// The four rows of a list ("WiMAX2+", "LTE", "WiMAX", "合計"), each received, sent and sum.
using TTrafficTable = std::array<std::array<qint64, 3>, 4>;
// The rows' names as the sources of their translations: shown through TrafficRowName.
extern const std::array<const char*, 4> TrafficRowNames;
QString TrafficRowName(size_t ARow);
TTrafficTable TrafficTable(const TTrafficCounters& ACounters);

// A cell: KByte1024 (MB, no GB, with a blank; empty when negative) while AUnits is set, else
// the count with thousands separators and " B".
QString TrafficCellText(qint64 ABytes, bool AUnits);

QString FirstTabCaption(const QDateTime& ABaselineTime);  // 今日のアプリ初回起動から (m/d h:nn ～)
QString SecondTabCaption(const QDateTime& AResetDate);  // ルータのカウンタ (m/d ～)
QString BatteryCaption(const QString& ADefCaption, int ABattLevel);  // ADefCaption (BATT: N%)

// Each row's cells joined by tabs, each row ended by CR LF.
QString TrafficCopyText(const QList<QStringList>& ARows);

// The clock tick renews the baseline at 0:00, and on the first tick of a day that a suspend or
// a late timer made it miss.
bool DayChangeUpdates(const QDateTime& ANow, const QDate& ALastTickDate);
// Milliseconds from ANow to just after the next full minute.
int DayChangeIntervalMs(const QTime& ANow);
