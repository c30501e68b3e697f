/*
 * Keeps the traffic counted so far in an SQLite file and answers questions about it. Record
 * compares a new read of the counters with the row left by the read before, books the difference
 * to an hour or a span and replaces that row, in one transaction. Days, Spans and CountingStart
 * fetch what was booked; Bounds and Totals build on them. Public calls reach the database through
 * Open, so a paused history can recover at the next call. Failures travel as ESqlFailure from Run
 * or TTransaction to the calling method's catch, which hands the reason to Pause.
 */
#include "history/UsageHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <iterator>
#include <utility>

#include "common/ProgramLog.h"
#include "history/HistoryLog.h"
#include "shell/WritableEntry.h"

namespace {

// Has to equal the number of entries in Schema: Open runs Schema[version] for each version below
// this one, so a new step needs both a new entry and a higher number here.
constexpr int SchemaVersion = 3;
// Fixed width with the year first, so BETWEEN, MIN and MAX on the stored text follow the order of
// the dates. It also equals the first ten characters of an ISO time, which AllDays relies on when
// it cuts a span's end down to its day.
const QString DayFormat = QStringLiteral("yyyy-MM-dd");

// The statements that take a database of each version to the next: Schema[v] from v to v + 1.
const char* const Schema1[] = {
    "CREATE TABLE hourly (day TEXT NOT NULL, hour INTEGER NOT NULL,"
    " w2_down INTEGER NOT NULL DEFAULT 0, w2_up INTEGER NOT NULL DEFAULT 0,"
    " lte_down INTEGER NOT NULL DEFAULT 0, lte_up INTEGER NOT NULL DEFAULT 0,"
    " wimax_down INTEGER NOT NULL DEFAULT 0, wimax_up INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (day, hour)) WITHOUT ROWID",
    "CREATE TABLE reading (id INTEGER PRIMARY KEY CHECK (id = 1), time TEXT NOT NULL,"
    " w2_down INTEGER NOT NULL, w2_up INTEGER NOT NULL, lte_down INTEGER NOT NULL,"
    " lte_up INTEGER NOT NULL, wimax_down INTEGER NOT NULL, wimax_up INTEGER NOT NULL,"
    " reset TEXT)",
    "CREATE TABLE alerts (key TEXT NOT NULL, level INTEGER NOT NULL, time TEXT NOT NULL,"
    " PRIMARY KEY (key, level)) WITHOUT ROWID",
};
// Bookings whose read came on a later day than the read before it, kept whole instead of in
// "hourly". Older versions booked such bytes to the read's hour: those rows stay as they are.
const char* const Schema2[] = {
    "CREATE TABLE spans (start TEXT NOT NULL, end TEXT NOT NULL,"
    " w2_down INTEGER NOT NULL DEFAULT 0, w2_up INTEGER NOT NULL DEFAULT 0,"
    " lte_down INTEGER NOT NULL DEFAULT 0, lte_up INTEGER NOT NULL DEFAULT 0,"
    " wimax_down INTEGER NOT NULL DEFAULT 0, wimax_up INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX spans_end ON spans (end)",
};
// When counting started: the days before the first read are unknown. An older database gets the
// earliest time it shows, the hour of its first booking or its last read.
const char* const Schema3[] = {
    "CREATE TABLE counting (id INTEGER PRIMARY KEY CHECK (id = 1), since TEXT NOT NULL)",
    "INSERT INTO counting (id, since) SELECT 1, MIN(t) FROM ("
    " SELECT day || printf('T%02d:00:00', hour) AS t FROM hourly"
    " UNION ALL SELECT min(start, end) FROM spans UNION ALL SELECT time FROM reading)"
    " HAVING MIN(t) IS NOT NULL",
};
// The index is the version a step starts from, one less than the number in the array's name:
// Schema[0] is Schema1 and turns an empty database into version 1.
const QList<QList<const char*>> Schema = {
    QList<const char*>(std::begin(Schema1), std::end(Schema1)),
    QList<const char*>(std::begin(Schema2), std::end(Schema2)),
    QList<const char*>(std::begin(Schema3), std::end(Schema3)),
};

// Qt keeps connections in one registry per process, and adding a name that is already there
// replaces the older connection. The serial gives two histories open at once, even on the same
// file, a connection each.
QString NewConnectionName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("roamlet-history-%1").arg(++serial);
}

