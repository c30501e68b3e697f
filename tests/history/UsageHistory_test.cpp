/*
 * Feeds router counter readings at chosen times into a usage history on a real SQLite file, then
 * checks the days, spans, bounds and totals it derives. Counters are running totals, so an
 * expected number is the difference between two reads, and the first full read serves only as the
 * starting point. Bytes between reads on the same day are certain for that day; bytes between
 * reads on different days become a span, which widens the bounds of the days it touches. Several
 * tests close one history and open another on the same file to prove that state lives there.
 * Others plant a foreign, older, newer or locked file first and check what the history does with
 * it.
 */
#include "history/UsageHistory.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "support/UsageUnits.h"

namespace {

// Upload counters stay 0, so the tests need to look only at the download fields. The time beside
// the counters is the same in each read, so a clearing shows only as a counter that falls.
TTrafficRead Counters(qint64 AW2, qint64 ALte = 0, qint64 AWimax = 0) {
    return TTrafficRead{{AW2, 0, ALte, 0, AWimax, 0}, June1, true};
}

// The marker keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray FileBytes(const QString& APath) {
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class UsageHistoryTest : public ::testing::Test {
protected:
    // The subfolder does not exist when a test starts. A writing history creates it, while a test
    // that plants its own file must make it first.
    QString File() const { return FDir.path() + "/Roamlet/usage.sqlite"; }

    // W2Down booked per day from AFrom to ATo.
    QList<qint64> W2PerDay(TUsageHistory& AHistory, QDate AFrom, QDate ATo) {
        QList<qint64> out;
        // A history that cannot answer gives an empty list, which differs from the zeros of quiet
        // days, so a comparison still fails.
        for (const THistoryDay& d : AHistory.Days(AFrom, ATo).value_or(QList<THistoryDay>())) {
            out << d.Bytes.W2Down;
        }
        return out;
    }

    // Each test gets a fresh folder. Histories are locals of the test body, so they close before
    // the fixture removes it.
    QTemporaryDir FDir;
};

}  // namespace

// From the baseline of 5000, 100 bytes fall in hour 23 of the 14th, 200 cross midnight and 400
// fall on the 15th. Days without bookings inside the asked range come back as 0 rather than being
// left out.
TEST_F(UsageHistoryTest, ReadsAreBookedToTheirHourAndDayAndTheFirstReadBooksNothing) {
    TUsageHistory h(File());
    ASSERT_FALSE(h.Paused());
    EXPECT_TRUE(h.Record(Counters(5000), At(14, 23, 50)));  // where counting starts
    EXPECT_TRUE(h.Record(Counters(5100), At(14, 23, 59)));
    EXPECT_TRUE(h.Record(Counters(5300), At(15, 0, 1)));  // the next day
    EXPECT_TRUE(h.Record(Counters(5700), At(15, 9, 30)));
    // 23:59 to 0:01 crosses midnight: certain for neither day, kept as a span.
    EXPECT_EQ(W2PerDay(h, QDate(2026, 12, 13), QDate(2026, 12, 16)),
              (QList<qint64>{0, 100, 400, 0}));
    const auto spans = h.Spans(QDate(2026, 12, 15), QDate(2026, 12, 15));
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 1);
    EXPECT_EQ(spans->first().Start, At(14, 23, 59));
    EXPECT_EQ(spans->first().End, At(15, 0, 1));
    EXPECT_EQ(spans->first().Bytes.W2Down, 200);
    // A span is found from either day it touches, the 14th or the 15th, but not from the 16th.
    EXPECT_EQ(h.Spans(QDate(2026, 12, 16), QDate(2026, 12, 16))->size(), 0);
    EXPECT_EQ(h.Spans(QDate(2026, 12, 14), QDate(2026, 12, 14))->size(), 1);
    const auto bounds = h.Bounds(QDate(2026, 12, 15), QDate(2026, 12, 15));
    ASSERT_TRUE(bounds);
    // The minimum is what was booked to the 15th for certain, 400. The maximum adds the whole 200
    // of the span, since all of it may have fallen after midnight.
    EXPECT_EQ(bounds->Sum(QDate(2026, 12, 15), QDate(2026, 12, 15)).Min, 400);
    EXPECT_EQ(bounds->Sum(QDate(2026, 12, 15), QDate(2026, 12, 15)).Max, 600);

    // A connection of its own name looks at the tables from outside while the history still has
    // the file open.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
    db.setDatabaseName(File());
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT day, hour, w2_down FROM hourly ORDER BY day, hour"));
    QStringList rows;
    while (q.next()) {
        rows << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
    }
    // Neither the baseline read nor the 200 bytes across midnight leave an hourly row.
    EXPECT_EQ(rows, (QStringList{"2026-12-14 23 100", "2026-12-15 9 400"}));
    q.finish();
    // WAL mode is stored in the database file, so this second connection sees what the history
    // set.
    ASSERT_TRUE(q.exec("PRAGMA journal_mode"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "wal");
    q.finish();
    db.close();
    // A live handle counts as a use of the connection, and removeDatabase warns about one still in
    // use, so the handle is emptied first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("peek");
}

