#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "status/StatusSnapshot.h"

// How "roamlet --status" words a snapshot: one line for a status bar, or one JSON object for
// scripts and for waybar, which takes its own keys from it (text, tooltip, class, percentage).

// One line for a status bar: "WiMAX2+ 電波 3/4 電池 80% ハイスピード 今日 1.2 GB 3日間 8.5/10 GB
// 今月LTE 3.0/7 GB 明日の夜まで あと 1.5 GB"; the usage and the evening as the tray's hint words
// them.
QString StatusLine(const TStatusSnapshot& ASnapshot);

// The same words a line per topic (the router, the mode, the usage), for a bar's tooltip.
QString StatusTooltip(const TStatusSnapshot& ASnapshot);

// One word a bar can style by, the most pressing first: "disconnected" (no reading, or the router
// is on no network), "limited" (tonight's evening is on and limited), "unknown" (whether tonight's
// evening is limited cannot be told), "warning" (a total at its warning level, or a limited evening
// ahead), else "normal".
QString StatusClass(const TStatusSnapshot& ASnapshot);

// The JSON object: every key always there, null when unknown or not set; "text" is StatusLine,
// "error" the reason of a snapshot without a reading (StatusFailure). Without a reading, "text"
// is that reason and the tooltip puts it above what the history still knows; in no-limit mode
// "limited_now" is false whatever tonight's verdict.
QJsonObject StatusJson(const TStatusSnapshot& ASnapshot);

// What the running instance answers a status request with: the snapshot's JSON (a snapshot
// without a reading included: the disconnected state), or, when it can make no status at all,
// an object with the one key "error", which the asking side prints as a failure.
QByteArray StatusAnswerText(const TStatusSnapshot& ASnapshot);
QByteArray StatusErrorText(const QString& AReason);

// A date and time as ISO 8601 with its offset from UTC: "2026-12-16T18:00:00+09:00".
QString IsoLocalText(const QDateTime& ATime);
