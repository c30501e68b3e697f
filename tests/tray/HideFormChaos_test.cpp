// A long run of the hidden main window against a router that misbehaves at random. The run is
// seeded (ROAMLET_CHAOS_SEED, else the time) and sized by ROAMLET_CHAOS_STEPS; the seed is
// printed so that a failing run can be repeated.
#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QRandomGenerator>
#include <QSystemTrayIcon>
#include <QTest>

#include <iostream>
#include <unistd.h>

#include "shell/TaskTraySettings.h"
#include "support/ConnectedRouter.h"
#include "support/ControlNames.h"
#include "support/Controls.h"
#include "support/HideFormFixture.h"

namespace {

// Taken when ROAMLET_CHAOS_STEPS is unset, is no number or is not above zero.
constexpr int DefaultSteps = 2000;
// A guard against runaway growth only, not a memory target.
constexpr qint64 RssGrowthGuardBytes = 50LL * 1024 * 1024;
// Compared byte for byte, line end included; its seven columns set the field count that each row
// is checked against.
const QByteArray TrafficHeader =
    "DateTime,Wimax2+Down,Wimax2+Up,LteDown,LteUp,WimaxDown,WimaxUp\r\n";
// Written before the run and compared byte for byte after it, so a form that rewrote its settings
// would fail the test.
const QByteArray Settings =
    "[TaskTray]\r\nSignalVisible=1\r\nBattLevelVisible=0\r\nUpdateSec=1\r\n";

// The second field of statm counts resident pages, hence the page size. An unreadable file or a
// missing field gives 0.
qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Zero and negative values count as unset, so a seed of 0 falls back to the time.
int EnvInt(const char* AName, int ADefault) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(AName, &ok);
    return ok && value > 0 ? value : ADefault;
}

// Each choice a step makes is drawn from FRandom, so one seed repeats the same choices; how they
// interleave with the worker's answers still depends on timing.
class HideFormChaosTest : public HideFormTest {
protected:
    void SetUp() override {
        HideFormTest::SetUp();
        // Hangs are cut after a second instead of twenty.
        auto client = std::make_unique<THWD15>(FSim.HostPort());
        client->SetConnectTimeoutMs(1000);
        client->SetReadTimeoutSec(1);
        FWorker = std::make_unique<THWD15Worker>(std::move(client));
        QFile ini(IniFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(Settings);
        ini.close();
        Router([](TSimRouterState& r) { r.ModeSwitchDelayMs = 100; });
        FTrafficFile = FConfig.path() + "/traffic.csv";
    }

    // Of 100 rolls, 0 and 1 hang, 2 trickles, 3 to 5 send too much, and the other 94 are shared
    // evenly by the seven common kinds. The kinds that can hold a request until its time-out are
    // kept rare so that a long run ends.
    TSimFault RandomFault() {
        const int roll = FRandom.bounded(100);
        if (roll < 2) {
            return {TSimFault::Hang, 0, 0};
        }
        if (roll < 3) {
            return {TSimFault::Trickle, 200, 0};
        }
        if (roll < 6) {
            return {FRandom.bounded(2) ? TSimFault::Oversized : TSimFault::OversizedChunked, 0, 0};
        }
        static constexpr TSimFault::TKind common[] = {
            TSimFault::Reset,     TSimFault::ErrorStatus, TSimFault::Redirect, TSimFault::Truncated,
            TSimFault::EmptyBody, TSimFault::NonUtf8,     TSimFault::Delay,
        };
        const TSimFault::TKind kind = common[FRandom.bounded(int(std::size(common)))];
        // The upper bound is exclusive, so the middle number is 5 to 59. Braces evaluate left to
        // right, which keeps the order of the draws fixed for a seed.
        return {kind, int(FRandom.bounded(5, 60)), FRandom.bounded(2) ? 500 : 503};
    }

    QAction* ModeItem() {
        static const char* const names[] = {HideFormControls::HighSpeedItem,
                                            HideFormControls::HighSpeedPlusItem,
                                            HideFormControls::NoLimitItem};
        return Control<QAction>(&Form(), names[FRandom.bounded(3)]);
    }

    // Never returns an empty list: without a mode word the save word is always added. Half the
    // lists hold only /T, a quarter only /M and a quarter both.
    QStringList RandomWords() {
        static const char* const modes[] = {"HS", "HSP", "NL", "hs", "XX", ""};
        QStringList words;
        if (FRandom.bounded(2)) {
            words.append(QStringLiteral("/M=") + QLatin1String(modes[FRandom.bounded(6)]));
        }
        if (words.isEmpty() || FRandom.bounded(2)) {
            words.append(QStringLiteral("/T=") + FTrafficFile);
        }
        return words;
    }

    void Step() {
        if (FRandom.bounded(100) < 40) {
            FSim.AddFault(QString(), RandomFault(), 1);
        }
        if (FRandom.bounded(100) < 3) {
            FSim.ExpireSessions();
        }
        // Out of 100: 35 polls, 15 menu openings, 10 mode clicks and 40 command words.
        const int action = FRandom.bounded(100);
        if (action < 35) {
            Form().Timer_StateCheckTimer();
        } else if (action < 50) {
            Form().PopupMenu1Popup();
        } else if (action < 60) {
            // Called directly, since triggering a greyed QAction does nothing; this way a mode
            // choice also arrives while the items are disabled.
            Form().pop_ModeHighSpeedClick(ModeItem());
        } else {
            Form().RoamletExecuteMacro(RandomWords());
        }
        // Most steps let the work finish; the rest pile up behind it, as a busy user would.
        if (FRandom.bounded(100) < 70) {
            WaitIdle();
        } else {
            QCoreApplication::processEvents();
        }
    }

    // A failed ASSERT leaves only this function, so callers go on until they look at
    // HasFatalFailure.
    void WaitIdle() {
        ASSERT_TRUE(WaitUntil([&] { return !FWorker->IsBusy(); }, 60000)) << "the worker hangs";
        QCoreApplication::processEvents();
    }

    QRandomGenerator FRandom;
    QString FTrafficFile;
};

// Whole rows, in order, one header first.
void ExpectWholeRowsInOrder(const QByteArray& AText, int& ARows) {
    // The count goes out by reference because ASSERT macros need a void function. An empty text
    // passes with 0 rows.
    ARows = 0;
    if (AText.isEmpty()) {
        return;
    }
    ASSERT_TRUE(AText.startsWith(TrafficHeader));
    ASSERT_TRUE(AText.endsWith("\r\n"));
    // The closing line end leaves an empty last piece, which is dropped: "a\r\nb\r\n" splits into
    // "a\r", "b\r" and "". A header alone leaves no lines.
    QList<QByteArray> lines = AText.mid(TrafficHeader.size()).split('\n');
    lines.removeLast();
    QDateTime previous;
    for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
        const QList<QByteArray> fields = line.chopped(1).split(',');
        ASSERT_EQ(fields.size(), 7) << line.toStdString();
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(fields[0]),
                                                     QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        ASSERT_TRUE(when.isValid()) << line.toStdString();
        // Equal times are allowed, as two saves can fall within one second; the first row has
        // nothing to compare with.
        EXPECT_FALSE(previous.isValid() && when < previous) << line.toStdString();
        previous = when;
        for (int i = 1; i < 7; ++i) {
            bool ok = false;
            fields[i].toLongLong(&ok);
            EXPECT_TRUE(ok) << line.toStdString();
        }
        ++ARows;
    }
}

