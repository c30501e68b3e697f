#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The zero date-time, 1899-12-30 00:00 local time: what a missing date reads as.
QDateTime ZeroDateTime();

// Whether a clear date says anything: an answer without one (missing or unreadable) reads as
// the zero date-time, and a change to or from it is no clearing of the counters.
bool ClearDateKnown(const QDateTime& ADate);
bool ClearDateKnown(const QDate& ADate);  // a clear date stored without its time

// Reads the router's "MonthLastClearTime": year/month/day or year-month-day (four-digit year,
// one- or two-digit month and day), optionally followed by a blank (or "T") and a time of day
// H:mm or H:mm:ss, as local time; blanks around the whole are allowed. Text that is no such
// date-time gives ZeroDateTime() with *varOk false.
QDateTime ParseClearTime(const QString& AText, bool* varOk = nullptr);
