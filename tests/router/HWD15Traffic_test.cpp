/*
 * Checks how the router client reads the month's traffic counters, adds them up and logs them as
 * CSV rows, with a simulated router on the other side. SetUp gives the simulator known counters
 * and the client a fixed clock, so rows and file names can be compared byte for byte. A test then
 * changes the simulated state, an answer or a fault and calls the client; Traffic() bundles the
 * result of such a read. The month statistics decide whether a read succeeds, while a failed WiMAX
 * status just turns its two counters into 0.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <optional>

#include "router/ClearTime.h"
#include "support/RouterTestSupport.h"

namespace {

const QString MonthPath = QStringLiteral("api/monitoring/month_statistics");

const QByteArray Header = "DateTime,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n";
// Built from SetUp: the fixed clock, then the six counters in the header's order, Down before Up.
// A change to either needs the same change here.
const QByteArray Row = "2015/06/12 09:05:03,5000000000,11,12,13,14,-15\r\n";

// One GetTraffic call: its return value and its seven out-values. Traffic() fills this by
// position, so the order of the members matters.
struct TTraffic {
    bool Ok;
    qint64 W2Down, W2Up, LteDown, LteUp, WDown, WUp;
    QDateTime ResetDate;
};

class HWD15TrafficTest : public TRouterFixture {
protected:
    void SetUp() override {
        TRouterFixture::SetUp();
        TSimRouterState s;
        s.W2Down = 5000000000LL;  // beyond 32 bits
        s.W2Up = 11;
        s.LteDown = 12;
        s.LteUp = 13;
        s.WDown = 14;
        s.WUp = -15;
        s.MonthLastClearTime = QStringLiteral("2015/07/01 3:04");
        FSim.SetRouterState(s);
        FClient->SetWallClock([] { return FWallNow; });
        ASSERT_TRUE(FFolder.isValid());
    }

    // The out-values start as a marker, so that a value written on failure shows.
    TTraffic Traffic() {
        TTraffic t{false, 77, 77, 77, 77, 77, 77, FMarker};
        t.Ok =
            FClient->GetTraffic(t.W2Down, t.W2Up, t.LteDown, t.LteUp, t.WDown, t.WUp, t.ResetDate);
        return t;
    }

    void Override(const QString& AEntry, std::optional<QString> AText) {
        FSim.WithRouterState([&](TSimRouterState& s) { s.Overrides.insert(AEntry, AText); });
    }

    QString FilePath(const QString& AName) const { return FFolder.filePath(AName); }

    static QByteArray Contents(const QString& APath) {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Replaces any earlier content and writes the bytes unchanged, without line-end translation.
    // ASSERT needs a void function and leaves just this one, so the calling test goes on after a
    // failure here.
    static void Write(const QString& APath, const QByteArray& ABytes) {
        QFile file(APath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(ABytes), ABytes.size());
    }

    static inline const QDateTime FWallNow{QDate(2015, 6, 12), QTime(9, 5, 3), Qt::LocalTime};
    // Neither the clear time set above nor the zero date-time, so an out-value left alone can be
    // told from both.
    static inline const QDateTime FMarker{QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime};
    QTemporaryDir FFolder;
};

TEST_F(HWD15TrafficTest, ReadsAllSixCountersInFullAndTheClearTimeAlwaysAskingTheRouter) {
    // The second round would show a cached answer: both paths must be asked again, while the login
    // page is fetched just once because the session goes on.
    for (int round = 0; round < 2; ++round) {
        FSim.ClearLog();
        const TTraffic t = Traffic();
        EXPECT_TRUE(t.Ok);
        EXPECT_EQ(t.W2Down, 5000000000LL);
        EXPECT_EQ(t.W2Up, 11);
        EXPECT_EQ(t.LteDown, 12);
        EXPECT_EQ(t.LteUp, 13);
        EXPECT_EQ(t.WDown, 14);
        EXPECT_EQ(t.WUp, -15);
        EXPECT_EQ(t.ResetDate, QDateTime(QDate(2015, 7, 1), QTime(3, 4), Qt::LocalTime));
        const QStringList fresh{MonthPath, WimaxPath};
        EXPECT_EQ(Paths(), round == 0 ? QStringList{LoginPage} + fresh : fresh);
    }
    EXPECT_EQ(FClient->GetTotalTraffic(), 5000000000LL + 11 + 12 + 13 + 14 - 15);
    EXPECT_EQ(FClient->TotalTraffic(), 5000000035LL);
}

// A sum beyond the range stays at the nearest limit instead of wrapping round: max + 1 gives max
// and min - 1 gives min. The first and last cases reach max and -1 without clamping.
TEST_F(HWD15TrafficTest, TheTotalStopsAtTheLimitsOf64Bits) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const struct {
        qint64 W2Down, LteDown;
        qint64 Total;
    } cases[] = {
        {max - 100, 100, max},
        {max, 1, max},
        {min, -1, min},
        {max, min, -1},
    };
    for (const auto& c : cases) {
        FSim.WithRouterState([&](TSimRouterState& s) {
            s = TSimRouterState();
            s.W2Down = c.W2Down;
            s.LteDown = c.LteDown;
            s.W2Up = s.LteUp = s.WDown = s.WUp = 0;
        });
        EXPECT_EQ(FClient->GetTotalTraffic(), c.Total) << c.W2Down << " + " << c.LteDown;
    }
}

// Leading blanks are accepted, trailing ones are not: " 42" is 42 but "12 " is 0. One past the
// 64-bit maximum also gives 0, unlike the total, which is clamped. None of this fails the read.
TEST_F(HWD15TrafficTest, ACounterReadsAsAWholeNumberOrZero) {
    const struct {
        std::optional<QString> Text;
        qint64 Value;
    } cases[] = {
        {u"abc"_qs, 0},
        {u"12 "_qs, 0},
        {u""_qs, 0},
        {std::nullopt, 0},
        {u" 42"_qs, 42},
        {u"-7"_qs, -7},
        {u"9223372036854775807"_qs, std::numeric_limits<qint64>::max()},
        {u"9223372036854775808"_qs, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.value_or(u"(missing)"_qs).toStdString());
        Override(QStringLiteral("CurrentMonthUpload"), c.Text);
        Override(QStringLiteral("totalulflx"), c.Text);
        const TTraffic t = Traffic();
        EXPECT_TRUE(t.Ok);
        EXPECT_EQ(t.LteUp, c.Value);
        EXPECT_EQ(t.WUp, c.Value);
        EXPECT_EQ(t.W2Up, 11);  // its name ends in the LTE entry's name
    }
}

// A date alone means midnight, and dashes are accepted as well as slashes. February 30 fits the
// pattern but is no date, so it counts as unreadable.
TEST_F(HWD15TrafficTest, AClearTimeThatIsMissingOrUnreadableIsTheZeroDateTime) {
    const struct {
        std::optional<QString> Text;
        QDateTime Expected;
    } cases[] = {
        {u"2015-06-01"_qs, QDateTime(QDate(2015, 6, 1), QTime(0, 0), Qt::LocalTime)},
        {u""_qs, ZeroDateTime()},
        {std::nullopt, ZeroDateTime()},
        {u"last Tuesday"_qs, ZeroDateTime()},
        {u"2015/02/30"_qs, ZeroDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.value_or(u"(missing)"_qs).toStdString());
        Override(QStringLiteral("MonthLastClearTime"), c.Text);
        const TTraffic t = Traffic();
        EXPECT_TRUE(t.Ok);
        EXPECT_EQ(t.ResetDate, c.Expected);
    }
    // Pins the value itself; the cases above compare with ZeroDateTime() and would accept whatever
    // it returned.
    EXPECT_EQ(ZeroDateTime().date(), QDate(1899, 12, 30));
}

// Without the WiMAX status its counters read as 0; only a router that has no WiMAX API makes that
// 0 a known one (the history starts counting from it).
TEST_F(HWD15TrafficTest, WithoutTheWimaxStatusTheWimaxCountersAreZero) {
    // Known says whether the zeros may be taken as real. Error 100002 and a redirect count as a
    // router without this API; a 503 or error 100004 leaves open what the counters are.
    const struct {
        const char* Name;
        std::function<void(TRouterSim&)> Break;
        bool Known;
    } failures[] = {
        {"no answer",
         [](TRouterSim& ASim) {
             // The count of -1 keeps the fault until ClearFaults(); a single one would be hidden
             // by the client's second try of a GET.
             ASim.AddFault(WimaxPath, {TSimFault::ErrorStatus, 0, 503}, -1);
         },
         false},
        {"busy",
         [](TRouterSim& ASim) {
             ASim.SetAnswer(WimaxPath, QString(ErrorAnswer).replace("100002", "100004"));
         },
         false},
        {"not supported", [](TRouterSim& ASim) { ASim.SetAnswer(WimaxPath, ErrorAnswer); }, true},
        {"sent to another page",
         [](TRouterSim& ASim) { ASim.AddFault(WimaxPath, {TSimFault::Redirect}, -1); }, true},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Name);
        f.Break(FSim);
        const TTraffic t = Traffic();
        EXPECT_TRUE(t.Ok);
        EXPECT_EQ(t.WDown, 0);
        EXPECT_EQ(t.WUp, 0);
        EXPECT_EQ(t.W2Down, 5000000000LL);
        EXPECT_EQ(t.LteUp, 13);
        const std::optional<TTrafficRead> read = FClient->ReadTraffic();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->WimaxAnswered, f.Known);
        FSim.ClearFaults();
        FSim.ClearAnswer(WimaxPath);
    }
}

TEST_F(HWD15TrafficTest, WithoutTheMonthStatisticsNothingIsWrittenOrSaved) {
    const QString existing = FilePath(QStringLiteral("existing.csv"));
    Write(existing, Header);
    // Stop() is not undone at the end of the loop, so "router gone" has to stay the last case.
    const struct {
        const char* Name;
        std::function<void(TRouterSim&)> Break;
    } failures[] = {
        {"no answer",
         [](TRouterSim& ASim) {
             ASim.AddFault(MonthPath, {TSimFault::ErrorStatus, 0, 503}, -1);
         }},
        {"error answer", [](TRouterSim& ASim) { ASim.SetAnswer(MonthPath, ErrorAnswer); }},
        {"router gone", [](TRouterSim& ASim) { ASim.Stop(); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Name);
        f.Break(FSim);
        const TTraffic t = Traffic();
        EXPECT_FALSE(t.Ok);
        for (qint64 v : {t.W2Down, t.W2Up, t.LteDown, t.LteUp, t.WDown, t.WUp}) {
            EXPECT_EQ(v, 77);
        }
        EXPECT_EQ(t.ResetDate, FMarker);
        // A failed read gives -1, as 0 would look like a month without traffic.
        EXPECT_EQ(FClient->GetTotalTraffic(), -1);

        const QString fresh = FilePath(QStringLiteral("fresh.csv"));
        EXPECT_FALSE(FClient->SaveTraffic(fresh));
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_FALSE(FClient->SaveTraffic(existing));
        EXPECT_EQ(Contents(existing), Header);
        EXPECT_FALSE(FClient->WriteTraffic(FFolder.path(), QStringLiteral("home")));
        FSim.ClearFaults();
        FSim.ClearAnswer(MonthPath);
    }
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"existing.csv"_qs});
}

TEST_F(HWD15TrafficTest, SaveTrafficStartsANewFileWithTheHeaderAndAppendsToAnExistingOne) {
    const QString fresh = FilePath(QStringLiteral("fresh.csv"));
    EXPECT_TRUE(FClient->SaveTraffic(fresh));
    EXPECT_EQ(Contents(fresh), Header + Row);
    EXPECT_TRUE(FClient->SaveTraffic(fresh));
    EXPECT_EQ(Contents(fresh), Header + Row + Row);

    // Just a file that SaveTraffic creates gets the header; an existing one gets the row alone,
    // even when empty. Its bytes stay as they are and no line end is added: "old row" is directly
    // followed by the time stamp.
    const struct {
        const char* Name;
        QByteArray Before;
    } existing[] = {
        {"empty", ""},
        {"without header", "old row\r\n"},
        {"last line without its end", "old row"},
    };
    for (const auto& e : existing) {
        SCOPED_TRACE(e.Name);
        const QString path = FilePath(QString::fromLatin1(e.Name) + u".csv"_qs);
        Write(path, e.Before);
        EXPECT_TRUE(FClient->SaveTraffic(path));
        EXPECT_EQ(Contents(path), e.Before + Row);
    }
}

TEST_F(HWD15TrafficTest, SaveTrafficIntoAMissingFolderFailsAndCreatesNothing) {
    const QString missing = FilePath(QStringLiteral("missing"));
    EXPECT_FALSE(FClient->SaveTraffic(missing + u"/traffic.csv"_qs));
    EXPECT_FALSE(FClient->WriteTraffic(missing, QStringLiteral("home")));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(QDir(FFolder.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

// The name is the clock's day as yyyyMMdd, the prefix and "log", joined by dots. An empty prefix
// keeps its dot, and a trailing slash on the folder changes nothing.
TEST_F(HWD15TrafficTest, WriteTrafficNamesTheFileAfterTheDay) {
    const struct {
        QString Folder;
        QString Prefix;
        QString Name;
    } cases[] = {
        {FFolder.path(), u"home"_qs, u"20150612.home.log"_qs},
        {FFolder.path() + u'/', u"home"_qs, u"20150612.home.log"_qs},
        {FFolder.path(), u""_qs, u"20150612..log"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder.toStdString() + " " + c.Prefix.toStdString());
        // Two cases give the same name, so without a fresh folder the second would append to the
        // first one's file and Contents would hold two rows.
        ASSERT_TRUE(QDir(FFolder.path()).removeRecursively() && QDir().mkpath(FFolder.path()));
        EXPECT_TRUE(FClient->WriteTraffic(c.Folder, c.Prefix));
        EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.Name});
        EXPECT_EQ(Contents(FilePath(c.Name)), Header + Row);
    }
}

}  // namespace