TEST_F(UsageHistoryTest, CountingStartsFromAReadWithEveryCounter) {
    TUsageHistory h(File());
    TTrafficRead noWimax = Counters(5000, 0, 0);
    noWimax.WimaxAnswered = false;
    // Record succeeds here, yet this read is no starting point: otherwise the next one would book
    // 100 bytes more, and the first day would show 400 instead of 300.
    EXPECT_TRUE(h.Record(noWimax, At(1, 10)));
    EXPECT_TRUE(h.Record(Counters(5100, 0, 900000), At(1, 11)));  // where counting starts
    EXPECT_TRUE(h.Record(Counters(5300, 0, 900050), At(1, 12)));
    // Once counting has started, a read without WiMAX books the rest to its own day.
    noWimax = Counters(5400, 0, 0);
    noWimax.WimaxAnswered = false;
    EXPECT_TRUE(h.Record(noWimax, At(1, 23)));
    // WiMAX is measured from its last answer, 900050, giving 20. Had the unanswered 0 been taken
    // as a reading, 900070 bytes would appear here.
    EXPECT_TRUE(h.Record(Counters(5450, 0, 900070), At(2, 1)));
    EXPECT_TRUE(h.Record(Counters(5460, 0, 900075), At(2, 2)));
    const auto days = h.Days(QDate(2026, 12, 1), QDate(2026, 12, 2));
    ASSERT_TRUE(days);
    EXPECT_EQ((*days)[0].Bytes.W2Down, 300);
    EXPECT_EQ((*days)[0].Bytes.WDown, 50);
    EXPECT_EQ((*days)[1].Bytes.W2Down, 10);
    EXPECT_EQ((*days)[1].Bytes.WDown, 5);
    const auto spans = h.Spans(QDate(2026, 12, 1), QDate(2026, 12, 2));
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 1);
    // The others are measured from the 23:00 read, 5450 - 5400 = 50, while WiMAX's 20 reach back
    // to noon. Both go into one span.
    EXPECT_EQ(spans->first().Bytes.W2Down, 50);
    EXPECT_EQ(spans->first().Bytes.WDown, 20);
}

