/*
 * Fixes how traffic rows are appended to a CSV file: a header for a new file only, one exact row
 * form, refusal of targets that are not writable regular files, and whole rows when several
 * processes write at once. The file tests work in temporary folders and compare bytes; some also
 * list the folder, hidden entries included, to show that nothing else was left there. Two tests
 * fork, and there a child reports through its exit status, since gtest failures noted in a child
 * do not reach the parent. The last tests cover the daily file name and the counter arithmetic.
 */
#include "router/TrafficLog.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Compared byte for byte, line end included. The columns stand in the order in which the tests
// fill TTrafficCounters.
const QByteArray Header = "DateTime,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n";
const QDateTime Noon(QDate(2015, 6, 12), QTime(12, 0, 0));

// Uses EXPECT_TRUE because ASSERT_TRUE needs a function returning void, so a file that cannot be
// opened is reported and then read as empty. Without the Text flag the "\r\n" line ends arrive as
// stored.
QByteArray ReadAll(const QString& AFileName) {
    QFile f(AFileName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << AFileName.toStdString();
    return f.readAll();
}

void WriteFile(const QString& AFileName, const QByteArray& ABytes) {
    QFile f(AFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(ABytes), ABytes.size());
}

}  // namespace

TEST(TrafficLog, NewFileGetsHeaderThenRowsInFixedForm) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("t.csv"));
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();

    // Single digits in date and time are padded: 9:05:03 on 2 June becomes "2015/06/02 09:05:03".
    ASSERT_TRUE(AppendTrafficRow(name, {1234567, 890, 0, 0, 0, 0},
                                 QDateTime(QDate(2015, 6, 2), QTime(9, 5, 3))));
    // Covers both ends of the 64-bit range and 2147483648, the first value past a signed 32-bit
    // counter.
    ASSERT_TRUE(AppendTrafficRow(name, {5000000000LL, -1, max, min, 2147483648LL, 6},
                                 QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59))));

    EXPECT_EQ(ReadAll(name), Header +
                                 "2015/06/02 09:05:03,1234567,890,0,0,0,0\r\n"
                                 "2015/12/31 23:59:59,5000000000,-1,9223372036854775807,"
                                 "-9223372036854775808,2147483648,6\r\n");
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("t.csv")});
}

TEST(TrafficLog, ExistingFileIsOnlyAppendedTo) {
    struct TCase {
        const char* Before;
    };
    const TCase cases[] = {
        {""},                                 // empty: still no header
        {"my notes\r\n"},                     // foreign content stays as it is
        {"2015/06/01 00:00:00,1,2,3,4,5,6"},  // no line end: the new row runs on
    };
    // The header belongs to creating the file, not to its content, so what exists is kept and the
    // row starts right at its end. In the last case the two rows meet as "5,62015/06/12".
    for (const TCase& c : cases) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("t.csv"));
        WriteFile(name, c.Before);
        ASSERT_TRUE(AppendTrafficRow(name, {1, 2, 3, 4, 5, 6}, Noon)) << c.Before;
        EXPECT_EQ(ReadAll(name), QByteArray(c.Before) + "2015/06/12 12:00:00,1,2,3,4,5,6\r\n")
            << c.Before;
    }
}

TEST(TrafficLog, FailuresReportFalseAndCreateNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/t.csv"));
    EXPECT_FALSE(AppendTrafficRow(missing, {}, Noon));
    // The missing parent folder must not be created on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    // A plain file where a folder is expected, and a folder where the file is expected.
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    EXPECT_FALSE(AppendTrafficRow(dir.filePath(QStringLiteral("plain/t.csv")), {}, Noon));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(AppendTrafficRow(dir.filePath(QStringLiteral("sub")), {}, Noon));

    EXPECT_FALSE(AppendTrafficRow(QString(), {}, Noon));
    // An invalid time is refused before the file is created, which the next check confirms.
    EXPECT_FALSE(AppendTrafficRow(dir.filePath(QStringLiteral("t.csv")), {}, QDateTime()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("t.csv"))));

    // A write the device refuses.
    EXPECT_FALSE(AppendTrafficRow(QStringLiteral("/dev/full"), {}, Noon));
    // A FIFO that nobody reads is refused at once instead of blocking the writer.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A plain open for writing would wait here for a reader; with O_NONBLOCK it fails at once with
    // ENXIO.
    EXPECT_FALSE(AppendTrafficRow(fifo, {}, Noon));

    // Just the entries made by this test may be left. QDir::System is needed for the FIFO to be
    // listed at all.
    EXPECT_EQ(
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("fifo"), QStringLiteral("plain"), QStringLiteral("sub")}));
}