TEST_F(HideFormChaosTest, ThePollsMenusModesAndCommandWordsSurviveARouterThatMisbehaves) {
    const int steps = EnvInt("ROAMLET_CHAOS_STEPS", DefaultSteps);
    // The mask keeps the time within a positive int, so the printed seed can be passed back
    // through EnvInt.
    const quint32 seed = quint32(
        EnvInt("ROAMLET_CHAOS_SEED", int(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff)));
    FRandom.seed(seed);
    std::cout << "[ chaos  ] " << steps << " steps, seed " << seed
              << " (ROAMLET_CHAOS_SEED repeats it)" << std::endl;

    // 2000 steps warm up for 200, 500 steps for 100.
    const int warmUp = std::max(100, steps / 10);
    qint64 warmRss = 0;
    for (int i = 0; i < steps && !HasFatalFailure(); ++i) {
        if (i == warmUp) {
            // Work still under way would otherwise count in the baseline.
            WaitIdle();
            warmRss = ResidentBytes();
        }
        Step();
    }
    ASSERT_FALSE(HasFatalFailure());

    // Still polling: against a router that behaves again, a poll draws.
    FSim.ClearFaults();
    // Jobs begun under the faults must end before the router's state is set for the last poll.
    WaitIdle();
    Router([](TSimRouterState& r) {
        r.PendingMode = -1;  // no switch under way: the poll must draw exactly this
        SetConnectedRouter(r);
    });
    QTest::qWait(5000);  // past the client's answer cache, which may hold a chaotic answer
    Poll();
    const auto* trayIcon = Control<QSystemTrayIcon>(&Form(), HideFormControls::TrayIcon);
    EXPECT_TRUE(trayIcon->isVisible());
    EXPECT_EQ(trayIcon->toolTip(), "WiMAX2+");
    WaitIdle();
    const qint64 endRss = ResidentBytes();

    QFile traffic(FTrafficFile);
    int rows = 0;
    // A file that was never made leaves rows at 0, which fails the check after the figures are
    // printed.
    if (traffic.open(QIODevice::ReadOnly)) {
        ExpectWholeRowsInOrder(traffic.readAll(), rows);
    }
    QFile ini(IniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), Settings);
    const TTaskTraySettings read = ReadTaskTraySettings(IniFile());
    EXPECT_TRUE(read.SignalVisible);
    EXPECT_FALSE(read.BattLevelVisible);
    EXPECT_EQ(read.UpdateSec, 1);

    std::cout << "[ chaos  ] " << FSim.Requests().size() << " requests, " << rows
              << " traffic rows; RSS after warm-up " << warmRss / 1024 << " KiB, at the end "
              << endRss / 1024 << " KiB (" << (endRss - warmRss) / 1024 << " KiB more)"
              << std::endl;
    EXPECT_GT(rows, 0);
    EXPECT_LT(endRss - warmRss, RssGrowthGuardBytes);
}

}  // namespace
