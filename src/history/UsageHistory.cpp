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
#include <utility>

#include "common/ProgramLog.h"
#include "shell/WritableEntry.h"

namespace {

Q_LOGGING_CATEGORY(HistoryLog, "roamlet.history")

constexpr int SchemaVersion = 1;
const QString DayFormat = QStringLiteral("yyyy-MM-dd");

const char* const Schema[] = {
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

QString NewConnectionName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("roamlet-history-%1").arg(++serial);
}

// A statement that failed, with the database's reason.
struct ESqlFailure {
    QString Reason;
};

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
    explicit TTransaction(QSqlDatabase ADb) : FDb(std::move(ADb)) {
        if (!FDb.transaction()) {
            throw ESqlFailure{FDb.lastError().text()};
        }
    }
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
        FDone = true;
    }

private:
    QSqlDatabase FDb;
    bool FDone = false;
};

QString TimeText(const QDateTime& ATime) {
    return ATime.toString(Qt::ISODate);
}

std::optional<THistoryReading> StoredReading(const QSqlDatabase& ADb) {
    QSqlQuery q = Run(ADb, QStringLiteral("SELECT w2_down, w2_up, lte_down, lte_up, wimax_down,"
                                          " wimax_up, reset FROM reading WHERE id = 1"));
    if (!q.next()) {
        return std::nullopt;
    }
    THistoryReading r;
    r.Counters = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                  q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong()};
    r.ResetDate = QDateTime::fromString(q.value(6).toString(), Qt::ISODate);
    return r;
}

}  // namespace

QString UserUsageHistoryFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Roamlet/usage.sqlite");
}

TUsageHistory::TUsageHistory(const QString& AFileName, TAccess AAccess)
    : FFileName(AFileName), FAccess(AAccess), FConnection(NewConnectionName()) {
    Open();
}

TUsageHistory::~TUsageHistory() {
    {
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
}

bool TUsageHistory::Open() {
    if (FOpen) {
        return true;
    }
    const bool readOnly = FAccess == TAccess::ReadOnly;
    if (!QSqlDatabase::contains(FConnection)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
        db.setDatabaseName(FFileName);
        // A lock held by another program fails a write after this long instead of hanging.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
    }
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
        db.setDatabaseName(
            walMissing ? QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                             QStringLiteral("?mode=ro&immutable=1")
                       : FFileName);
        db.setConnectOptions(
            walMissing ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                       : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=250"));
    } else {
        // Read-only marks are honoured even where the access rights would allow writing.
        QDir().mkpath(file.absolutePath());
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
        const int stored = v.next() ? v.value(0).toInt() : 0;
        v.finish();
        if (stored > SchemaVersion) {
            throw ESqlFailure{QStringLiteral("written by a newer version (schema %1)").arg(stored)};
        }
        if (readOnly && stored < SchemaVersion) {
            db.close();
            return false;  // an empty file: nothing booked yet
        }
        if (!readOnly) {
            QSqlQuery mode = Run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            mode.finish();
            Run(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        if (stored < SchemaVersion) {
            TTransaction transaction(db);
            for (const char* statement : Schema) {
                Run(db, QString::fromLatin1(statement));
            }
            Run(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
            transaction.Commit();
        }
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return false;
    }
    FOpen = true;
    FReported = false;
    return true;
}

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
        const THistoryReading next = NextReading(previous.value_or(THistoryReading{}), ARead);
        if (previous) {
            const TTrafficCounters d = ReadingDelta(*previous, ARead);
            if (DayTotal(d) != 0) {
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

std::optional<QList<THistoryDay>> TUsageHistory::AllDays() {
    if (!Open()) {
        return std::nullopt;
    }
    QDate first;
    QDate last;
    try {
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          QStringLiteral("SELECT MIN(day), MAX(day) FROM hourly"));
        if (q.next()) {
            first = QDate::fromString(q.value(0).toString(), DayFormat);
            last = QDate::fromString(q.value(1).toString(), DayFormat);
        }
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
    if (!first.isValid() || !last.isValid()) {
        return QList<THistoryDay>();
    }
    return Days(first, last);
}

std::optional<THistoryTotals> TUsageHistory::Totals(const TQuotaSettings& AQuota,
                                                    const QDate& AToday) {
    const QDate recentStart = RecentWindowStart(AToday, AQuota.RecentDays);
    const QDate monthStart = MonthStart(AToday);
    const auto days = Days(std::min(recentStart, monthStart), AToday);
    if (!days) {
        return std::nullopt;
    }
    THistoryTotals totals;
    for (const THistoryDay& d : *days) {
        if (d.Day >= recentStart) {
            totals.RecentBytes = ClampedSum({totals.RecentBytes, DayTotal(d.Bytes)});
        }
        if (d.Day >= monthStart) {
            totals.MonthLteBytes = ClampedSum({totals.MonthLteBytes, LteTotal(d.Bytes)});
        }
    }
    return totals;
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

bool TUsageHistory::TakeAlert(const QString& AKey, int ALevel, const QDateTime& ANow) {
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

std::optional<int> TUsageHistory::TakenLevel(const QString& AKey) {
    if (!Open()) {
        return std::nullopt;
    }
    try {
        QSqlQuery q = Run(QSqlDatabase::database(FConnection, false),
                          QStringLiteral("SELECT MAX(level) FROM alerts WHERE key = ?"), {AKey});
        return q.next() ? q.value(0).toInt() : 0;
    } catch (const ESqlFailure& e) {
        Pause(e.Reason);
        return std::nullopt;
    }
}