TEST_F(UsageHistoryTest, ClearingsAndDaysWithoutTheProgramLoseNothingAndCountNothingTwice) {
    {
        TUsageHistory h(File());
        h.Record(Counters(1000, 500, 300), At(1, 10));
        h.Record(Counters(1200, 500, 300), At(1, 11));
    }
    // Three days later, after the router cleared LTE alone and counted on.
    TUsageHistory h(File());
    // The new object goes on from the reading saved in the file. The first counter rose by 700;
    // LTE fell from 500 to 40, so the 40 count as new since the clearing; WiMAX rose by 10.
    h.Record(Counters(1900, 40, 310), At(5, 8));
    const auto days = h.Days(QDate(2026, 12, 1), QDate(2026, 12, 5));
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 5);
    EXPECT_EQ((*days)[0].Bytes.W2Down, 200);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(DayTotal((*days)[i].Bytes), 0) << i;
    }
    // The days the program did not run are no quiet days: the five days hold 200 to 940.
    const auto bounds = h.Bounds(QDate(2026, 12, 1), QDate(2026, 12, 5));
    ASSERT_TRUE(bounds);
    const TBoundedBytes monday = bounds->Sum(QDate(2026, 12, 5), QDate(2026, 12, 5));
    // Nothing is certain for the 5th alone, as all 740 bytes may have come on the days before.
    EXPECT_EQ(monday.Min, 0);
    EXPECT_EQ(monday.Max, 740);  // WiMAX's 10 never counts
    // The whole span lies inside these five days, so its 740 bytes become certain and join the 200
    // of the first day.
    EXPECT_EQ(bounds->Sum(QDate(2026, 12, 1), QDate(2026, 12, 5)).Min, 940);
    // The 2nd lies wholly between two reads, which marks it as a day without a record.
    EXPECT_TRUE(bounds->Sum(QDate(2026, 12, 2), QDate(2026, 12, 2)).UnrecordedDay);
    // The export books the span to the read that first saw it, as it always did.
    const auto all = h.AllDays();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 5);
    EXPECT_EQ(all->first().Day, QDate(2026, 12, 1));
    EXPECT_EQ(all->last().Bytes.W2Down, 700);
    EXPECT_EQ(all->last().Bytes.LteDown, 40);
    EXPECT_EQ(all->last().Bytes.WDown, 10);
}

TEST_F(UsageHistoryTest, TheRecentWindowSlidesAndTheMonthStartsOnTheFirst) {
    TUsageHistory h(File());
    // With a reading at the very start of November, no part of that month is unknown and its
    // totals can be exact.
    h.Record(Counters(0), At(1, 0, 0, 11));  // counting starts on the first of November
    qint64 w2 = 0;
    qint64 lte = 0;
    // 100 bytes each day from 11/29 to 12/2, LTE 10 of them, and no-limit mode's that never
    // count; each day read first at 13:00, which moved nothing across midnight.
    qint64 wimax = 0;
    for (const QDateTime& t : {At(29, 13, 0, 11), At(30, 13, 0, 11), At(1, 13), At(2, 13)}) {
        // This read repeats the counters of the last one, so the span since the day before holds 0
        // bytes and minimum and maximum stay equal below.
        h.Record(Counters(w2, lte, wimax), t);
        w2 += 90;
        lte += 10;
        wimax += 1000;
        h.Record(Counters(w2, lte, wimax), t.addSecs(3600));
    }
    TQuotaSettings quota;
    quota.RecentDays = 3;
    struct TCase {
        QDate Today;
        qint64 Recent, MonthLte;
    };
    // The window is today and the two days before it. On 11/30 it covers 11/28 to 11/30, of which
    // two days have 100 bytes each, so 200; on 12/5 it has left 12/2 behind and holds 0.
    for (const TCase& c : {TCase{QDate(2026, 11, 30), 200, 20}, TCase{QDate(2026, 12, 1), 300, 10},
                           TCase{QDate(2026, 12, 2), 300, 20}, TCase{QDate(2026, 12, 3), 200, 20},
                           TCase{QDate(2026, 12, 5), 0, 20}, TCase{QDate(2027, 1, 1), 0, 0}}) {
        const auto t = h.Totals(quota, c.Today);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Recent.Min, c.Recent) << c.Today.toString().toStdString();
        EXPECT_EQ(t->Recent.Max, c.Recent) << c.Today.toString().toStdString();
        EXPECT_EQ(t->MonthLte.Min, c.MonthLte) << c.Today.toString().toStdString();
        // A day's 100 bytes include 10 of LTE, so the month's total is ten times its LTE part.
        // WiMAX's 1000 a day would break this ratio if it counted.
        EXPECT_EQ(t->Month.Max, c.MonthLte * 10) << c.Today.toString().toStdString();
    }
}