// A statement that failed, with the database's reason.
struct ESqlFailure {
    // Ends up in the log line that Pause writes, so Open also throws it for a refusal of its own,
    // such as a schema that is too new.
    QString Reason;
};

// Prepares, binds by position and executes, turning a failure of either step into ESqlFailure, so
// callers need a try block but no checks. The query comes back standing before its first row: a
// SELECT's caller must call next() before reading a value.
QSqlQuery Run(const QSqlDatabase& ADb, const QString& ASql, const QVariantList& AValues = {}) {
    QSqlQuery q(ADb);
    if (!q.prepare(ASql)) {
        throw ESqlFailure{q.lastError().text()};
    }
    for (const QVariant& v : AValues) {
        q.addBindValue(v);
    }
    if (!q.exec()) {
        throw ESqlFailure{q.lastError().text()};
    }
    return q;
}

// One transaction: begun at construction, rolled back unless committed.
class TTransaction {
public:
    // When the transaction cannot begin, the throw leaves the object unconstructed, so the
    // destructor does not run and nothing is rolled back that was never begun.
    explicit TTransaction(QSqlDatabase ADb) : FDb(std::move(ADb)) {
        if (!FDb.transaction()) {
            throw ESqlFailure{FDb.lastError().text()};
        }
    }
    // Also runs while an ESqlFailure unwinds the stack, hence before the catch block lets Pause
    // close the connection. A plain return without Commit discards the work in the same way.
    ~TTransaction() {
        if (!FDone) {
            FDb.rollback();
        }
    }
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit() {
        if (!FDb.commit()) {
            throw ESqlFailure{FDb.lastError().text()};  // the destructor rolls back
        }
        // Set only after the commit succeeded, so a failed one still counts as open work for the
        // destructor.
        FDone = true;
    }

private:
    QSqlDatabase FDb;
    bool FDone = false;
};

// Gives whole seconds, and no offset for a local time: "2026-12-14T08:05:00". StoredReading, Spans
// and CountingStart parse the same format back.
QString TimeText(const QDateTime& ATime) {
    return ATime.toString(Qt::ISODate);
}

// Gives nothing when no read has been booked yet; a failed query throws instead, so callers can
// tell the two apart. The counters are filled by position, so the order of the columns in the
// SELECT must stay that of the fields.
std::optional<THistoryReading> StoredReading(const QSqlDatabase& ADb) {
    QSqlQuery q = Run(ADb, QStringLiteral("SELECT w2_down, w2_up, lte_down, lte_up, wimax_down,"
                                          " wimax_up, reset, time FROM reading WHERE id = 1"));
    if (!q.next()) {
        return std::nullopt;
    }
    THistoryReading r;
    r.Counters = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                  q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong()};
    // Record stores an unknown reset date as NULL, which arrives here as an empty text and parses
    // to an invalid date again.
    r.ResetDate = QDateTime::fromString(q.value(6).toString(), Qt::ISODate);
    r.Time = QDateTime::fromString(q.value(7).toString(), Qt::ISODate);
    return r;
}

}  // namespace

QString UserUsageHistoryFileName() {
    // The generic location leaves out the application's and organisation's names, so the path does
    // not change with what a program sets for them.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Roamlet/usage.sqlite");
}

// Tries to open at once but ignores the result: after a failure Paused() is true and the next call
// tries again.
TUsageHistory::TUsageHistory(const QString& AFileName, TAccess AAccess)
    : FFileName(AFileName), FAccess(AAccess), FConnection(NewConnectionName()) {
    Open();
}