TEST(TrafficLog, NamesOfWhatIsNoRegularFileAreRefusedEvenWhenWritable) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // With a reader present a writer can open the FIFO, so the refusal has to come from the kind
    // of file and not from a failed open. O_NONBLOCK lets this open return although no writer
    // exists yet.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::vector<std::pair<const char*, QString>> cases = {
        {"/dev/null", QStringLiteral("/dev/null")},
        {"FIFO with a reader", fifo},
    };
    // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_NONBLOCK lets
    // the read at the end return when there is nothing to read.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    int slave = -1;
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) {
        const QString name = QString::fromLocal8Bit(::ptsname(master));
        // Held open so that the master reads what reaches the terminal, if anything does.
        slave = ::open(QFile::encodeName(name).constData(), O_RDWR | O_NOCTTY);
        cases.emplace_back("terminal", name);
    } else {
        std::cout << "[  SKIP   ] no pseudo-terminal: the terminal case is left out" << std::endl;
    }
    for (const auto& [what, name] : cases) {
        EXPECT_FALSE(AppendTrafficRow(name, {1, 2, 3, 4, 5, 6}, Noon)) << what;
    }
    char byte = 0;
    // No byte shows as 0 when no writer has the FIFO open, or as -1 when one has but wrote
    // nothing; 1 would mean that something came through.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the FIFO's reader";
    ::close(reader);
    if (slave >= 0) {
        // The slave is still open here, so an idle terminal gives -1 and not an end of file.
        EXPECT_LT(::read(master, &byte, 1), 0) << "nothing reached the terminal";
        ::close(slave);
    }
    if (master >= 0) {
        ::close(master);
    }
}

namespace {

// The read-only cases, as a bit per failed check: they may run in a child of another user.
int ReadOnlyCases(const QString& AFolder) {
    // The bits add up to 63 at most, which fits an exit status and leaves 64 free for the caller.
    // A result of 18, for example, is 2 + 16: both the file and the folder accepted a row.
    int failed = 0;
    const QString file = AFolder + QStringLiteral("/ro.csv");
    WriteFile(file, "kept\r\n");
    failed |= chmod(QFile::encodeName(file).constData(), 0444) != 0 ? 1 : 0;
    failed |= AppendTrafficRow(file, {}, Noon) ? 2 : 0;
    failed |= ReadAll(file) != "kept\r\n" ? 4 : 0;

    const QString roDir = AFolder + QStringLiteral("/ro");
    // Bit 8 stands for either step of the folder's set-up, the mkdir or the chmod.
    failed |= QDir(AFolder).mkdir(QStringLiteral("ro")) ? 0 : 8;
    failed |= chmod(QFile::encodeName(roDir).constData(), 0555) != 0 ? 8 : 0;
    failed |= AppendTrafficRow(roDir + QStringLiteral("/t.csv"), {}, Noon) ? 16 : 0;
    failed |= QDir(roDir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ? 0 : 32;
    // Writable again, so that the temporary folder can be removed even if something was left
    // inside.
    chmod(QFile::encodeName(roDir).constData(), 0755);
    return failed;
}

}  // namespace

// Permissions do not bind the superuser, as CI runs: then the cases run in a child that has
// become "nobody".
TEST(TrafficLog, ReadOnlyFileAndFolderAreLeftAlone) {
    QTemporaryDir dir;
    int failed = 0;
    if (geteuid() != 0) {
        failed = ReadOnlyCases(dir.path());
    } else {
        constexpr uid_t nobody = 65534;
        // The temporary folder belongs to root and is closed to others, so the child could not
        // create its files there without this.
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), nobody, nobody), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Groups go first and the user last: after setresuid the process no longer has the
            // right to change its groups. Each call sets the real, effective and saved id, so
            // there is no way back to root.
            const bool dropped = ::setgroups(0, nullptr) == 0 &&
                                 ::setresgid(nobody, nobody, nobody) == 0 &&
                                 ::setresuid(nobody, nobody, nobody) == 0 && geteuid() == nobody;
            // _exit runs no destructors, so the child does not remove the folder that the parent
            // still uses.
            _exit(dropped ? ReadOnlyCases(dir.path()) : 64);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        failed = WEXITSTATUS(status);
        ASSERT_NE(failed, 64) << "could not become nobody";
    }
    // Bits 1 and 2 are tested together, so a failed chmod on the file is reported here as well.
    EXPECT_EQ(failed & 3, 0) << "a read-only file was written to";
    EXPECT_EQ(failed & 4, 0) << "a read-only file changed";
    EXPECT_EQ(failed & 8, 0) << "set-up failed";
    EXPECT_EQ(failed & 16, 0) << "a write into a read-only folder succeeded";
    EXPECT_EQ(failed & 32, 0) << "something was left in a read-only folder";
}

