#include "history/UsageHistory.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

namespace {

const QDateTime June1(QDate(2015, 6, 1), QTime(0, 0));

QDateTime At(int ADay, int AHour, int AMinute = 0, int AMonth = 12, int AYear = 2026) {
    return QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute));
}

TTrafficRead Counters(qint64 AW2, qint64 ALte = 0, qint64 AWimax = 0) {
    return TTrafficRead{{AW2, 0, ALte, 0, AWimax, 0}, June1, true};
}

QByteArray FileBytes(const QString& APath) {
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class UsageHistoryTest : public ::testing::Test {
protected:
    QString File() const { return FDir.path() + "/Roamlet/usage.sqlite"; }

    // W2Down booked per day from AFrom to ATo.
    QList<qint64> W2PerDay(TUsageHistory& AHistory, QDate AFrom, QDate ATo) {
        QList<qint64> out;
        for (const THistoryDay& d : AHistory.Days(AFrom, ATo).value_or(QList<THistoryDay>())) {
            out << d.Bytes.W2Down;
        }
        return out;
    }

    QTemporaryDir FDir;
};

}  // namespace

TEST_F(UsageHistoryTest, ReadsAreBookedToTheirHourAndDayAndTheFirstReadBooksNothing) {
    TUsageHistory h(File());
    ASSERT_FALSE(h.Paused());
    EXPECT_TRUE(h.Record(Counters(5000), At(14, 23, 50)));  // where counting starts
    EXPECT_TRUE(h.Record(Counters(5100), At(14, 23, 59)));
    EXPECT_TRUE(h.Record(Counters(5300), At(15, 0, 1)));  // the next day
    EXPECT_TRUE(h.Record(Counters(5700), At(15, 9, 30)));
    EXPECT_EQ(W2PerDay(h, QDate(2026, 12, 13), QDate(2026, 12, 16)),
              (QList<qint64>{0, 100, 600, 0}));

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
    db.setDatabaseName(File());
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT day, hour, w2_down FROM hourly ORDER BY day, hour"));
    QStringList rows;
    while (q.next()) {
        rows << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
    }
    EXPECT_EQ(rows, (QStringList{"2026-12-14 23 100", "2026-12-15 0 200", "2026-12-15 9 400"}));
    q.finish();
    ASSERT_TRUE(q.exec("PRAGMA journal_mode"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "wal");
    q.finish();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("peek");
}

TEST_F(UsageHistoryTest, CountingStartsFromAReadWithEveryCounter) {
    TUsageHistory h(File());
    TTrafficRead noWimax = Counters(5000, 0, 0);
    noWimax.WimaxAnswered = false;
    EXPECT_TRUE(h.Record(noWimax, At(1, 10)));
    EXPECT_TRUE(h.Record(Counters(5100, 0, 900000), At(1, 11)));  // where counting starts
    EXPECT_TRUE(h.Record(Counters(5300, 0, 900050), At(1, 12)));
    // Once counting has started, a read without WiMAX books the rest to its own day.
    noWimax = Counters(5400, 0, 0);
    noWimax.WimaxAnswered = false;
    EXPECT_TRUE(h.Record(noWimax, At(1, 23)));
    EXPECT_TRUE(h.Record(Counters(5450, 0, 900070), At(2, 1)));
    const auto days = h.Days(QDate(2026, 12, 1), QDate(2026, 12, 2));
    ASSERT_TRUE(days);
    EXPECT_EQ((*days)[0].Bytes.W2Down, 300);
    EXPECT_EQ((*days)[0].Bytes.WDown, 50);
    EXPECT_EQ((*days)[1].Bytes.W2Down, 50);
    EXPECT_EQ((*days)[1].Bytes.WDown, 20);
}

TEST_F(UsageHistoryTest, ClearingsAndDaysWithoutTheProgramLoseNothingAndCountNothingTwice) {
    {
        TUsageHistory h(File());
        h.Record(Counters(1000, 500, 300), At(1, 10));
        h.Record(Counters(1200, 500, 300), At(1, 11));
    }
    // Three days later, after the router cleared LTE alone and counted on.
    TUsageHistory h(File());
    h.Record(Counters(1900, 40, 310), At(5, 8));
    const auto days = h.Days(QDate(2026, 12, 1), QDate(2026, 12, 5));
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 5);
    EXPECT_EQ((*days)[0].Bytes.W2Down, 200);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(DayTotal((*days)[i].Bytes), 0) << i;
    }
    EXPECT_EQ((*days)[4].Bytes.W2Down, 700);  // booked to the read that first saw it
    EXPECT_EQ((*days)[4].Bytes.LteDown, 40);
    EXPECT_EQ((*days)[4].Bytes.WDown, 10);
    const auto all = h.AllDays();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 5);
    EXPECT_EQ(all->first().Day, QDate(2026, 12, 1));
}