// The inner block ends the life of the local handle before removeDatabase, because Qt warns about
// a connection that is removed while a QSqlDatabase still refers to it.
TUsageHistory::~TUsageHistory() {
    {
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
}

// Returns at once when already open. Otherwise it goes from the cheap checks to the costly ones:
// driver, file, access, version, migration. Real failures go through Pause and are logged; a
// read-only history without a booked database returns false silently. FOpen is set only at the
// very end, so a half-finished attempt counts as closed.
bool TUsageHistory::Open() {
    if (FOpen) {
        return true;
    }
    const bool readOnly = FAccess == TAccess::ReadOnly;
    // Registered once and kept while paused, since Pause only closes it; later attempts reuse the
    // same connection.
    if (!QSqlDatabase::contains(FConnection)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
        db.setDatabaseName(FFileName);
        // A lock held by another program fails a write after this long instead of hanging.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
    }
    // The false stops Qt from opening a closed connection by itself, which would bypass the checks
    // below. The other lookups in this unit pass it for the same reason.
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    if (!db.isValid()) {
        Pause(QStringLiteral("the SQLite driver of Qt is missing (libqt6sql6-sqlite)"));
        return false;
    }
    const QFileInfo file(FFileName);
    if (readOnly) {
        if (!file.exists()) {
            return false;  // nothing booked yet
        }
        // A reader of a database in WAL mode makes its "-wal" and "-shm" files when they are
        // missing, and cannot remove them. Without a "-wal" file everything booked is in the
        // file itself, which is then read as it stands, touching nothing.
        const bool walMissing = !QFileInfo::exists(FFileName + QStringLiteral("-wal"));
        // Set anew at each attempt, as the "-wal" file may have come or gone since the last one.
        // Full encoding keeps a "?" or "#" in the path from being taken for the start of the URI's
        // parameters.
        db.setDatabaseName(
            walMissing ? QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                             QStringLiteral("?mode=ro&immutable=1")
                       : FFileName);
        // The URI option is needed for "mode" and "immutable" to be understood; without it SQLite
        // would take the whole text for a file name.
        db.setConnectOptions(
            walMissing ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                       : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=250"));
    } else {
        // Read-only marks are honoured even where the access rights would allow writing.
        QDir().mkpath(file.absolutePath());
        // A file that does not exist yet is judged by the folder it would be created in, which is
        // why the folder is made first.
        if (file.exists() ? !WritableEntry(file) : !WritableEntry(QFileInfo(file.absolutePath()))) {
            Pause(QStringLiteral("not writable"));
            return false;
        }
    }
    if (!db.open()) {
        Pause(db.lastError().text());
        return false;
    }
    try {
        // A file that is no database fails here, before anything is written to it.
        QSqlQuery v = Run(db, QStringLiteral("PRAGMA user_version"));
        // SQLite reports 0 for a database that never had a version set, so a new file starts at
        // Schema[0].
        const int stored = v.next() ? v.value(0).toInt() : 0;
        // Ends the read here, because the journal mode cannot be switched to WAL while a read is
        // still under way.
        v.finish();
        if (stored > SchemaVersion) {
            throw ESqlFailure{QStringLiteral("written by a newer version (schema %1)").arg(stored)};
        }
        if (readOnly && stored == 0) {
            db.close();
            return false;  // an empty file: nothing booked yet
        }
        // Tells the readers which tables they may query. Opened read-only, version 1 has neither
        // table and version 2 has spans only; a writer brings the file to the current version
        // below, so both hold once Open succeeds.
        FSpans = readOnly ? stored >= 2 : true;
        FCounting = readOnly ? stored >= 3 : true;
        if (!readOnly) {
            // Has to come before the migration's transaction, as SQLite does not switch to WAL
            // inside one.
            QSqlQuery mode = Run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            mode.finish();
            Run(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        if (!readOnly && stored < SchemaVersion) {
            // The steps and the new version number are committed together. A database at version 1
            // runs Schema[1] and Schema[2] and is then marked 3; if one statement fails it stays
            // at version 1 with its old tables, and the next attempt starts over.
            TTransaction transaction(db);
            for (int version = stored; version < SchemaVersion; ++version) {
                for (const char* statement : Schema[version]) {
                    Run(db, QString::fromLatin1(statement));
                }
            }
            Run(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
            transaction.Commit();
        }
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return false;
    }
    FOpen = true;
    // A failure after this success is news again and gets its own log line.
    FReported = false;
    return true;
}

// Closes the connection but keeps it registered, so that Open can use it again. FReported limits
// the log to one line per run of failures, however many calls retry in between.
void TUsageHistory::Pause(const QString& AReason) {
    {
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    FOpen = false;
    if (!FReported) {
        FReported = true;
        LogLine(HistoryLog(), QStringLiteral("usage history paused: %1: %2")
                                  .arg(QDir::toNativeSeparators(FFileName), AReason.trimmed()));
    }
}

// Booking the difference and storing the new counters must succeed or fail together: bytes booked
// without the new row would be booked again by the next read, and a new row without the booking
// would lose them.
bool TUsageHistory::Record(const TTrafficRead& ARead, const QDateTime& ANow) {
    if (FAccess == TAccess::ReadOnly || !Open()) {
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    try {
        TTransaction transaction(db);
        const std::optional<THistoryReading> previous = StoredReading(db);
        if (!previous && !ARead.WimaxAnswered) {
            // Counting starts from a whole read: a WiMAX pair missing now would be booked
            // whole by the next read that has it.
            return true;
        }
        // Becomes the stored row, and so the reading that the next call takes its difference from.
        // The first read starts from an empty one.
        const THistoryReading next = NextReading(previous.value_or(THistoryReading{}), ARead);
        if (!previous) {
            // The table holds one row, and IGNORE keeps a start that is already there, such as one
            // the migration derived from older bookings.
            Run(db, QStringLiteral("INSERT OR IGNORE INTO counting (id, since) VALUES (1, ?)"),
                {TimeText(ANow)});
        }
        if (previous) {
            const TTrafficCounters d = ReadingDelta(*previous, ARead);
            // How much of a difference fell before midnight is unknown. Reads at 23:50 and 00:10
            // therefore give a span, while reads at 10:50 and 11:05 book everything to hour 11.
            // When nothing moved no row is added, but the stored reading still advances.
            if (DayTotal(d) != 0 && CrossesMidnight(previous->Time, ANow)) {
                Run(db,
                    QStringLiteral(
                        "INSERT INTO spans (start, end, w2_down, w2_up, lte_down,"
                        " lte_up, wimax_down, wimax_up) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {TimeText(previous->Time), TimeText(ANow), d.W2Down, d.W2Up, d.LteDown, d.LteUp,
                     d.WDown, d.WUp});
            } else if (DayTotal(d) != 0) {
                // Several reads in one hour share a row: 300 bytes already there and 200 new ones
                // leave 500.
                Run(db,
                    QStringLiteral(
                        "INSERT INTO hourly (day, hour, w2_down, w2_up, lte_down, lte_up,"
                        " wimax_down, wimax_up) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                        " ON CONFLICT (day, hour) DO UPDATE SET"
                        " w2_down = w2_down + excluded.w2_down,"
                        " w2_up = w2_up + excluded.w2_up,"
                        " lte_down = lte_down + excluded.lte_down,"
                        " lte_up = lte_up + excluded.lte_up,"
                        " wimax_down = wimax_down + excluded.wimax_down,"
                        " wimax_up = wimax_up + excluded.wimax_up"),
                    {ANow.date().toString(DayFormat), ANow.time().hour(), d.W2Down, d.W2Up,
                     d.LteDown, d.LteUp, d.WDown, d.WUp});
            }
        }
        const TTrafficCounters& c = next.Counters;
        Run(db,
            QStringLiteral("INSERT OR REPLACE INTO reading (id, time, w2_down, w2_up,"
                           " lte_down, lte_up, wimax_down, wimax_up, reset)"
                           " VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {TimeText(ANow), c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp,
             next.ResetDate.isValid() ? QVariant(TimeText(next.ResetDate)) : QVariant()});
        transaction.Commit();
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return false;
    }
    return true;
}

// Lays out one zero entry per date first, so a date's distance from AFrom is its index: from the
// 1st to the 3rd, a row for the 3rd goes to index 2. An AFrom that is invalid or after ATo gives
// an empty list, not a failure.
std::optional<QList<THistoryDay>> TUsageHistory::Days(const QDate& AFrom, const QDate& ATo) {
    if (!Open()) {
        return std::nullopt;
    }
    QList<THistoryDay> days;
    for (QDate d = AFrom; d.isValid() && d <= ATo; d = d.addDays(1)) {
        days << THistoryDay{d, {}};
    }
    try {
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          QStringLiteral("SELECT day, SUM(w2_down), SUM(w2_up), SUM(lte_down),"
                                         " SUM(lte_up), SUM(wimax_down), SUM(wimax_up)"
                                         " FROM hourly WHERE day BETWEEN ? AND ? GROUP BY day"),
                          {AFrom.toString(DayFormat), ATo.toString(DayFormat)});
        while (q.next()) {
            const qint64 index = AFrom.daysTo(QDate::fromString(q.value(0).toString(), DayFormat));
            if (index < 0 || index >= days.size()) {
                continue;  // a day text that is not ours
            }
            days[index].Bytes = {q.value(1).toLongLong(), q.value(2).toLongLong(),
                                 q.value(3).toLongLong(), q.value(4).toLongLong(),
                                 q.value(5).toLongLong(), q.value(6).toLongLong()};
        }
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
    return days;
}

// Finds the outermost booked days, lets Days fill the range and then adds each span to the day of
// its end. The ends of spans count in the search too, since a day may have a span and no hourly
// row.
std::optional<QList<THistoryDay>> TUsageHistory::AllDays() {
    if (!Open()) {
        return std::nullopt;
    }
    QDate first;
    QDate last;
    try {
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          FSpans ? QStringLiteral("SELECT MIN(day), MAX(day) FROM (SELECT day FROM"
                                                  " hourly UNION ALL SELECT substr(end, 1, 10)"
                                                  " FROM spans)")
                                 : QStringLiteral("SELECT MIN(day), MAX(day) FROM hourly"));
        if (q.next()) {
            first = QDate::fromString(q.value(0).toString(), DayFormat);
            last = QDate::fromString(q.value(1).toString(), DayFormat);
        }
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
    // MIN and MAX over no rows give NULL, which parses to an invalid date: nothing is booked,
    // which is not a failure.
    if (!first.isValid() || !last.isValid()) {
        return QList<THistoryDay>();
    }
    auto days = Days(first, last);
    const auto spans = Spans(first, last);
    if (!days || !spans) {
        return std::nullopt;
    }
    for (const THistorySpan& span : *spans) {
        const qint64 index = first.daysTo(span.End.date());
        if (index >= 0 && index < days->size()) {
            TTrafficCounters& b = (*days)[index].Bytes;
            b = b + span.Bytes;
        }
    }
    return days;
}

// Returns whole spans, not cut to the range. The bounds are bare dates, and a longer text sorts
// after its own prefix: for the 10th to the 14th, a span ending at "2026-12-10T00:00:00" is
// included and one starting at "2026-12-15T00:00:00" is not.
std::optional<QList<THistorySpan>> TUsageHistory::Spans(const QDate& AFrom, const QDate& ATo) {
    if (!Open()) {
        return std::nullopt;
    }
    QList<THistorySpan> spans;
    if (!FSpans) {
        return spans;
    }
    try {
        // Stored as local ISO text, which sorts as the times do; a clock set back may have put
        // the end before the start.
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          QStringLiteral("SELECT start, end, w2_down, w2_up, lte_down, lte_up,"
                                         " wimax_down, wimax_up FROM spans"
                                         " WHERE min(start, end) < ? AND max(start, end) > ?"
                                         " ORDER BY end"),
                          {ATo.addDays(1).toString(DayFormat), AFrom.toString(DayFormat)});
        while (q.next()) {
            spans << THistorySpan{
                QDateTime::fromString(q.value(0).toString(), Qt::ISODate),
                QDateTime::fromString(q.value(1).toString(), Qt::ISODate),
                {q.value(2).toLongLong(), q.value(3).toLongLong(), q.value(4).toLongLong(),
                 q.value(5).toLongLong(), q.value(6).toLongLong(), q.value(7).toLongLong()}};
        }
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
    return spans;
}

// Has three kinds of answer: nothing after a failure, an invalid time when the start is unknown,
// and a date in the far future when no read was booked, which puts the days asked about before the
// start.
std::optional<QDateTime> TUsageHistory::CountingStart() {
    if (!Open()) {
        return std::nullopt;
    }
    if (!FCounting) {
        return QDateTime();  // an older database read as it stands: its start is not known
    }
    try {
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          QStringLiteral("SELECT since FROM counting WHERE id = 1"));
        // Nothing read yet: nothing is known.
        return q.next() ? QDateTime::fromString(q.value(0).toString(), Qt::ISODate)
                        : QDateTime(QDate(9999, 12, 31), QTime(0, 0));
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
}

// Each step runs only if the one before it succeeded. The test on start asks whether there was an
// answer at all, so an invalid time still passes on to CountFrom.
std::optional<TDailyTotals> TUsageHistory::Bounds(const QDate& AFrom, const QDate& ATo) {
    const auto days = Days(AFrom, ATo);
    const auto spans = days ? Spans(AFrom, ATo) : std::nullopt;
    const auto start = spans ? CountingStart() : std::nullopt;
    if (!start) {
        return std::nullopt;
    }
    TDailyTotals totals(*days, *spans);
    totals.CountFrom(*start);
    return totals;
}

std::optional<THistoryTotals> TUsageHistory::Totals(const TQuotaSettings& AQuota,
                                                    const QDate& AToday) {
    // Early in a month the rolling window may begin in the month before, so the earlier of the two
    // starts is read and one set of bounds serves both totals.
    const auto bounds =
        Bounds(std::min(RecentWindowStart(AToday, AQuota.RecentDays), MonthStart(AToday)), AToday);
    if (!bounds) {
        return std::nullopt;
    }
    return HistoryTotals(*bounds, AQuota, AToday);
}

std::optional<THistoryReading> TUsageHistory::LastReading() {
    if (!Open()) {
        return std::nullopt;
    }
    try {
        return StoredReading(QSqlDatabase::database(FConnection, false));
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
}

// The primary key on key and level decides: a repeated pair is ignored, changes no row and gives
// false. A failed write gives false as well, so false does not prove that the pair is stored.
bool TUsageHistory::Remember(const QString& AKey, int ALevel, const QDateTime& ANow) {
    if (FAccess == TAccess::ReadOnly || !Open()) {
        return false;
    }
    try {
        const QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                                QStringLiteral("INSERT OR IGNORE INTO alerts (key, level, time)"
                                               " VALUES (?, ?, ?)"),
                                {AKey, ALevel, TimeText(ANow)});
        return q.numRowsAffected() == 1;
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return false;
    }
}

// Once the row is gone, Remember answers true for the same pair again. If the delete fails, the
// history pauses and the row stays.
void TUsageHistory::Forget(const QString& AKey, int ALevel) {
    if (FAccess == TAccess::ReadOnly || !Open()) {
        return;
    }
    try {
        Run(QSqlDatabase::database(FConnection, false),
            QStringLiteral("DELETE FROM alerts WHERE key = ? AND level = ?"), {AKey, ALevel});
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
    }
}

std::optional<int> TUsageHistory::RememberedLevel(const QString& AKey) {
    if (!Open()) {
        return std::nullopt;
    }
    try {
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          QStringLiteral("SELECT MAX(level) FROM alerts WHERE key = ?"), {AKey});
        // MAX always yields one row, NULL when the key is not there, and toInt turns that into 0.
        // With 80 and 100 stored the answer is 100.
        return q.next() ? q.value(0).toInt() : 0;
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
}
