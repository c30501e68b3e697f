/*
 * Checks the rules that turn the router's six running byte counters into what the current day has
 * counted, and how that day survives in the settings file. The first group of tests calls
 * DecideTrafficStep with hand-made records, so no file is involved and the time is an argument.
 * The next group goes through UpdateTrafficFile, where the baseline in "TrafficStart" and the last
 * reading in "Traffic" link one call to the next; the order of calls inside such a test is
 * therefore part of the test. The remaining tests cover the 64-bit arithmetic, the texts shown or
 * copied, and the timing of the day change.
 */
#include "usage/TrafficRules.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>
#include <sys/inotify.h>
#include <unistd.h>

#include "router/ClearTime.h"
#include "shell/SettingsFile.h"
#include "support/EnglishWords.h"

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Passed in as the current time, so no result depends on the machine's clock. The single-digit
// month, hour and seconds also show where a text pads its numbers and where it doesn't.
const QDateTime Now(QDate(2015, 6, 12), QTime(9, 5, 3));
const QDateTime ResetJune1(QDate(2015, 6, 1), QTime(0, 0));

// Six consecutive values, so that a swapped pair of counters changes the result. Two such sets
// differ by the same amount in each place: Counters(1000) less Counters(100) is Each(900).
TTrafficCounters Counters(qint64 AValue) {
    return {AValue, AValue + 1, AValue + 2, AValue + 3, AValue + 4, AValue + 5};
}

std::array<qint64, 6> Each(qint64 AValue) {
    return {AValue, AValue, AValue, AValue, AValue, AValue};
}

// Flattens the counters into an array that gtest can compare and print. The order here is the one
// that the expected arrays and the lists after "Carried" follow.
std::array<qint64, 6> Six(const TTrafficCounters& c) {
    return {c.W2Down, c.W2Up, c.LteDown, c.LteUp, c.WDown, c.WUp};
}

