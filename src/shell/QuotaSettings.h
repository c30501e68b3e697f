#pragma once

#include <QString>
#include <QtGlobal>

// Section "Quota" of the settings file: the traffic limits the usage history watches.
struct TQuotaSettings {
    qint32 RecentDays = 3;     // the rolling window: today and the days before it
    qint64 RecentMB = 0;       // all networks over the window; 0 = no limit
    qint64 MonthLteMB = 0;     // LTE since the first of the month; 0 = no limit
    qint32 AlertPercent = 80;  // the first warning, before the one at 100 %
};

inline constexpr qint32 RecentDaysMin = 1;
inline constexpr qint32 RecentDaysMax = 31;
inline constexpr qint64 QuotaMBMax = 10'000'000;  // 0 .. this; about 10 TB
inline constexpr qint32 AlertPercentMin = 1;
inline constexpr qint32 AlertPercentMax = 100;

// Reads the four keys; a missing or unreadable one gives its default, an out-of-range one the
// nearest end of its range.
TQuotaSettings ReadQuotaSettings(const QString& AIniFileName);

// Writes the four keys, in order; throws ESettingsWriteError, leaving later keys unwritten.
void WriteQuotaSettings(const QString& AIniFileName, const TQuotaSettings& ASettings);