// A database of the first schema: what it booked stays as it was, certain per day.
TEST_F(UsageHistoryTest, AnOlderDatabaseGainsSpansAndKeepsItsRows) {
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(FDir.path() + "/Roamlet");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(File());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql :
             {"CREATE TABLE hourly (day TEXT NOT NULL, hour INTEGER NOT NULL,"
              " w2_down INTEGER NOT NULL DEFAULT 0, w2_up INTEGER NOT NULL DEFAULT 0,"
              " lte_down INTEGER NOT NULL DEFAULT 0, lte_up INTEGER NOT NULL DEFAULT 0,"
              " wimax_down INTEGER NOT NULL DEFAULT 0, wimax_up INTEGER NOT NULL DEFAULT 0,"
              " PRIMARY KEY (day, hour)) WITHOUT ROWID",
              "CREATE TABLE reading (id INTEGER PRIMARY KEY CHECK (id = 1), time TEXT NOT NULL,"
              " w2_down INTEGER NOT NULL, w2_up INTEGER NOT NULL, lte_down INTEGER NOT NULL,"
              " lte_up INTEGER NOT NULL, wimax_down INTEGER NOT NULL,"
              " wimax_up INTEGER NOT NULL, reset TEXT)",
              "CREATE TABLE alerts (key TEXT NOT NULL, level INTEGER NOT NULL,"
              " time TEXT NOT NULL, PRIMARY KEY (key, level)) WITHOUT ROWID",
              // A weekend booked to Monday morning by the older version.
              "INSERT INTO hourly (day, hour, w2_down) VALUES ('2026-12-14', 8, 700)",
              "INSERT INTO reading VALUES (1, '2026-12-14T08:00:00', 1000, 0, 0, 0, 0, 0,"
              " NULL)",
              "PRAGMA user_version = 1"}) {
            ASSERT_TRUE(q.exec(sql)) << sql;
        }
        q.finish();
        db.close();
    }
    // The handle and its query ended with the block above, so the connection is no longer in use.
    QSqlDatabase::removeDatabase("old");
    {
        // A reader alone changes nothing, and reads it.
        TUsageHistory reader(File(), TUsageHistory::TAccess::ReadOnly);
        EXPECT_EQ(W2PerDay(reader, QDate(2026, 12, 14), QDate(2026, 12, 14)), QList<qint64>{700});
        // The old schema has no table for spans. The reader must answer with an empty list, not
        // with no answer, and must not add the table.
        EXPECT_EQ(reader.Spans(QDate(2026, 12, 14), QDate(2026, 12, 15))->size(), 0);
    }
    TUsageHistory h(File());
    ASSERT_FALSE(h.Paused());
    EXPECT_EQ(h.LastReading()->Time, At(14, 8));
    // The row saved by the old version is still the baseline, though its reset is NULL: 1300 -
    // 1000 = 300, a span from the 14th to the 15th.
    EXPECT_TRUE(h.Record(Counters(1300), At(15, 9)));
    EXPECT_EQ(W2PerDay(h, QDate(2026, 12, 14), QDate(2026, 12, 15)), (QList<qint64>{700, 0}));
    const auto spans = h.Spans(QDate(2026, 12, 15), QDate(2026, 12, 15));
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 1);
    EXPECT_EQ(spans->first().Bytes.W2Down, 300);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek2");
    db.setDatabaseName(File());
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA user_version"));
        ASSERT_TRUE(q.next());
        // The writing history raised the version from 1 to 3 when it opened the file.
        EXPECT_EQ(q.value(0).toInt(), 3);
    }
    // Its counting start is the earliest time it shows: its first booking's hour.
    const auto bounds = h.Bounds(QDate(2026, 12, 14), QDate(2026, 12, 15));
    ASSERT_TRUE(bounds);
    // The 14th began before counting did, so a range that includes it has no upper bound. The 15th
    // has one, even though a span reaches into it.
    EXPECT_FALSE(bounds->Sum(QDate(2026, 12, 14), QDate(2026, 12, 15)).Bounded());
    EXPECT_TRUE(bounds->Sum(QDate(2026, 12, 15), QDate(2026, 12, 15)).Bounded());
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("peek2");
}

