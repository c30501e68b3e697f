// "roamlet --status" as a status bar runs it: against the simulated router with and without a
// running instance, over a history the test books itself.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include "history/EveningRules.h"
#include "history/UsageHistory.h"
#include "router/RouterCodes.h"
#include "shell/QuotaSettings.h"
#include "sim/RouterSim.h"
#include "sim/SimModels.h"
#include "support/ConnectedRouter.h"
#include "support/DesktopLanguage.h"
#include "support/EnglishWords.h"
#include "support/ProgramFixture.h"

namespace {

constexpr qint64 GB = 1024 * BytesPerMB;

struct TRun {
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
    QJsonObject Json() const { return QJsonDocument::fromJson(Out).object(); }
};

// Every file under APath with its time of change and a hash of its bytes.
QStringList TreeState(const QString& APath) {
    QStringList state;
    QDirIterator it(APath, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath());
        f.open(QIODevice::ReadOnly);
        state << it.filePath() + ' ' +
                     QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()) + ' ' +
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    state.sort();
    return state;
}

class StatusCommandTest : public TProgramFixture {
protected:
    TRouterSim FSim;
    TDailyTotals FBooked;

    void SetUp() override {
        TProgramFixture::SetUp();
        ASSERT_TRUE(FSim.Start());
        FRouterHost = FSim.HostPort();
        FSim.WithState([](TSimState& s) {
            SetConnectedRouter(s);
            s.Router.BatteryCharging = true;
            s.Router.WimaxMode = ModeNoLimit;
        });
    }

    QString IniFile() const { return FConfig.path() + "/Roamlet/Roamlet.ini"; }
    QString HistoryFile() const { return FConfig.path() + "/data/Roamlet/usage.sqlite"; }

    void WriteIni(const QByteArray& AText) {
        QDir().mkpath(FConfig.path() + "/Roamlet");
        QFile f(IniFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText);
    }

    // Books ABytes (of WiMAX 2+, received) to each day before today and today, oldest first, and
    // leaves the router's counters where the last booking left them.
    void Book(const QList<qint64>& ABytes) {
        TUsageHistory history(HistoryFile());
        const QDate today = QDate::currentDate();
        qint64 counter = 1000;
        TTrafficCounters counters;
        QDate day = today.addDays(1 - ABytes.size());
        // Counting began with the month at the latest: the windows hold only days read.
        const QDate first = std::min(day.addDays(-1), QDate(today.year(), today.month(), 1));
        ASSERT_TRUE(history.Record({counters, {}, true}, QDateTime(first, QTime(0, 0))));
        ASSERT_TRUE(history.Record({counters, {}, true}, QDateTime(day.addDays(-1), QTime(23, 0))));
        for (const qint64 bytes : ABytes) {
            // A reading just after midnight first: what the day's own reading adds is then
            // certainly the day's.
            ASSERT_TRUE(history.Record({counters, {}, true}, QDateTime(day, QTime(0, 0, 10))));
            counter += bytes;
            counters.W2Down = counter;
            ASSERT_TRUE(history.Record({counters, {}, true}, QDateTime(day, QTime(0, 30))));
            FBooked.Add(day, TTrafficCounters{bytes, 0, 0, 0, 0, 0});
            day = day.addDays(1);
        }
        FSim.WithState([&](TSimState& s) {
            s.Router.W2Down = counters.W2Down;
            s.Router.W2Up = s.Router.LteDown = s.Router.LteUp = s.Router.WDown = s.Router.WUp = 0;
        });
    }

    TRun Run(const QStringList& AArgs) {
        FChannels = QProcess::SeparateChannels;
        QProcess& p = Start(AArgs);
        TRun run;
        run.Exit = ExitOf(p);
        run.Out = p.readAllStandardOutput();
        run.Err = p.readAllStandardError();
        return run;
    }

