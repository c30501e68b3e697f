#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "history/HistoryRules.h"
#include "shell/QuotaSettings.h"

// The warnings of the limits: they name the evening a full window slows down, so they stand
// beside both the history's and the evening's rules.

// A warning one total raises when its lower bound reaches a level: its kind and window name it in
// the database, with its level.
struct TQuotaAlert {
    QString Key;    // "recent:2026-12-14+3", "month-lte:2026-12", "month:2026-12"
    int Level = 0;  // the percent it is about: AlertPercent or 100
    QString Text;
};

// The warnings due for the totals: for each limit set, the highest level reached (100, else
// AlertPercent), and every lower level with it, so that a later read does not raise them again.
// Levels already taken are for the caller to filter out. The recent window's at 100 % names the
// evening it slows down, when there is an evening.
QList<TQuotaAlert> DueQuotaAlerts(const THistoryTotals& ATotals, const TQuotaSettings& AQuota,
                                  const QDate& AToday);
