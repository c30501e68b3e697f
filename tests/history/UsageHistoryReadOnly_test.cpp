// A history opened read-only (for "roamlet --status") reads what was booked and touches no file.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "history/UsageHistory.h"
#include "support/AppEnvironment.h"

namespace {

const QDate Day(2026, 12, 14);

TTrafficRead W2Read(qint64 AW2) {
    return TTrafficRead{{AW2, 0, 0, 0, 0, 0}, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), true};
}

// Every file in the folder with its time of change and a hash of its bytes.
QStringList FolderState(const QString& APath) {
    QStringList state;
    for (const QFileInfo& f : QDir(APath).entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly);
        state << f.fileName() + ' ' + QString::number(f.lastModified().toMSecsSinceEpoch()) + ' ' +
                     QString::fromLatin1(
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                             .toHex());
    }
    return state;
}

class UsageHistoryReadOnlyTest : public ::testing::Test {
protected:
    QTemporaryDir FDir;
    QString File() const { return FDir.path() + "/usage.sqlite"; }
};

}  // namespace

TEST_F(UsageHistoryReadOnlyTest, AMissingOrEmptyFileIsNoHistoryAndIsNotCreated) {
    {
        TUsageHistory history(FDir.path() + "/none/usage.sqlite", TUsageHistory::TAccess::ReadOnly);
        EXPECT_TRUE(history.Paused());
        EXPECT_FALSE(history.Days(Day, Day).has_value());
        EXPECT_FALSE(history.LastReading().has_value());
    }
    EXPECT_FALSE(QFileInfo::exists(FDir.path() + "/none"));

    QFile empty(File());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QStringList before = FolderState(FDir.path());
    {
        TUsageHistory history(File(), TUsageHistory::TAccess::ReadOnly);
        EXPECT_FALSE(history.Totals({}, Day).has_value());
    }
    EXPECT_EQ(FolderState(FDir.path()).join('\n').toStdString(), before.join('\n').toStdString());
}

TEST_F(UsageHistoryReadOnlyTest, ReadsWhatWasBookedAndWritesNothing) {
    const QDateTime morning(Day, QTime(9, 0));
    // Left as a writer leaves it after a crash (its "-wal" file there) and after a clean end.
    for (const bool crashed : {true, false}) {
        SCOPED_TRACE(crashed);
        QFile::remove(File());
        QFile::remove(File() + "-wal");
        QFile::remove(File() + "-shm");
        {
            TUsageHistory writer(File());
            ASSERT_TRUE(writer.Record(W2Read(1000), morning));
            ASSERT_TRUE(writer.Record(W2Read(1500), morning.addSecs(3600)));
            if (crashed) {
                // A second writer keeps the "-wal" file when the first closes.
                QFile::copy(File() + "-wal", File() + ".wal-copy");
            }
        }
        if (crashed) {
            ASSERT_TRUE(QFile::rename(File() + ".wal-copy", File() + "-wal"));
        }
        QStringList before = FolderState(FDir.path());
        {
            TUsageHistory history(File(), TUsageHistory::TAccess::ReadOnly);
            const auto days = history.Days(Day, Day);
            ASSERT_TRUE(days.has_value());
            EXPECT_EQ(days->value(0).Bytes.W2Down, 500);
            ASSERT_TRUE(history.LastReading().has_value());
            EXPECT_EQ(history.LastReading()->Counters.W2Down, 1500);
            EXPECT_FALSE(history.Record(W2Read(4000), morning.addSecs(7200)));
            EXPECT_FALSE(history.Remember("recent:x", 80, morning));
        }
        QStringList after = FolderState(FDir.path());
        if (crashed) {
            // SQLite's shared-memory index beside a "-wal" file is any reader's to use.
            after.removeIf(
                [](const QString& AFile) { return AFile.startsWith("usage.sqlite-shm"); });
            before.removeIf(
                [](const QString& AFile) { return AFile.startsWith("usage.sqlite-shm"); });
        }
        EXPECT_EQ(after.join('\n').toStdString(), before.join('\n').toStdString());
    }
}
