#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

// Section "Quota" of the settings file: the traffic limits the usage history watches.
// The settings file's section of the limits, the forecast and the mode guards.
inline const QString QuotaSection = QStringLiteral("Quota");

struct TQuotaSettings {
    qint32 RecentDays = 3;     // the rolling window: today and the days before it
    qint64 RecentMB = 0;       // WiMAX 2+ and LTE over the window; 0 = no limit
    qint64 MonthLteMB = 0;     // LTE since the first of the month; 0 = no limit
    qint32 AlertPercent = 80;  // the first warning, before the one at 100 %
    // The evening the network slows a line down once the recent limit is reached, in local
    // time; it ends the next morning when EveningTo is before EveningFrom, and lasts 24 hours
    // when they are equal. Both invalid: no evening, the limit is judged on the rolling window
    // alone.
    QTime EveningFrom{18, 0};
    QTime EveningTo{2, 0};
    qint64 MonthMB = 0;  // WiMAX 2+ and LTE since the first of the month; 0 = no limit

    bool HasEvening() const { return EveningFrom.isValid() && EveningTo.isValid(); }
};

inline constexpr qint32 RecentDaysMin = 1;
inline constexpr qint32 RecentDaysMax = 31;
inline constexpr qint64 QuotaMBMax = 10'000'000;  // 0 .. this; about 10 TB
inline constexpr qint32 AlertPercentMin = 1;
inline constexpr qint32 AlertPercentMax = 100;

// Reads the section; a missing or unreadable key gives its default, an out-of-range number the
// nearest end of its range. EveningFrom and EveningTo ("HH:MM") both empty: no evening.
TQuotaSettings ReadQuotaSettings(const QString& AIniFileName);

// Writes the section's keys in one save, all or none; throws ESettingsWriteError.
void WriteQuotaSettings(const QString& AIniFileName, const TQuotaSettings& ASettings);