    // The evening state the rules give over the test's own bookings, the same before and after
    // the run unless the run crossed the evening's edge.
    void ExpectEveningAsBooked(const TRun& ARun, const QDateTime& ABefore) {
        const TQuotaSettings quota = ReadQuotaSettings(IniFile());
        const auto before = EveningState(FBooked, quota, ABefore);
        const auto after = EveningState(FBooked, quota, QDateTime::currentDateTime());
        ASSERT_TRUE(before && after);
        if (before->TonightLimited != after->TonightLimited ||
            before->InEvening != after->InEvening || before->NextLeft != after->NextLeft) {
            GTEST_SKIP() << "the run crossed the edge of an evening";
        }
        const QJsonObject json = ARun.Json();
        EXPECT_EQ(json["in_evening"].toBool(), before->InEvening);
        // Every day is booked whole here: the verdicts are known.
        ASSERT_TRUE(before->TonightLimited.has_value() && before->NextLimited.has_value());
        EXPECT_EQ(json["limited_now"].toBool(), before->InEvening && *before->TonightLimited);
        EXPECT_EQ(json["tonight_limited"].toBool(), *before->TonightLimited);
        EXPECT_EQ(json["next_limited"].toBool(), *before->NextLimited);
        if (*before->NextLimited) {
            EXPECT_TRUE(json["next_left_bytes"].isNull());
        } else {
            EXPECT_EQ(json["next_left_bytes"].toInteger(), before->NextLeft);
        }
        EXPECT_TRUE(json["tonight_from"].toString().startsWith(
            before->TonightFrom.toString("yyyy-MM-dd'T'HH:mm:ss")));
    }
};

}  // namespace

TEST_F(StatusCommandTest, WithoutAnInstanceItReadsTheRouterAndOnlyReadsTheHistory) {
    WriteIni("[Quota]\nRecentMB=10240\nMonthLteMB=7168\n");
    // Tonight's window (three days before today) over the limit; tomorrow's not yet.
    Book({4 * GB, 4 * GB, 3 * GB, 1 * GB});
    // What moved since the last booking counts to today, in memory only.
    FSim.WithState([](TSimState& s) { s.Router.LteDown += 100 * BytesPerMB; });
    FBooked.Add(QDate::currentDate(), TTrafficCounters{0, 0, 100 * BytesPerMB, 0, 0, 0});
    const QStringList files = TreeState(FConfig.path());

    const QDateTime before = QDateTime::currentDateTime();
    const TRun json = Run({"--status=json"});
    ASSERT_EQ(json.Exit, 0) << json.Err.toStdString();
    EXPECT_TRUE(json.Err.isEmpty()) << json.Err.toStdString();
    EXPECT_EQ(json.Out.count('\n'), 1);
    const QJsonObject o = json.Json();
    EXPECT_EQ(o["source"].toString(), "router");
    EXPECT_EQ(o["network"].toString(), "wimax2+");
    EXPECT_EQ(o["signal"].toInt(), 3);
    EXPECT_EQ(o["battery_percent"].toInt(), 50);
    EXPECT_TRUE(o["battery_charging"].toBool());
    EXPECT_EQ(o["mode"].toString(), "NL");
    EXPECT_EQ(o["today_bytes"].toInteger(), 1 * GB + 100 * BytesPerMB);
    EXPECT_EQ(o["recent_bytes"].toInteger(), 8 * GB + 100 * BytesPerMB);
    EXPECT_EQ(o["month_lte_bytes"].toInteger(), 100 * BytesPerMB);
    EXPECT_EQ(o["recent_limit_bytes"].toInteger(), 10 * GB);
    EXPECT_TRUE(QDateTime::fromString(o["read_at"].toString(), Qt::ISODate).isValid());
    ExpectEveningAsBooked(json, before);
    // One read: nothing posted, the status answer asked once and its battery part from it.
    for (const TSimRequest& r : FSim.Requests()) {
        EXPECT_EQ(r.Method, "GET") << r.Path.toStdString();
    }
    EXPECT_EQ(FSim.RequestPaths().count("api/monitoring/status"), 1);
    EXPECT_EQ(TreeState(FConfig.path()), files);
    const QString help = QString::fromUtf8(Run({"--help"}).Out);
    for (const QString& key : o.keys()) {
        EXPECT_TRUE(help.contains(key)) << "not in the help: " << key.toStdString();
    }

    const TRun line = Run({"--status"});
    ASSERT_EQ(line.Exit, 0);
    EXPECT_EQ(QString::fromUtf8(line.Out), o["text"].toString() + '\n');
    EXPECT_TRUE(o["text"].toString().startsWith(
        "WiMAX2+ 電波 3/4 電池 50% 充電中 ノーリミット 今日 1.1 GB"))
        << line.Out.toStdString();
    EXPECT_EQ(TreeState(FConfig.path()), files);
}