// The days before the first read are unknown to every reader of the totals, until the windows
// hold only days read whole.
TEST_F(UsageHistoryTest, AFreshHistoryKnowsNothingBeforeItsFirstRead) {
    TQuotaSettings quota;
    quota.RecentDays = 3;
    {
        TUsageHistory h(File());
        const auto none = h.Totals(quota, QDate(2026, 12, 16));
        // A history that works but holds no reads still gives totals, only marked as not known. No
        // totals at all would mean it is paused.
        ASSERT_TRUE(none);
        EXPECT_FALSE(none->Recent.Known()) << "nothing read yet";
        h.Record(Counters(0), At(16, 10));
        h.Record(Counters(100, 10), At(16, 11));
    }
    TUsageHistory h(File(), TUsageHistory::TAccess::ReadOnly);
    struct TCase {
        QDate Today;
        bool RecentKnown, MonthKnown;
    };
    // Counting starts on the 16th at 10:00, so that day is only partly read. The three-day window
    // still holds it on the 18th and first leaves it on the 19th; December stays unknown to its
    // end, and January is the first whole month.
    for (const TCase& c :
         {TCase{QDate(2026, 12, 16), false, false}, TCase{QDate(2026, 12, 18), false, false},
          TCase{QDate(2026, 12, 19), true, false}, TCase{QDate(2027, 1, 1), true, true}}) {
        SCOPED_TRACE(c.Today.toString().toStdString());
        const auto t = h.Totals(quota, c.Today);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Recent.Known(), c.RecentKnown);
        EXPECT_EQ(t->MonthLte.Known(), c.MonthKnown);
        EXPECT_EQ(UnknownReason(t->Recent),
                  c.RecentKnown ? QString() : QStringLiteral("記録のない日あり"));
    }
    // An unknown total still carries a certain minimum, the 100 + 10 bytes read on the 16th.
    EXPECT_EQ(h.Totals(quota, QDate(2026, 12, 16))->Recent.Min, 110);
}

TEST_F(UsageHistoryTest, AWarningIsTakenOnceAndRemainsTakenAfterARestart) {
    {
        TUsageHistory h(File());
        // The answer is true only the first time a key and level come together. A later time does
        // not renew it, while a higher level or another key counts as new.
        EXPECT_TRUE(h.Remember("recent:2026-12-14+3", 80, At(16, 9)));
        EXPECT_FALSE(h.Remember("recent:2026-12-14+3", 80, At(16, 10)));
        EXPECT_TRUE(h.Remember("recent:2026-12-14+3", 100, At(16, 10)));
        EXPECT_TRUE(h.Remember("recent:2026-12-15+3", 80, At(17, 0)));
    }
    TUsageHistory h(File());
    EXPECT_FALSE(h.Remember("recent:2026-12-14+3", 80, At(16, 11)));
    EXPECT_FALSE(h.Remember("recent:2026-12-15+3", 80, At(17, 1)));
    // The highest level taken per key, read back by a reader that writes nothing.
    TUsageHistory reader(File(), TUsageHistory::TAccess::ReadOnly);
    EXPECT_EQ(reader.RememberedLevel("recent:2026-12-14+3"), 100);
    EXPECT_EQ(reader.RememberedLevel("recent:2026-12-15+3"), 80);
    // A key that was never taken reads as level 0.
    EXPECT_EQ(reader.RememberedLevel("recent:2026-12-16+3"), 0);
}

