#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "history/HistoryRules.h"

// The usage history: an SQLite database of the bytes moved per hour, network and direction,
// the last counters booked, and what must happen once only (the warnings and notices given, the
// guards' steps), each remembered under a key at a level. Used from one thread only.
//
// A database that cannot be opened, read or written (damaged, locked, a read-only folder, a
// newer schema) pauses the history: one line goes to standard error, the calls below answer
// false or nothing, and each later call tries again. The file is never deleted or replaced.
//
// Opened read-only, it never creates, migrates or writes the database: a missing or empty one is
// no history (quietly: nothing was booked yet), and Record and Remember answer false.
class TUsageHistory {
public:
    enum class TAccess { ReadWrite, ReadOnly };

    explicit TUsageHistory(const QString& AFileName, TAccess AAccess = TAccess::ReadWrite);
    ~TUsageHistory();
    TUsageHistory(const TUsageHistory&) = delete;
    TUsageHistory& operator=(const TUsageHistory&) = delete;

    const QString& FileName() const { return FFileName; }
    bool Paused() const { return !FOpen; }

    // Books the bytes moved since the last booked read to the date and hour of ANow, in one
    // transaction; when that read was on an earlier day, they are kept as one span from it to
    // ANow instead (see THistorySpan). The first read ever books nothing: it is where counting
    // starts. A read that cannot be booked is not lost: the next one that can covers it.
    bool Record(const TTrafficRead& ARead, const QDateTime& ANow);

    // Every day from AFrom to ATo, oldest first, days without traffic included: what certainly
    // moved on each (spans left out).
    std::optional<QList<THistoryDay>> Days(const QDate& AFrom, const QDate& ATo);
    // The spans that touch AFrom to ATo, by their end.
    std::optional<QList<THistorySpan>> Spans(const QDate& AFrom, const QDate& ATo);
    // Days and Spans together, as bounds, unknown before the first read.
    std::optional<TDailyTotals> Bounds(const QDate& AFrom, const QDate& ATo);
    // Every day from the first booked one to the last, each span's bytes on the day of the read
    // that booked it (the export's view); empty when nothing is booked.
    std::optional<QList<THistoryDay>> AllDays();

    std::optional<THistoryTotals> Totals(const TQuotaSettings& AQuota, const QDate& AToday);

    // The counters of the last booked read; none before the first, or while paused.
    std::optional<THistoryReading> LastReading();

    // Remembers AKey at ALevel (a warning given at that level, a guard's step); true only the
    // first time.
    bool Remember(const QString& AKey, int ALevel, const QDateTime& ANow);
    // Takes back ALevel of AKey (a step remembered before it was made, which did not take).
    void Forget(const QString& AKey, int ALevel);
    // The highest level remembered for AKey; 0 when none is, nothing while paused.
    std::optional<int> RememberedLevel(const QString& AKey);

private:
    bool Open();
    void Pause(const QString& AReason);
    // The first read's time; invalid for an older database read as it stands.
    std::optional<QDateTime> CountingStart();

    const QString FFileName;
    const TAccess FAccess;
    const QString FConnection;
    bool FOpen = false;
    bool FReported = false;
    bool FSpans = false;     // the database keeps spans (a read-only one may be older)
    bool FCounting = false;  // and when counting started
};

// $XDG_DATA_HOME/Roamlet/usage.sqlite (~/.local/share/Roamlet/usage.sqlite by default).
QString UserUsageHistoryFileName();
