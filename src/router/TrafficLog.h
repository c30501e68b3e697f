#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <initializer_list>

// The router's six byte counters: WiMAX 2+, LTE and WiMAX, received ("Down") and sent ("Up").
struct TTrafficCounters {
    qint64 W2Down = 0, W2Up = 0, LteDown = 0, LteUp = 0, WDown = 0, WUp = 0;
};

// Byte counts summed and taken apart without wrapping round: a result beyond 64 bits stops at
// the limit. The terms are summed wide, so that their order cannot push a total against a
// limit early. The counters add and subtract field by field.
qint64 ClampedSum(std::initializer_list<qint64> AValues);
qint64 SaturatedSub(qint64 ALeft, qint64 ARight);
TTrafficCounters operator+(const TTrafficCounters& ALeft, const TTrafficCounters& ARight);
TTrafficCounters operator-(const TTrafficCounters& ALeft, const TTrafficCounters& ARight);
// All six counters.
qint64 CountersTotal(const TTrafficCounters& ACounters);

// One read of the router's counters.
struct TTrafficRead {
    TTrafficCounters Counters;
    QDateTime ResetDate;
    // False when the WiMAX answer failed and its two counters read as 0 only for that reason.
    bool WimaxAnswered = true;
};

// Appends one row "yyyy/MM/dd HH:mm:ss,W2Down,W2Up,LteDown,LteUp,WDown,WUp" (local time of ANow,
// CR LF, UTF-8 without BOM) to the traffic file. A file that does not exist yet is created with
// the header line first; an existing file, even an empty one, is only ever appended to. Saves
// from several processes at once give one header and whole rows. False on any failure to open,
// create or write (a missing folder creates nothing) and for an invalid ANow.
bool AppendTrafficRow(const QString& AFileName, const TTrafficCounters& ACounters,
                      const QDateTime& ANow);

// AFolder + "/" (unless it already ends in one) + AToday as "yyyyMMdd" + "." + APrefix + ".log".
QString DailyTrafficFileName(const QString& AFolder, const QString& APrefix, const QDate& AToday);