// The marker text keeps a file that can't be opened apart from one that is empty.
QByteArray FileBytes(const QString& APath) {
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// How often a file of a folder was put in place: each save writes a new file and renames it
// (or links it) onto the name.
class TSaveCounter {
public:
    // The folder is watched, not the file: a rename puts a new inode under the name, and a watch
    // on the old inode would miss it. Events count from here on, so the object has to exist before
    // the first save to be counted.
    TSaveCounter(const QString& AFolder, const QString& AName) : FName(AName.toUtf8()) {
        // Non-blocking, because Saves() reads until nothing is left; with a blocking descriptor
        // its last read would wait for ever.
        FFd = inotify_init1(IN_NONBLOCK);
        EXPECT_GE(inotify_add_watch(FFd, AFolder.toUtf8().constData(), IN_MOVED_TO | IN_CREATE), 0);
    }
    ~TSaveCounter() { close(FFd); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    TSaveCounter(const TSaveCounter&) = delete;
    TSaveCounter& operator=(const TSaveCounter&) = delete;

    // The saves since the last call.
    int Saves() {
        int saves = 0;
        // The bytes are read in place as inotify_event, hence the alignment. The size leaves room
        // for many events, and read() hands over whole events, so none is split across two rounds.
        alignas(inotify_event) char buffer[4096];
        // Ends when the queue is empty, as read() then returns -1. The queue is drained by this,
        // which is why the next call starts again from zero.
        for (ssize_t n; (n = read(FFd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Files that come and go under another name, such as a temporary one before its
                // rename, are passed over here.
                if (event->len > 0 && FName == event->name) {
                    ++saves;
                }
                // Events vary in length: len is the size of the name field with its padding zeros,
                // so the next event starts after the header plus len.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return saves;
    }

private:
    int FFd = -1;
    QByteArray FName;
};

}  // namespace

TEST(TrafficRules, ABaselineOfTodayIsUsedAndAnyOtherIsReplaced) {
    struct TCase {
        const char* Name;
        QDateTime BaselineTime;
        bool NewBaseline;
    };
    // The date alone decides. 23:59:59 of the day before is too old although it is only hours
    // away, while 23:00 today is accepted although Now is 9:05, so a clock set back within the day
    // doesn't lose the figure.
    const TCase cases[] = {
        {"none yet", QDateTime(), true},
        {"earlier day", QDateTime(QDate(2015, 6, 11), QTime(23, 59, 59)), true},
        {"later day", QDateTime(QDate(2015, 6, 13), QTime(0, 0)), true},
        {"today, earlier", QDateTime(QDate(2015, 6, 12), QTime(0, 0)), false},
        {"today, later than now", QDateTime(QDate(2015, 6, 12), QTime(23, 0)), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTrafficRecord start{c.BaselineTime, Counters(100), ResetJune1.date()};
        const TTrafficRead read{Counters(1000), ResetJune1, true};
        // The empty second argument stands for a file without a last reading.
        const TTrafficStep step = DecideTrafficStep(start, {}, read, Now);
        EXPECT_EQ(step.NewBaseline, c.NewBaseline);
        EXPECT_EQ(step.BaselineChanged, c.NewBaseline);
        if (c.NewBaseline) {
            EXPECT_EQ(step.Baseline.Time, Now);
            EXPECT_EQ(Six(step.Baseline.Counters), Six(read.Counters));
            EXPECT_EQ(step.Baseline.Reset, ResetJune1.date());
        } else {
            // 1000 - 100 up to 1005 - 105 give 900 in each place.
            EXPECT_EQ(Six(step.Today), Each(900));
        }
    }
}

TEST(TrafficRules, AClearingOfTheCountersKeepsWhatTheDayCountedBefore) {
    const QDateTime baseTime(QDate(2015, 6, 12), QTime(8, 0));
    const QDateTime lastTime(QDate(2015, 6, 12), QTime(9, 0));
    // By this reading the day had counted 500 - 100 = 400 in each counter, the baseline below
    // being Counters(100). That 400 is what a clearing has to rescue in the cases.
    const TTrafficRecord last{lastTime, Counters(500), ResetJune1.date()};
    const QDateTime resetToday(QDate(2015, 6, 12), QTime(9, 1));
    struct TCase {
        const char* Name;
        TTrafficRecord Last;
        TTrafficRead Read;
        std::array<qint64, 6> Today;
        bool Changed;
        // What the new baseline must carry from before a clearing; zeros where nothing was cleared
        // or nothing had been counted.
        std::array<qint64, 6> Carried = {};
        // The stored baseline's clear date (June 1 unless said) and the one it keeps (the
        // read's unless said).
        QDate StartReset = ResetJune1.date();
        QDate Reset = QDate();
        // False stands for a baseline taken while WiMAX didn't answer, whose two WiMAX counters
        // are no starting point.
        bool StartWimax = true;
        std::array<qint64, 6> StartCarried = {};
    };
    // A clearing shows in two ways: a new clear date, which covers the answered counters together,
    // or a value below the last one, which covers that counter alone. In the case with WUp at 3,
    // the last 505 less the baseline's 105 gives 400 carried, and 400 + 3 = 403, while the other
    // five simply count 600 - 100 = 500. The date matters where the counters have already grown
    // past the last reading: 700 after a clearing means 400 + 700 = 1100, not 600.
    const TCase cases[] = {
        {.Name = "counting on",
         .Last = last,
         .Read = {Counters(600), ResetJune1, true},
         .Today = Each(500),
         .Changed = false},
        {.Name = "a counter that did not move",
         .Last = last,
         .Read = {Counters(500), ResetJune1, true},
         .Today = Each(400),
         .Changed = false},
        // Cleared, then 10 more: 400 before the clearing plus 10.
        {.Name = "new clear date",
         .Last = last,
         .Read = {Counters(10), resetToday, true},
         .Today = Six(Counters(410)),
         .Changed = true,
         .Carried = Each(400)},
        {.Name = "new clear date, counters grown past the last",
         .Last = last,
         .Read = {Counters(700), resetToday, true},
         .Today = {1100, 1101, 1102, 1103, 1104, 1105},
         .Changed = true,
         .Carried = Each(400)},
        {.Name = "one counter below the last, same clear date",
         .Last = last,
         .Read = {{600, 601, 602, 603, 604, 3}, ResetJune1, true},
         .Today = {500, 500, 500, 500, 500, 403},
         .Changed = true,
         .Carried = {0, 0, 0, 0, 0, 400}},
        // The last reading taken with the baseline tells that nothing was counted yet.
        {.Name = "cleared after a last reading at the baseline's time",
         .Last = {baseTime, Counters(100), ResetJune1.date()},
         .Read = {Counters(10), ResetJune1, true},
         .Today = Six(Counters(10)),
         .Changed = true},
        // A failed WiMAX answer reads 0; that is no clearing, and WiMAX stays as last answered.
        {.Name = "WiMAX unanswered",
         .Last = last,
         .Read = {{600, 601, 602, 603, 0, 0}, ResetJune1, false},
         .Today = {500, 500, 500, 500, 400, 400},
         .Changed = false},
        {.Name = "WiMAX unanswered, the others below the last",
         .Last = last,
         .Read = {{10, 11, 12, 13, 0, 0}, ResetJune1, false},
         .Today = {410, 411, 412, 413, 400, 400},
         .Changed = true,
         .Carried = {400, 400, 400, 400, 0, 0}},
        {.Name = "WiMAX unanswered, last record older than the baseline",
         .Last = {QDateTime(QDate(2015, 6, 12), QTime(7, 0)), Counters(50), {}},
         .Read = {{600, 601, 602, 603, 0, 0}, ResetJune1, false},
         .Today = {500, 500, 500, 500, 0, 0},
         .Changed = false},
        {.Name = "WiMAX unanswered, new clear date",
         .Last = last,
         .Read = {{10, 11, 12, 13, 0, 0}, resetToday, false},
         .Today = {410, 411, 412, 413, 400, 400},
         .Changed = true,
         .Carried = {400, 400, 400, 400, 0, 0}},
        {.Name = "a second clearing adds to what the day carried",
         .Last = last,
         .Read = {Counters(10), resetToday, true},
         .Today = Six(Counters(710)),
         .Changed = true,
         .Carried = Each(700),
         .StartCarried = Each(300)},
        // Below the baseline is a clearing, even with no last record to say so.
        {.Name = "last record older than the baseline",
         .Last = {QDateTime(QDate(2015, 6, 12), QTime(7, 0)), Counters(500), {}},
         .Read = {Counters(50), ResetJune1, true},
         .Today = Six(Counters(50)),
         .Changed = true},
        {.Name = "no last record, new clear date",
         .Last = {},
         .Read = {Counters(10), resetToday, true},
         .Today = Six(Counters(10)),
         .Changed = true},
        // An answer without a clear date says nothing of a clearing, either way.
        {.Name = "no clear date in the answer",
         .Last = last,
         .Read = {Counters(600), ZeroDateTime(), true},
         .Today = Each(500),
         .Changed = false,
         .Reset = ResetJune1.date()},
        {.Name = "no clear date in the answer, counters below the last",
         .Last = last,
         .Read = {Counters(10), QDateTime(), true},
         .Today = Six(Counters(410)),
         .Changed = true,
         .Carried = Each(400),
         .Reset = ResetJune1.date()},
        // A baseline without a clear date takes the first it sees, as no clearing.
        {.Name = "baseline taken without a clear date",
         .Last = last,
         .Read = {Counters(600), resetToday, true},
         .Today = Each(500),
         .Changed = true,
         .StartReset = ZeroDateTime().date()},
        {.Name = "baseline whose clear date cannot be read",
         .Last = last,
         .Read = {Counters(700), resetToday, true},
         .Today = Each(600),
         .Changed = true,
         .StartReset = QDate()},
        // A baseline taken while the WiMAX answer failed counts WiMAX from its first answer.
        {.Name = "baseline without WiMAX, its first answer",
         .Last = last,
         .Read = {Counters(600), ResetJune1, true},
         .Today = {500, 500, 500, 500, 0, 0},
         .Changed = true,
         .StartWimax = false},
        {.Name = "baseline without WiMAX, still unanswered",
         .Last = last,
         .Read = {{600, 601, 602, 603, 0, 0}, ResetJune1, false},
         .Today = {500, 500, 500, 500, 0, 0},
         .Changed = false,
         .StartWimax = false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The array is taken apart because the record wants a TTrafficCounters, which is filled
        // here member by member in the order of Six().
        const auto [d2, u2, dl, ul, dw, uw] = c.StartCarried;
        const TTrafficRecord start{
            baseTime, Counters(100), c.StartReset, {d2, u2, dl, ul, dw, uw}, c.StartWimax};
        const TTrafficStep step = DecideTrafficStep(start, c.Last, c.Read, Now);
        EXPECT_FALSE(step.NewBaseline);
        EXPECT_EQ(Six(step.Today), c.Today);
        EXPECT_EQ(step.BaselineChanged, c.Changed);
        // A clearing changes the counters and the carried part but not the time: the day still
        // began at 8:00, and the carried part is tied to that time in the file.
        EXPECT_EQ(step.Baseline.Time, baseTime);
        // An invalid Reset in the case means that the date of the read has to be taken over. The
        // cases without a usable date in the answer name June 1, as the stored date must then
        // survive.
        EXPECT_EQ(step.Baseline.Reset, c.Reset.isValid() ? c.Reset : c.Read.ResetDate.date());
        EXPECT_EQ(Six(step.Baseline.Carried), c.Carried);
        // Once WiMAX has answered it stays known; a later failed answer doesn't set it back.
        EXPECT_EQ(step.Baseline.WimaxKnown, c.StartWimax || c.Read.WimaxAnswered);
        // What was counted before a clearing goes into Carried and is not taken off the baseline,
        // so no counter may drop below zero.
        for (const qint64 v : Six(step.Baseline.Counters)) {
            EXPECT_GE(v, 0);
        }
    }
}

// Seen from outside: a day with an answer without a clear date, a real clearing, and a file an
// older version left after a clearing, with a negative baseline.
TEST(TrafficRules, TheDayKeepsItsFigureThroughAnswersWithoutAClearDateAndRealClearings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Roamlet.ini");
    TSettingsFile file(path);
    const QDateTime resetToday(QDate(2015, 6, 12), QTime(10, 0));
    struct TStep {
        const char* Name;
        TTrafficRead Read;
        std::array<qint64, 6> Today;
        const char* W2Down;  // in "TrafficStart"
        const char* Reset;
        const char* Carried;
    };
    // Carried names the baseline it belongs to.
    const TStep steps[] = {
        {.Name = "baseline",
         .Read = {Counters(1000), ResetJune1, true},
         .Today = {},
         .W2Down = "1000",
         .Reset = "2015/06/01",
         .Carried = "2015/06/12 9:05:08,0,0,0,0,0,0"},
        {.Name = "no clear date",
         .Read = {Counters(1500), ZeroDateTime(), true},
         .Today = Each(500),
         .W2Down = "1000",
         .Reset = "2015/06/01",
         .Carried = "2015/06/12 9:05:08,0,0,0,0,0,0"},
        {.Name = "the clear date again",
         .Read = {Counters(1600), ResetJune1, true},
         .Today = Each(600),
         .W2Down = "1000",
         .Reset = "2015/06/01",
         .Carried = "2015/06/12 9:05:08,0,0,0,0,0,0"},
        {.Name = "cleared",
         .Read = {Counters(10), resetToday, true},
         .Today = Six(Counters(610)),
         .W2Down = "0",
         .Reset = "2015/06/12",
         .Carried = "2015/06/12 9:05:08,600,600,600,600,600,600"},
        {.Name = "counting on",
         .Read = {Counters(20), resetToday, true},
         .Today = Six(Counters(620)),
         .W2Down = "0",
         .Reset = "2015/06/12",
         .Carried = "2015/06/12 9:05:08,600,600,600,600,600,600"},
    };
    QDateTime now = Now;
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        // Runs before the first update too, so the baseline is taken at 9:05:08, the time that the
        // expected Carried texts begin with.
        now = now.addSecs(5);
        const TTrafficUpdate u = UpdateTrafficFile(file, s.Read, now);
        // Stops the test on failure, since the following steps build on what this one saved.
        ASSERT_TRUE(u.Saved);
        // A new baseline has nothing to compare: the day starts counting with it.
        if (!u.Step.NewBaseline) {
            EXPECT_EQ(Six(u.Step.Today), s.Today);
        }
        EXPECT_EQ(file.ReadString(TrafficStartSection, "W2Down", "<none>"), s.W2Down);
        EXPECT_EQ(file.ReadString(TrafficStartSection, "Reset", "<none>"), s.Reset);
        EXPECT_EQ(file.ReadString(TrafficStartSection, "Carried", "<none>"), s.Carried);
    }

    // An older version moved the baseline below zero by what the day counted before a
    // clearing: the figure stays, the baseline is written without the minus.
    QFile f(path);
    // Replaces the whole content, so the "Traffic" section is gone as well and the negative
    // baseline is the only source of the figure: 30 - (-600) = 630.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        "[TrafficStart]\r\nTime=2015/06/12 8:00:00\r\nW2Down=-600\r\nW2Up=-600\r\n"
        "LteDown=-600\r\nLteUp=-600\r\nWDown=-600\r\nWUp=-600\r\nReset=2015/06/12\r\n");
    f.close();
    const TTrafficUpdate old = UpdateTrafficFile(file, {Counters(30), resetToday, true}, now);
    EXPECT_EQ(Six(old.Step.Today), Six(Counters(630)));
    // The 600 has moved from the baseline to Carried, stamped with the 8:00:00 of the baseline it
    // belongs to. The day's figure is the same in either form.
    EXPECT_EQ(file.ReadString(TrafficStartSection, "W2Down", "<none>"), "0");
    EXPECT_EQ(file.ReadString(TrafficStartSection, "Carried", "<none>"),
              "2015/06/12 8:00:00,600,600,600,600,600,600");

    // A version that does not know Carried takes the next day's baseline and leaves it: it
    // belongs to the day before and adds nothing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        "[TrafficStart]\r\nTime=2015/06/13 8:00:00\r\nW2Down=100\r\nW2Up=100\r\n"
        "LteDown=100\r\nLteUp=100\r\nWDown=100\r\nWUp=100\r\nReset=2015/06/12\r\n"
        "Carried=2015/06/12 8:00:00,600,600,600,600,600,600\r\n");
    f.close();
    const TTrafficUpdate stale = UpdateTrafficFile(file, {Counters(600), resetToday, true},
                                                   QDateTime(QDate(2015, 6, 13), QTime(9, 0)));
    // 600 - 100 = 500. The stamp in Carried is June 12 and the baseline's time June 13, so the 600
    // is left out; counted in, it would make 1100.
    EXPECT_EQ(Six(stale.Step.Today), Six(Counters(500)));
}

// Seen from outside: the day's first read had no WiMAX answer.
TEST(TrafficRules, AFailedWimaxAnswerAtTheBaselineLeavesWimaxForTheFirstAnswer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSettingsFile file(dir.filePath("Roamlet.ini"));
    const TTrafficRead noWimax{{1000, 1001, 1002, 1003, 0, 0}, ResetJune1, false};
    ASSERT_TRUE(UpdateTrafficFile(file, noWimax, Now).Saved);
    // Written empty, not as 0: with a 0 the first real answer of 1104 would count as 1104 bytes of
    // today.
    EXPECT_EQ(file.ReadString(TrafficStartSection, "WDown", "<none>"), "");
    EXPECT_EQ(file.ReadString(TrafficStartSection, "WUp", "<none>"), "");

    const TTrafficUpdate first =
        UpdateTrafficFile(file, {Counters(1100), ResetJune1, true}, Now.addSecs(5));
    // The first answer becomes the WiMAX starting point and so counts 0, while the other four
    // count from the baseline: 1100 - 1000 = 100.
    EXPECT_EQ(Six(first.Step.Today), (std::array<qint64, 6>{100, 100, 100, 100, 0, 0}));
    EXPECT_EQ(file.ReadString(TrafficStartSection, "WDown", "<none>"), "1104");
    const TTrafficUpdate next =
        UpdateTrafficFile(file, {Counters(1107), ResetJune1, true}, Now.addSecs(10));
    // WiMAX counts from the first answer, 1111 - 1104 = 7, the others from the baseline, 1107 -
    // 1000 = 107.
    EXPECT_EQ(Six(next.Step.Today), (std::array<qint64, 6>{107, 107, 107, 107, 7, 7}));

    // Failed again later: WiMAX stays as last answered, and that pair stays the last one seen,
    // so that the router's WiMAX counter starting again from zero is a clearing.
    const TTrafficUpdate failed = UpdateTrafficFile(
        file, {{1200, 1201, 1202, 1203, 0, 0}, ResetJune1, false}, Now.addSecs(15));
    EXPECT_EQ(Six(failed.Step.Today), (std::array<qint64, 6>{200, 200, 200, 200, 7, 7}));
    // Still the 1107 + 4 of the last answered read. Had the failed answer's 0 been stored, the
    // restart below at 3 would look like growth and the 7 would be lost.
    EXPECT_EQ(file.ReadString(TrafficLastSection, "WDown", "<none>"), "1111");
    const TTrafficUpdate restarted = UpdateTrafficFile(
        file, {{1300, 1301, 1302, 1303, 3, 4}, ResetJune1, true}, Now.addSecs(20));
    // 3 is below 1111, so WiMAX was cleared: 7 + 3 = 10 down and 7 + 4 = 11 up. The other four
    // went on growing and count 1300 - 1000 = 300.
    EXPECT_EQ(Six(restarted.Step.Today), (std::array<qint64, 6>{300, 300, 300, 300, 10, 11}));
}

TEST(TrafficRules, TheFileKeepsBothSectionsInTheirKeyOrderAndReadsDamageAsAbsent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Roamlet.ini");
    TSettingsFile file(path);
    // The first value is beyond 32 bits, so a narrower type anywhere between the read and the file
    // would show.
    const TTrafficRead first{
        {3221225472, 268435456, 104857600, 10485760, 52428800, 5242880}, ResetJune1, true};
    // Created before the first update, as it sees nothing that happened earlier.
    TSaveCounter saves(dir.path(), "Roamlet.ini");
    const TTrafficUpdate u1 = UpdateTrafficFile(file, first, Now);
    EXPECT_TRUE(u1.Saved);
    EXPECT_TRUE(u1.Step.NewBaseline);
    // The day's first read is baseline and last reading at once, so both sections hold these same
    // lines; Carried follows in the first one alone.
    const QByteArray section =
        "Time=2015/06/12 9:05:03\r\nW2Down=3221225472\r\nW2Up=268435456\r\n"
        "LteDown=104857600\r\nLteUp=10485760\r\nWDown=52428800\r\nWUp=5242880\r\n"
        "Reset=2015/06/01\r\n";
    EXPECT_EQ(FileBytes(path).toStdString(),
              ("[TrafficStart]\r\n" + section +
               "Carried=2015/06/12 9:05:03,0,0,0,0,0,0\r\n\r\n[Traffic]\r\n" + section)
                  .toStdString());
    // Both sections in one save, each time.
    EXPECT_EQ(saves.Saves(), 1);
    // The counters are the same as before, yet the last reading has a new time, so there is still
    // one save.
    ASSERT_TRUE(UpdateTrafficFile(file, first, Now.addSecs(5)).Saved);
    EXPECT_EQ(saves.Saves(), 1);

    // Written by hand: unpadded date, damaged and missing counters.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The section name in small letters must be found as well. LteUp and WUp are missing, W2Up and
    // WDown are empty and W2Down is no number; they read as 0 and leave LteDown intact.
    f.write(
        "[trafficstart]\r\nTime=2015/6/12 8:07\r\nW2Down=abc\r\nW2Up=\r\nLteDown=7\r\n"
        "WDown=\r\n");
    f.close();
    const TTrafficRecord read = ReadTrafficRecord(file, TrafficStartSection);
    EXPECT_EQ(read.Time, QDateTime(QDate(2015, 6, 12), QTime(8, 7)));
    EXPECT_EQ(Six(read.Counters), (std::array<qint64, 6>{0, 0, 7, 0, 0, 0}));
    EXPECT_FALSE(read.Reset.isValid());
    EXPECT_TRUE(read.WimaxKnown);  // only a pair written empty waits for WiMAX
    EXPECT_EQ(Six(read.Carried), Each(0));
    // The file has a single section, so a line added at the end belongs to it. It completes the
    // empty WiMAX pair.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("WUp=\r\n");
    f.close();
    EXPECT_FALSE(ReadTrafficRecord(file, TrafficStartSection).WimaxKnown);
    // Carried counts only for the baseline whose time it names.
    const struct {
        const char* Carried;
        std::array<qint64, 6> Read;
    } carriedCases[] = {
        {"2015/06/12 8:07:00,1,x,3,-4,5,6", {1, 0, 3, 0, 5, 6}},
        {"2015/6/12 8:07,1,2,3,4,5,6", {1, 2, 3, 4, 5, 6}},
        {"2015/06/11 8:07:00,1,2,3,4,5,6", {}},
        {"1,2,3,4,5,6", {}},
        {"2015/06/12 8:07:00,1,2,3,4,5", {}},
    };
    for (const auto& c : carriedCases) {
        file.WriteString(TrafficStartSection, "Carried", QString::fromLatin1(c.Carried));
        EXPECT_EQ(Six(ReadTrafficRecord(file, TrafficStartSection).Carried), c.Read) << c.Carried;
    }

    // Formats that must not be half understood: day first, a date without a time, a month 13 and a
    // plain word.
    for (const char* time : {"", "12/06/2015 8:07", "2015/06/12", "2015/13/12 8:07", "now"}) {
        EXPECT_FALSE(ParseTrafficTime(QString::fromLatin1(time)).isValid()) << time;
    }
}

TEST(TrafficRules, ARefusedWriteKeepsTheFileAndStillGivesTheCounters) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Roamlet.ini");
    TSettingsFile file(path);
    // Needs to succeed, because the file must hold a baseline of 100 before writing is refused.
    ASSERT_TRUE(UpdateTrafficFile(file, {Counters(100), ResetJune1, true}, Now).Saved);
    const QByteArray before = FileBytes(path);
    // The folder stays writable, so a rename onto the name could still go through; the refusal has
    // to come from the file's own permission.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));

    const TTrafficUpdate u =
        UpdateTrafficFile(file, {Counters(250), ResetJune1, true}, Now.addSecs(5));
    EXPECT_FALSE(u.Saved);
    EXPECT_EQ(u.Error, path + " に書き込めません");
    // 250 - 100 = 150: the figure comes from the stored baseline and the new read and doesn't wait
    // for the save.
    EXPECT_EQ(Six(u.Step.Today), Each(150));
    EXPECT_EQ(FileBytes(path), before);

    // A file that never takes the baseline: the day goes on from what is kept in memory, and
    // the file gets it once it can.
    TSettingsFile missingFolder(dir.filePath("gone/Roamlet.ini"));
    // Belongs to the caller and is handed to each of the three calls below, which fill it, use it
    // and finally empty it.
    std::optional<TTrafficUnsaved> kept;
    const TTrafficUpdate none =
        UpdateTrafficFile(missingFolder, {Counters(5), ResetJune1, true}, Now, &kept);
    EXPECT_FALSE(none.Saved);
    EXPECT_TRUE(none.Step.NewBaseline);
    ASSERT_TRUE(kept);
    const TTrafficUpdate later =
        UpdateTrafficFile(missingFolder, {Counters(45), ResetJune1, true}, Now.addSecs(5), &kept);
    // The baseline comes from kept, as the file has none. Without it each read would start the day
    // anew, and the figure would stay at nothing instead of 45 - 5 = 40.
    EXPECT_FALSE(later.Step.NewBaseline);
    EXPECT_EQ(Six(later.Step.Today), Each(40));
    ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
    const TTrafficUpdate saved =
        UpdateTrafficFile(missingFolder, {Counters(65), ResetJune1, true}, Now.addSecs(10), &kept);
    EXPECT_TRUE(saved.Saved);
    EXPECT_EQ(Six(saved.Step.Today), Each(60));
    // Emptied once the file has the baseline, so that memory and file can't disagree later.
    EXPECT_FALSE(kept);
    // The time and the 5 of the very first read are saved, not those of the read that succeeded,
    // so the 65 - 5 = 60 stays right after a restart.
    EXPECT_EQ(missingFolder.ReadString(TrafficStartSection, "Time", "<none>"),
              "2015/06/12 9:05:03");
    EXPECT_EQ(missingFolder.ReadString(TrafficStartSection, "W2Down", "<none>"), "5");
}

TEST(TrafficRules, SumsAndDifferencesStopAtThe64BitLimits) {
    // Rows 0 to 2 are the three pairs as down, up and sum; row 3 is the total of the rows.
    const TTrafficTable t = TrafficTable({Max, 1, Max - 5, 5, -3, Min});
    EXPECT_EQ(t[0], (std::array<qint64, 3>{Max, 1, Max}));
    EXPECT_EQ(t[1], (std::array<qint64, 3>{Max - 5, 5, Max}));
    EXPECT_EQ(t[2], (std::array<qint64, 3>{-3, Min, Min}));
    // These are the results of exact sums limited once at the end. Limiting after each addition
    // would give Max - 3 for the first cell, and adding the two limited cells would give 5 for the
    // last one, where the six values together make Max - 3.
    EXPECT_EQ(t[3], (std::array<qint64, 3>{Max, Min + 6, Max - 3}));

    const TTrafficTable plain = TrafficTable({1, 2, 30, 40, 500, 600});
    EXPECT_EQ(plain[3], (std::array<qint64, 3>{531, 642, 1173}));

    // First less second. 0 - Min is one more than Max and stops there, while -1 - Max is exactly
    // Min and needs no limit. 5 - 7 stays -2: a negative difference isn't raised to zero.
    EXPECT_EQ(Six(Difference({Max, Min, 0, -1, Max, 5}, {-1, 1, Min, Max, Max, 7})),
              (std::array<qint64, 6>{Max, Min, Max, Min, 0, -2}));
}

TEST(TrafficRules, CellTextFollowsTheBox) {
    // The expected texts are built with the system's own separator, so the test doesn't depend on
    // the locale it runs in.
    const QString sep = QLocale::system().groupSeparator();
    struct TCase {
        qint64 Bytes;
        bool Units;
        QString Text;
    };
    // With units, a value changes to the next unit above 1024, not at it, and is rounded up: 1025
    // bytes show as 2 KB. 3221225472 is 3072 MB and remains in MB. A negative value leaves the
    // cell blank with units but is shown as it is in plain bytes.
    const TCase cases[] = {
        {0, true, "0 B"},
        {1024, true, "1024 B"},
        {1025, true, "2 KB"},
        {3221225472, true, "3" + sep + "072 MB"},
        {-400, true, ""},
        {0, false, "0 B"},
        {1234567, false, "1" + sep + "234" + sep + "567 B"},
        {-400, false, "-400 B"},
        {Max, false,
         "9" + sep + "223" + sep + "372" + sep + "036" + sep + "854" + sep + "775" + sep + "807 B"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TrafficCellText(c.Bytes, c.Units), c.Text) << c.Bytes << " " << c.Units;
    }
}

TEST(TrafficRules, Captions) {
    EXPECT_EQ(FirstTabCaption(QDateTime(QDate(2015, 6, 12), QTime(9, 5, 3))),
              QStringLiteral("今日のアプリ初回起動から (6/12 9:05 ～)"));
    EXPECT_EQ(FirstTabCaption(QDateTime(QDate(2015, 12, 1), QTime(0, 0))),
              QStringLiteral("今日のアプリ初回起動から (12/1 0:00 ～)"));
    EXPECT_EQ(SecondTabCaption(ResetJune1), QStringLiteral("ルータのカウンタ (6/1 ～)"));
    // An answer without a clear date still gets a caption, with the day and month of
    // ZeroDateTime().
    EXPECT_EQ(SecondTabCaption(ZeroDateTime()), QStringLiteral("ルータのカウンタ (12/30 ～)"));
    // Pins the full-width tilde U+FF5E, which looks much like the wave dash U+301C and is easily
    // swapped for it in an editor.
    EXPECT_TRUE(FirstTabCaption(Now).contains(QChar(0xFF5E)));
    EXPECT_EQ(BatteryCaption(QStringLiteral("通信量"), 80), QStringLiteral("通信量 (BATT: 80%)"));
    EXPECT_EQ(BatteryCaption(QStringLiteral("通信量"), 0), QStringLiteral("通信量 (BATT: 0%)"));

    // English keeps the time inside its own words, with a dash for the open range.
    const TEnglishWords english;
    EXPECT_EQ(FirstTabCaption(QDateTime(QDate(2015, 6, 12), QTime(9, 5, 3))),
              u"Since First Start Today (6/12 9:05 \u2013)");
    EXPECT_EQ(SecondTabCaption(ResetJune1), u"Router's Counters (6/1 \u2013)");
    // Row 3 is the row that TrafficTable fills with the totals.
    EXPECT_EQ(TrafficRowName(3), u"Total");
}

TEST(TrafficRules, CopyTextIsTabSeparatedRowsEndedByCrLf) {
    // Empty cells keep their tabs, so the columns stay in line when pasted, and the last row is
    // ended like the others.
    EXPECT_EQ(TrafficCopyText({{"WiMAX2+", "", "", ""}, {"合計", "1 KB", "", "3 B"}}),
              QStringLiteral("WiMAX2+\t\t\t\r\n合計\t1 KB\t\t3 B\r\n"));
    EXPECT_EQ(TrafficCopyText({}), QString());
}

TEST(TrafficRules, TheClockTickUpdatesAtMidnightOrOnAMissedOne) {
    const QDate day(2015, 6, 12);
    struct TCase {
        QTime Time;
        QDate LastTick;
        bool Updates;
    };
    // The first minute of a day updates whatever the last tick was, up to 0:00:59.999. After that
    // it takes a last tick from an earlier day, as when the machine slept through midnight;
    // without any last tick nothing counts as missed.
    const TCase cases[] = {
        {QTime(0, 0, 0), QDate(), true},      {QTime(0, 0, 59, 999), day, true},
        {QTime(0, 1, 0), day, false},         {QTime(23, 59, 59), day, false},
        {QTime(12, 0), QDate(), false},       {QTime(0, 5), day.addDays(-1), true},
        {QTime(0, 1), day.addDays(-1), true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(DayChangeUpdates(QDateTime(day, c.Time), c.LastTick), c.Updates)
            << c.Time.toString().toStdString();
    }
    // The wait goes to the next full minute plus 200 ms, so that a timer firing slightly early
    // still lands in the new minute: 100 ms left at 12:00:59.900 make 300, and 29500 ms left at
    // 12:00:30.500 make 29700.
    EXPECT_EQ(DayChangeIntervalMs(QTime(12, 0, 0)), 60200);
    EXPECT_EQ(DayChangeIntervalMs(QTime(12, 0, 59, 900)), 300);
    EXPECT_EQ(DayChangeIntervalMs(QTime(12, 0, 30, 500)), 29700);
}