TEST_F(UsageHistoryTest, TheRecentWindowSlidesAndTheMonthStartsOnTheFirst) {
    TUsageHistory h(File());
    h.Record(Counters(0), At(29, 12, 0, 11));
    qint64 w2 = 0;
    qint64 lte = 0;
    // 100 bytes each day from 11/29 to 12/2, LTE 10 of them.
    for (const QDateTime& t : {At(29, 13, 0, 11), At(30, 13, 0, 11), At(1, 13), At(2, 13)}) {
        w2 += 90;
        lte += 10;
        h.Record(Counters(w2, lte), t);
    }
    TQuotaSettings quota;
    quota.RecentDays = 3;
    struct Case {
        QDate Today;
        qint64 Recent, MonthLte;
    };
    for (const Case& c : {Case{QDate(2026, 11, 30), 200, 20}, Case{QDate(2026, 12, 1), 300, 10},
                          Case{QDate(2026, 12, 2), 300, 20}, Case{QDate(2026, 12, 3), 200, 20},
                          Case{QDate(2026, 12, 5), 0, 20}, Case{QDate(2027, 1, 1), 0, 0}}) {
        const auto t = h.Totals(quota, c.Today);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->RecentBytes, c.Recent) << c.Today.toString().toStdString();
        EXPECT_EQ(t->MonthLteBytes, c.MonthLte) << c.Today.toString().toStdString();
    }
}

TEST_F(UsageHistoryTest, AWarningIsTakenOnceAndRemainsTakenAfterARestart) {
    {
        TUsageHistory h(File());
        EXPECT_TRUE(h.TakeAlert("recent:2026-12-14+3", 80, At(16, 9)));
        EXPECT_FALSE(h.TakeAlert("recent:2026-12-14+3", 80, At(16, 10)));
        EXPECT_TRUE(h.TakeAlert("recent:2026-12-14+3", 100, At(16, 10)));
        EXPECT_TRUE(h.TakeAlert("recent:2026-12-15+3", 80, At(17, 0)));
    }
    TUsageHistory h(File());
    EXPECT_FALSE(h.TakeAlert("recent:2026-12-14+3", 80, At(16, 11)));
    EXPECT_FALSE(h.TakeAlert("recent:2026-12-15+3", 80, At(17, 1)));
    // The highest level taken per key, read back by a reader that writes nothing.
    TUsageHistory reader(File(), TUsageHistory::TAccess::ReadOnly);
    EXPECT_EQ(reader.TakenLevel("recent:2026-12-14+3"), 100);
    EXPECT_EQ(reader.TakenLevel("recent:2026-12-15+3"), 80);
    EXPECT_EQ(reader.TakenLevel("recent:2026-12-16+3"), 0);
}

// Whatever is wrong with the file, the history pauses with one line, the file stays as it was,
// and nothing else is asked of the caller.
TEST_F(UsageHistoryTest, AFileThatIsNoDatabaseOrOfANewerVersionPausesTheHistoryAndIsKept) {
    QDir().mkpath(FDir.path() + "/Roamlet");
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\x5a'));
    }
    const QByteArray damaged = FileBytes(File());
    testing::internal::CaptureStderr();
    {
        TUsageHistory h(File());
        EXPECT_TRUE(h.Paused());
        EXPECT_FALSE(h.Record(Counters(1), At(1, 1)));
        EXPECT_FALSE(h.Record(Counters(2), At(1, 2)));
        EXPECT_FALSE(h.Days(QDate(2026, 12, 1), QDate(2026, 12, 2)));
        EXPECT_FALSE(h.TakeAlert("k", 80, At(1, 3)));
        EXPECT_FALSE(h.TakenLevel("k"));
    }
    const std::string err = testing::internal::GetCapturedStderr();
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
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    testing::internal::CaptureStderr();
    TUsageHistory h(File());
    EXPECT_TRUE(h.Paused());
    EXPECT_FALSE(h.Record(Counters(100), At(1, 1)));
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("paused"), std::string::npos);

    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
        EXPECT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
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
    EXPECT_TRUE(h.Record(Counters(1300), At(1, 12)));
    const auto days = h.Days(QDate(2026, 12, 1), QDate(2026, 12, 1));
    ASSERT_TRUE(days);
    EXPECT_EQ(days->first().Bytes.W2Down, 300);

    // Recovered, then locked again: the second pause is reported too.
    EXPECT_NE(bookLocked(Counters(1400), At(1, 13)).find("paused"), std::string::npos);
}