// Several processes save to the same new file at once: one header, first, and whole rows.
TEST(TrafficLog, ConcurrentProcessesNeverDoubleTheHeaderOrMixRows) {
    constexpr int writers = 4;
    constexpr int rows = 200;
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("t.csv"));
        // Nothing is ever written to this pipe. Children block reading it until its last write end
        // is closed, which lets them start together.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int w = 0; w < writers; ++w) {
            const pid_t pid = fork();
            // Leaves the loop only, so that children already started are still released and waited
            // for before the missing one is reported.
            if (pid < 0) {
                break;
            }
            if (pid == 0) {
                // The child's inherited write end would keep the gate shut for itself and the
                // others.
                close(gate[1]);
                char c;
                (void)!read(gate[0], &c, 1);  // returns when the parent closes the gate
                bool ok = true;
                for (int i = 0; i < rows; ++i) {
                    // The append stands before the && so that it is still carried out after an
                    // earlier one has failed.
                    ok = AppendTrafficRow(name, {w, i, 3, 4, 5, 6}, Noon) && ok;
                }
                _exit(ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ASSERT_EQ(children.size(), size_t(writers)) << "fork failed";

        const QByteArray all = ReadAll(name);
        ASSERT_TRUE(all.startsWith(Header));
        // Splitting at '\n' leaves the '\r' at the end of each row, and one empty piece after the
        // last row.
        QList<QByteArray> lines = all.sliced(Header.size()).split('\n');
        ASSERT_TRUE(lines.takeLast().isEmpty());  // the last row ends the file
        // 4 writers times 200 rows make 800 lines; a lost row or a second header would change the
        // count.
        ASSERT_EQ(lines.size(), writers * rows);
        int next[writers] = {};
        for (const QByteArray& line : lines) {
            // Each writer's rows arrive whole and in its own order.
            const QList<QByteArray> f = line.split(',');
            ASSERT_EQ(f.size(), 7) << line.constData();
            ASSERT_EQ(f[0].toStdString(), "2015/06/12 12:00:00");
            // The first counter carries the writer and the second its row number, so row 17 of
            // writer 2 reads "2015/06/12 12:00:00,2,17,3,4,5,6". next[w] holds the row number
            // expected next from that writer.
            const int w = f[1].toInt();
            ASSERT_TRUE(w >= 0 && w < writers) << line.constData();
            EXPECT_EQ(line.toStdString(), "2015/06/12 12:00:00," + std::to_string(w) + ',' +
                                              std::to_string(next[w]) + ",3,4,5,6\r");
            ++next[w];
        }
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("t.csv")});
    }
}

TEST(TrafficLog, DailyFileName) {
    struct TCase {
        const char* Folder;
        const char* Prefix;
        QDate Today;
        const char* Expected;
    };
    // The date comes first as yyyyMMdd, so names sort by day. A slash at the folder's end is not
    // doubled, and dots in the prefix are kept.
    const TCase cases[] = {
        {.Folder = "/data/logs",
         .Prefix = "home",
         .Today = QDate(2015, 6, 12),
         .Expected = "/data/logs/20150612.home.log"},
        {.Folder = "/data/logs/",
         .Prefix = "home",
         .Today = QDate(2015, 6, 12),
         .Expected = "/data/logs/20150612.home.log"},
        {.Folder = "/data/logs",
         .Prefix = "",
         .Today = QDate(2015, 1, 5),
         .Expected = "/data/logs/20150105..log"},
        {.Folder = "logs",
         .Prefix = "a.b",
         .Today = QDate(2016, 12, 31),
         .Expected = "logs/20161231.a.b.log"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(
            DailyTrafficFileName(QString::fromUtf8(c.Folder), QString::fromUtf8(c.Prefix), c.Today),
            QString::fromUtf8(c.Expected));
    }
}

TEST(TrafficLog, CountersAddAndSubtractStoppingAtThe64BitLimits) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const auto six = [](const TTrafficCounters& c) {
        return std::vector<qint64>{c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp};
    };
    // Field by field: max + 1 stays at max, min - 1 stays at min, and -1 + min also stops at min.
    // max + min is an ordinary -1, as opposite signs cannot overflow.
    EXPECT_EQ(
        six(TTrafficCounters{max, min, 1, -1, max, 5} + TTrafficCounters{1, -1, 2, min, min, 7}),
        (std::vector<qint64>{max, min, 3, min, -1, 12}));
    // 0 - min would be one more than max and stops there, while -1 - max is exactly min and needs
    // no stopping.
    EXPECT_EQ(
        six(TTrafficCounters{max, min, 0, -1, max, 5} - TTrafficCounters{-1, 1, min, max, max, 7}),
        (std::vector<qint64>{max, min, max, min, 0, -2}));
    // Summed wide: a term past the limit does not stop the total there when a later one brings
    // it back.
    EXPECT_EQ(CountersTotal({max, 10, -20, 0, 0, 0}), max - 10);
    // Just the final sum is limited. Stopping after each term would have made the case above max -
    // 20 instead of max - 10.
    EXPECT_EQ(CountersTotal({min, min, 0, 0, 0, 0}), min);
}
