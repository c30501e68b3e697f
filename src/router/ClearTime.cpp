/*
 * Parses clear dates, with the zero date-time as the one mark for "none": what ParseClearTime
 * returns on failure is what ClearDateKnown turns down.
 */
#include "router/ClearTime.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

QDateTime ZeroDateTime() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
}

bool ClearDateKnown(const QDateTime& ADate) {
    return ADate.isValid() && ADate != ZeroDateTime();
}

bool ClearDateKnown(const QDate& ADate) {
    return ADate.isValid() && ADate != ZeroDateTime().date();
}

QDateTime ParseClearTime(const QString& AText, bool* varOk) {
    // The \2 demands the same separator twice, so 2024/3-1 is refused.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*([0-9]{4})([/-])([0-9]{1,2})\2([0-9]{1,2})(?:[ T]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?\s*$)"));
    if (varOk) {
        *varOk = false;
    }
    const QRegularExpressionMatch m = form.match(AText);
    if (!m.hasMatch()) {
        return ZeroDateTime();
    }
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // Groups that matched nothing read as 0, so 2024-3-1 alone means midnight.
    const QTime time(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
    const QDateTime result(date, time, Qt::LocalTime);
    // The pattern only counts digits: 2024-2-30 matches it and is turned down here.
    if (!date.isValid() || !time.isValid() || !result.isValid()) {
        return ZeroDateTime();
    }
    if (varOk) {
        *varOk = true;
    }
    return result;
}