// Whatever is wrong with the file, the history pauses with one line, the file stays as it was,
// and nothing else is asked of the caller.
TEST_F(UsageHistoryTest, AFileThatIsNoDatabaseOrOfANewerVersionPausesTheHistoryAndIsKept) {
    QDir().mkpath(FDir.path() + "/Roamlet");
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes that cannot pass for a database, since SQLite expects its own header at the start
        // of a file.
        f.write(QByteArray(8192, '\x5a'));
    }
    const QByteArray damaged = FileBytes(File());
    // Capturing starts before the history is built, so a line written by the constructor is
    // counted too.
    testing::internal::CaptureStderr();
    {
        TUsageHistory h(File());
        EXPECT_TRUE(h.Paused());
        EXPECT_FALSE(h.Record(Counters(1), At(1, 1)));
        EXPECT_FALSE(h.Record(Counters(2), At(1, 2)));
        EXPECT_FALSE(h.Days(QDate(2026, 12, 1), QDate(2026, 12, 2)));
        EXPECT_FALSE(h.Remember("k", 80, At(1, 3)));
        EXPECT_FALSE(h.RememberedLevel("k"));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Opening and five refused calls together may write only one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("roamlet: usage history paused: " + File().toStdString()), std::string::npos)
        << err;
    EXPECT_EQ(FileBytes(File()), damaged);

    // A newer schema is not ours to change.
    ASSERT_TRUE(QFile::remove(File()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(File());
        ASSERT_TRUE(db.open());
        // Opening alone writes no database header. Setting the version does, and leaves a valid
        // database without tables whose version is above the 3 this program writes.
        QSqlQuery(db).exec("PRAGMA user_version = 7");
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    const QByteArray newer = FileBytes(File());
    testing::internal::CaptureStderr();
    {
        TUsageHistory h(File());
        EXPECT_TRUE(h.Paused());
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("newer"), std::string::npos);
    EXPECT_EQ(FileBytes(File()), newer);
}

TEST_F(UsageHistoryTest, AReadOnlyFolderPausesTheHistoryUntilItCanBeWritten) {
    const QString folder = FDir.path() + "/Roamlet";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder can be entered and listed, but no file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    testing::internal::CaptureStderr();
    TUsageHistory h(File());
    EXPECT_TRUE(h.Paused());
    EXPECT_FALSE(h.Record(Counters(100), At(1, 1)));
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("paused"), std::string::npos);

    // Write permission is needed both for the history to create its file and for the temporary
    // folder to be removed afterwards. The checks above are EXPECTs, so a failure there still
    // reaches this line.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The same object recovers, because Record tries the file again. This read becomes the
    // starting point, so the next one books 150 - 100 = 50.
    EXPECT_TRUE(h.Record(Counters(100), At(1, 2)));
    EXPECT_FALSE(h.Paused());
    EXPECT_TRUE(h.Record(Counters(150), At(1, 3)));
    EXPECT_EQ(W2PerDay(h, QDate(2026, 12, 1), QDate(2026, 12, 1)), (QList<qint64>{50}));
}

TEST_F(UsageHistoryTest, ALockedDatabaseDefersTheBytesToTheNextReadThatCanBeBooked) {
    TUsageHistory h(File());
    ASSERT_TRUE(h.Record(Counters(1000), At(1, 10)));
    // Books ARead while another program holds the database; the line it says, if any.
    const auto bookLocked = [&](const TTrafficRead& ARead, const QDateTime& ANow) {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(File());
        EXPECT_TRUE(other.open());
        QSqlQuery lock(other);
        // An exclusive transaction keeps other connections from writing until the ROLLBACK below.
        EXPECT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
        // The capture surrounds Record alone, so the returned text holds nothing but what that
        // call wrote.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(h.Record(ARead, ANow));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(lock.exec("ROLLBACK"));
        lock.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
        return said;
    };
    EXPECT_NE(bookLocked(Counters(1100), At(1, 11)).find("paused"), std::string::npos);
    // The refused read did not move the baseline, so this one is measured from 1000 and books 300,
    // including the 100 that could not be booked at 11:00.
    EXPECT_TRUE(h.Record(Counters(1300), At(1, 12)));
    const auto days = h.Days(QDate(2026, 12, 1), QDate(2026, 12, 1));
    ASSERT_TRUE(days);
    EXPECT_EQ(days->first().Bytes.W2Down, 300);

    // Recovered, then locked again: the second pause is reported too.
    EXPECT_NE(bookLocked(Counters(1400), At(1, 13)).find("paused"), std::string::npos);
}