TEST_F(StatusCommandTest, WithoutHistoryOrSettingsNothingIsCreated) {
    const TRun run = Run({"--status=json"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject o = run.Json();
    EXPECT_TRUE(o["today_bytes"].isNull());
    EXPECT_TRUE(o["recent_limit_bytes"].isNull());
    EXPECT_TRUE(o["tonight_limited"].isNull());
    EXPECT_TRUE(QDir(FConfig.path()).isEmpty());
}

TEST_F(StatusCommandTest, NoRouterIsTheDisconnectedStateWithWhatTheHistoryKnows) {
    WriteIni("[Quota]\nRecentMB=10240\n");
    Book({2 * GB, 1 * GB});
    // Refused at once, and hung: the one-shot ends either way, the hung one at its own limit.
    FSim.AddFault("", {TSimFault::Hang}, -1);
    const struct {
        QString Host;
        QString Reason;
    } routers[] = {
        {"127.0.0.1:1", "127.0.0.1:1 に接続できません (接続を拒否されました)"},
        {FSim.HostPort(), FSim.HostPort() + " の応答がありません (タイムアウト)"},
    };
    for (const auto& r : routers) {
        SCOPED_TRACE(r.Host.toStdString());
        FRouterHost = r.Host;
        const TRun json = Run({"--status=json"});
        EXPECT_EQ(json.Exit, 0);
        EXPECT_TRUE(json.Err.isEmpty()) << json.Err.toStdString();
        const QJsonObject o = json.Json();
        EXPECT_EQ(o["class"].toString(), "disconnected");
        EXPECT_EQ(o["error"].toString(), r.Reason);
        EXPECT_EQ(o["text"].toString(), r.Reason);
        EXPECT_TRUE(o["tooltip"].toString().startsWith(r.Reason + "\n今日 1.0 GB"));
        EXPECT_EQ(o["today_bytes"].toInteger(), 1 * GB);
        EXPECT_FALSE(o["recent_bytes"].isNull());
        const TRun line = Run({"--status"});
        EXPECT_EQ(line.Exit, 0);
        EXPECT_EQ(QString::fromUtf8(line.Out), r.Reason + '\n');
    }
    EXPECT_TRUE(GuardIsFree());
}

TEST_F(StatusCommandTest, AnIgnoredRouterHostIsSaidOnceAtTheStart) {
    WriteIni("[Router]\nHost=http://192.168.100.1/\n");
    const TRun run = Run({"--status", "--format", "{network_name}"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(QString::fromUtf8(run.Out), "WiMAX2+\n");
    // ROAMLET_ROUTER (the simulator) is used; the file's URL is named and set aside.
    EXPECT_EQ(QString::fromUtf8(run.Err),
              "roamlet: [Router] Host \"http://192.168.100.1/\" is no host or host:port; "
              "ignored, using " +
                  FSim.HostPort() + '\n');
}

TEST_F(StatusCommandTest, TheRunningInstanceAnswersWithoutAskingTheRouter) {
    // Its own polls an hour apart, so that the router hears nothing but the first.
    WriteIni("[Quota]\nRecentMB=10240\n[TaskTray]\nUpdateSec=3600\n");
    Book({1 * GB, 5 * GB, 2 * GB, 3 * GB, 512 * BytesPerMB});
    FSim.WithState([](TSimState& s) { s.Router.BatteryCharging = false; });
    QProcess& instance = Start({});
    ASSERT_TRUE(WaitListening(instance));
    // Before its first poll it has no reading to give, and the mode is read after that poll.
    TRun run;
    ASSERT_TRUE(WaitUntil([&] {
        run = Run({"--status=json"});
        return run.Exit == 0 && !run.Json()["mode"].isNull();
    })) << run.Err.toStdString();
    // Its start-up reads end with the WiMAX counters of the day's baseline.
    ASSERT_TRUE(WaitUntil([&] { return FSim.RequestPaths().contains("api/wimax/status"); }));
    WaitUntil([] { return false; }, 300);
    FSim.ClearLog();

    const QDateTime before = QDateTime::currentDateTime();
    run = Run({"--status=json"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject o = run.Json();
    EXPECT_EQ(o["source"].toString(), "instance");
    EXPECT_EQ(o["network"].toString(), "wimax2+");
    EXPECT_EQ(o["battery_percent"].toInt(), 50);
    EXPECT_EQ(o["battery_charging"], false);
    EXPECT_EQ(o["mode"].toString(), "NL");
    EXPECT_EQ(o["today_bytes"].toInteger(), 512 * BytesPerMB);
    ExpectEveningAsBooked(run, before);
    EXPECT_EQ(QString::fromUtf8(Run({"--status"}).Out), o["text"].toString() + '\n');
    EXPECT_TRUE(FSim.RequestPaths().isEmpty()) << FSim.RequestPaths().join(' ').toStdString();
    EXPECT_EQ(instance.state(), QProcess::Running);
}

TEST_F(StatusCommandTest, CommandWordsBesideItAreRefusedAndNotCarriedOut) {
    FSim.WithState([](TSimState& s) { s.Router.WimaxMode = ModeHighSpeed; });
    QProcess& instance = Start({});
    ASSERT_TRUE(WaitListening(instance));
    const QString file = FConfig.path() + "/t.csv";
    const QStringList refused[] = {
        {"/M=NL", "--status"}, {"--status=json", "/T=" + file}, {"--status", "/X"}};
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TRun run = Run(args);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(QString::fromUtf8(run.Err),
                  "roamlet: --status takes no other words; not carried out: " +
                      args.filter("/").join(' ') + '\n');
    }
    // Whatever had been handed over would have been carried out by now.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(instance.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(file));
    int mode = ModeUnknown;
    FSim.WithState([&](TSimState& s) { mode = s.Router.WimaxMode; });
    EXPECT_EQ(mode, ModeHighSpeed);
    for (const TSimRequest& r : FSim.Requests()) {
        EXPECT_EQ(r.Method, "GET") << r.Path.toStdString();
    }
}

// A router of the same API without a battery or modes: LTE with its operator, no battery words,
// and a mode word that says on standard error why it does nothing.
TEST_F(StatusCommandTest, AnLteHomeRouterIsLteWithItsOperatorAndRefusesModeWords) {
    FSim.WithState([](TSimState& s) {
        s.Router = TSimRouterState{};
        ASSERT_TRUE(ApplySimModel(s.Router, QStringLiteral("lte-home")));
    });
    const TRun json = Run({"--status=json"});
    ASSERT_EQ(json.Exit, 0) << json.Err.toStdString();
    const QJsonObject o = json.Json();
    EXPECT_EQ(o["network"].toString(), "lte");
    EXPECT_EQ(o["network_name"].toString(), "LTE");
    EXPECT_EQ(o["operator"].toString(), "Example Mobile");
    EXPECT_EQ(o["class"].toString(), "normal");
    EXPECT_EQ(o["signal"].toInt(), 5);
    EXPECT_EQ(o["signal_bars"].toInt(), 5);
    EXPECT_TRUE(o["battery_percent"].isNull());
    EXPECT_TRUE(o["battery_charging"].isNull());
    EXPECT_TRUE(o["mode"].isNull());
    EXPECT_EQ(o["text"].toString(), "LTE (Example Mobile) 電波 5/5");

    const TRun mode = Run({"/M=NL", "/C"});
    EXPECT_EQ(mode.Exit, 0);
    EXPECT_TRUE(QString::fromUtf8(mode.Err).contains("no WiMAX mode API"))
        << mode.Err.toStdString();
    for (const TSimRequest& r : FSim.Requests()) {
        EXPECT_EQ(r.Method, "GET") << r.Path.toStdString();
    }
}

// The one-shot speaks the desktop's language: English where the desktop puts it first, the
// Japanese of old under C and Japanese. An LTE home router without modes: every word is ours.
TEST_F(StatusCommandTest, ItSpeaksTheDesktopsLanguage) {
    WriteIni("[Quota]\nRecentMB=10240\nMonthLteMB=7168\n");
    FSim.WithState([](TSimState& s) {
        s.Router = TSimRouterState{};
        ASSERT_TRUE(ApplySimModel(s.Router, QStringLiteral("lte-home")));
    });
    // Tonight's window over the limit, tomorrow's not yet.
    Book({4 * GB, 4 * GB, 3 * GB, 1 * GB});
    struct TCase {
        const char* Lang;
        bool English;
    };
    const TCase cases[] = {{"en_US.UTF-8", true}, {"C.UTF-8", false}, {"ja_JP.UTF-8", false}};
    QString japanese;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Lang);
        const TDesktopLanguage language(c.Lang);
        const TRun json = Run({"--status=json"});
        ASSERT_EQ(json.Exit, 0) << json.Err.toStdString();
        const QJsonObject o = json.Json();
        const QString line = QString::fromUtf8(Run({"--status"}).Out).chopped(1);
        EXPECT_EQ(line, o["text"].toString());
        if (!c.English) {
            EXPECT_TRUE(line.startsWith(u"LTE (Example Mobile) 電波 5/5 今日 1.0 GB 3日間 "_qs))
                << line.toStdString();
            EXPECT_EQ(o["lte_guard_off_reason"].toString(), u"設定でオフ"_qs);
            EXPECT_TRUE(japanese.isEmpty() || line == japanese) << line.toStdString();
            japanese = line;
            continue;
        }
        EXPECT_TRUE(line.startsWith("LTE (Example Mobile), signal 5/5, today 1.0 GB, 3 days "))
            << line.toStdString();
        // Tonight's slowdown; in the small hours this evening's, decided by the same days.
        EXPECT_TRUE(line.contains(QRegularExpression("slowed (tonight|this evening)")))
            << line.toStdString();
        EXPECT_EQ(o["lte_guard_off_reason"].toString(), "turned off in Settings");
        for (auto it = o.begin(); it != o.end(); ++it) {
            EXPECT_FALSE(HasJapanese(it.value().toString()))
                << it.key().toStdString() << ": " << it.value().toString().toStdString();
        }
        EXPECT_FALSE(
            HasJapanese(QString::fromUtf8(Run({"--status=json", "--format", "{tooltip}"}).Out)));
    }
}

// What the one-shot says itself beside a running instance, in the user's language; the instance's
// answer is given as it comes.
TEST_F(StatusCommandTest, AnUnreadableAnswerIsSaidInTheUsersLanguage) {
    QLocalServer instance;
    ASSERT_TRUE(instance.listen(SocketPath()));
    QObject::connect(&instance, &QLocalServer::newConnection, [&] {
        QLocalSocket* asker = instance.nextPendingConnection();
        asker->write(EncodeAnswerFrame("no status"));
        asker->flush();
    });
    const struct {
        const char* Lang;
        const char* Said;
    } cases[] = {
        {"en_US.UTF-8", "Cannot read the running Roamlet's answer\n"},
        {"C.UTF-8", "動いている Roamlet の答えが読めません\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lang);
        const TDesktopLanguage language(c.Lang);
        FChannels = QProcess::SeparateChannels;
        QProcess& p = Start({"--status"});
        ASSERT_TRUE(WaitUntil([&] { return p.state() == QProcess::NotRunning; }));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardError().toStdString(), c.Said);
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}
