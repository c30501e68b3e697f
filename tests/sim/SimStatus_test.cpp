/*
 * Tests the simulated router: a TSimRouterState is turned into the XML answers, changed by mode
 * posts and by the passing of time, and moved along by the demo. ApplyModePost records the target
 * in PendingMode and takes the link down, and AdvanceSimState brings it back on the new mode's
 * network once PendingDueMs is reached. Time is passed in as plain millisecond numbers, so no test
 * waits. DemoStep works on the same state but leaves the network and traffic alone while a switch
 * is pending. ApplySimModel reshapes the state for another router before its answers are read.
 */
#include "sim/SimStatus.h"

#include <QSet>

#include <functional>
#include <gtest/gtest.h>

#include "router/RouterCodes.h"
#include "sim/SimDemo.h"
#include "sim/SimModels.h"

namespace {

// The entry's text the way the client finds it: between "<Name>" and the next "</Name>".
std::optional<QString> Entry(const QString& AXml, const QString& AName) {
    // The whole tag is matched, brackets included, which keeps CurrentMonthDownload from being
    // found inside Wimax2CurrentMonthDownload.
    const QString open = QLatin1Char('<') + AName + QLatin1Char('>');
    const qsizetype p = AXml.indexOf(open);
    if (p < 0) {
        return std::nullopt;
    }
    const qsizetype q = AXml.indexOf(QStringLiteral("</") + AName + QLatin1Char('>'), p);
    if (q < 0) {
        return std::nullopt;
    }
    // An empty entry gives an empty string, not nullopt; the tests rely on that to tell a blank
    // entry from a dropped one.
    return AXml.mid(p + open.size(), q - p - open.size());
}

// Gives each traffic counter its own value, so an answer that takes the wrong counter fails.
// W2Down is above the 32-bit range and WUp is negative, which also shows up a narrowed or unsigned
// conversion.
TSimRouterState SampleState() {
    TSimRouterState s;
    s.ConnectionStatus = QStringLiteral("902");
    s.CurrentNetworkType = QStringLiteral("0");
    s.SignalIcon = 2;
    s.BatteryPercent = 57;
    s.WanIPAddress = QStringLiteral("198.51.100.7");
    s.WimaxConnection = QStringLiteral("3");
    s.WimaxSignal = 5;
    s.Bandwidth = 5000;
    s.WimaxMode = ModeNoLimit;
    s.LimitEnable = QStringLiteral("1");
    s.W2Down = 5000000000LL;
    s.W2Up = 11;
    s.LteDown = 12;
    s.LteUp = 13;
    s.WDown = 14;
    s.WUp = -15;
    s.MonthLastClearTime = QStringLiteral("2015/07/01 3:04");
    return s;
}

using TAnswer = std::function<QString(const TSimRouterState&)>;

// The three values that together say which network the router is on; they are compared as one so
// that a half-done change shows up.
struct TNetwork {
    QString Status, Type, WimaxConnection;
};

TNetwork NetworkOf(const TSimRouterState& s) {
    return {s.ConnectionStatus, s.CurrentNetworkType, s.WimaxConnection};
}

bool operator==(const TNetwork& a, const TNetwork& b) {
    return a.Status == b.Status && a.Type == b.Type && a.WimaxConnection == b.WimaxConnection;
}

}  // namespace

TEST(SimStatus, AnswersCarryTheStateInTheRoutersForm) {
    const TSimRouterState s = SampleState();
    struct TCase {
        TAnswer Answer;
        const char* Name;
        const char* Value;
    };
    const TCase cases[] = {
        {MonitoringStatusXml, "ConnectionStatus", "902"},
        {MonitoringStatusXml, "CurrentNetworkType", "0"},
        {MonitoringStatusXml, "SignalIcon", "2"},
        {MonitoringStatusXml, "BatteryPercent", "57"},
        {MonitoringStatusXml, "WanIPAddress", "198.51.100.7"},
        {WimaxStatusXml, "connection", "3"},
        {WimaxStatusXml, "single", "5"},
        {WimaxStatusXml, "bandwidth", "5000"},
        {WimaxStatusXml, "totaldlflx", "14"},
        {WimaxStatusXml, "totalulflx", "-15"},
        {NetWimaxLimitXml, "limitenable", "1"},
        {NetModeWimaxXml, "wimax_mode", "2"},
        {MonthStatisticsXml, "CurrentMonthDownload", "12"},
        {MonthStatisticsXml, "CurrentMonthUpload", "13"},
        {MonthStatisticsXml, "Wimax2CurrentMonthDownload", "5000000000"},
        {MonthStatisticsXml, "Wimax2CurrentMonthUpload", "11"},
        {MonthStatisticsXml, "MonthLastClearTime", "2015/07/01 3:04"},
    };
    for (const TCase& c : cases) {
        const QString xml = c.Answer(s);
        EXPECT_TRUE(xml.startsWith(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response>\r\n")));
        EXPECT_TRUE(xml.endsWith(QStringLiteral(">\r\n</response>")));
        EXPECT_EQ(xml.count(QStringLiteral("<response>")), 1);
        const QString line = QStringLiteral("\r\n<%1>%2</%1>\r\n").arg(c.Name, c.Value);
        EXPECT_TRUE(xml.contains(line)) << c.Name << " in " << xml.toStdString();
        EXPECT_EQ(xml.count(QStringLiteral("<%1>").arg(c.Name)), 1) << c.Name;
    }
}

TEST(SimStatus, OverridesReplaceOrDropEntries) {
    TSimRouterState s = SampleState();
    // An override wins over the state's field: nullopt removes the entry, a string takes its place
    // as it stands, leading space and non-numbers included, and an empty string leaves an empty
    // entry. Entries without an override still come from the fields.
    s.Overrides[QStringLiteral("BatteryPercent")] = std::nullopt;
    s.Overrides[QStringLiteral("ConnectionStatus")] = QStringLiteral(" 901");
    s.Overrides[QStringLiteral("bandwidth")] = QStringLiteral("wide");
    s.Overrides[QStringLiteral("MonthLastClearTime")] = QString();
    // Field text has to be escaped, or the < would start a tag inside the entry and break the XML.
    s.WanIPAddress = QStringLiteral("a<b&c");

    const QString status = MonitoringStatusXml(s);
    EXPECT_EQ(Entry(status, QStringLiteral("BatteryPercent")), std::nullopt);
    EXPECT_EQ(Entry(status, QStringLiteral("ConnectionStatus")), QStringLiteral(" 901"));
    EXPECT_EQ(Entry(status, QStringLiteral("SignalIcon")), QStringLiteral("2"));
    EXPECT_EQ(Entry(status, QStringLiteral("WanIPAddress")), QStringLiteral("a&lt;b&amp;c"));
    EXPECT_EQ(Entry(WimaxStatusXml(s), QStringLiteral("bandwidth")), QStringLiteral("wide"));
    EXPECT_EQ(Entry(MonthStatisticsXml(s), QStringLiteral("MonthLastClearTime")), QString());
}

TEST(SimStatus, ModePostReadsOnlyAValidMode) {
    struct TCase {
        const char* Body;
        bool Accepted;
        int Mode;
    };
    // The number may have a space before it but not after it, must name one of the modes 0 to 2,
    // and needs a plain lower-case opening tag with a closing tag behind it.
    const TCase cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><request><wimax_mode>2</wimax_mode></request>",
         true, ModeNoLimit},
        {"<request><wimax_mode>1</wimax_mode></request>", true, ModeHighSpeedPlus},
        {"<wimax_mode> 2</wimax_mode>", true, ModeNoLimit},
        {"", false, ModeHighSpeed},
        {"<request></request>", false, ModeHighSpeed},
        {"<wimax_mode></wimax_mode>", false, ModeHighSpeed},
        {"<wimax_mode>3</wimax_mode>", false, ModeHighSpeed},
        {"<wimax_mode>-1</wimax_mode>", false, ModeHighSpeed},
        {"<wimax_mode>2 </wimax_mode>", false, ModeHighSpeed},
        {"<wimax_mode>two</wimax_mode>", false, ModeHighSpeed},
        {"<wimax_mode>2", false, ModeHighSpeed},
        {"</wimax_mode>2<wimax_mode>", false, ModeHighSpeed},
        {"<WIMAX_MODE>2</WIMAX_MODE>", false, ModeHighSpeed},
        {"<wimax_mode attr=\"1\">2</wimax_mode>", false, ModeHighSpeed},
    };
    for (const TCase& c : cases) {
        TSimRouterState s;
        const TNetwork before = NetworkOf(s);
        EXPECT_EQ(ApplyModePost(s, QString::fromUtf8(c.Body), 1000), c.Accepted) << c.Body;
        EXPECT_EQ(s.WimaxMode, c.Mode) << c.Body;
        EXPECT_EQ(Entry(NetModeWimaxXml(s), QStringLiteral("wimax_mode")), QString::number(c.Mode));
        // An accepted post takes the link down, so the network is only compared for refused ones;
        // -1 means no switch is pending.
        if (!c.Accepted) {
            EXPECT_TRUE(NetworkOf(s) == before) << c.Body;
            EXPECT_EQ(s.PendingMode, -1) << c.Body;
        }
    }
}

TEST(SimStatus, ModeSwitchDropsTheLinkThenComesBackOnTheModesNetwork) {
    struct TCase {
        int From, To;
        TNetwork After;
    };
    const TCase cases[] = {
        {ModeHighSpeed,
         ModeNoLimit,
         {QStringLiteral("902"), QStringLiteral("0"), QStringLiteral("3")}},
        {ModeHighSpeed,
         ModeHighSpeedPlus,
         {QStringLiteral("901"), QStringLiteral("101"), QStringLiteral("0")}},
        {ModeNoLimit,
         ModeHighSpeed,
         {QStringLiteral("901"), QStringLiteral("102"), QStringLiteral("0")}},
    };
    for (const TCase& c : cases) {
        TSimRouterState s;
        s.ModeSwitchDelayMs = 3000;
        s.WimaxMode = c.From;
        // WimaxMode is a plain field and moves nothing by itself, so this puts the state on the
        // starting mode's network first.
        ConnectForMode(s, c.From);
        const QString body = QStringLiteral("<wimax_mode>%1</wimax_mode>").arg(c.To);
        ASSERT_TRUE(ApplyModePost(s, body, 10000));

        // The new mode shows at once; the link is down until the delay has passed.
        EXPECT_EQ(s.WimaxMode, c.To);
        EXPECT_EQ(s.ConnectionStatus, QStringLiteral("900"));
        EXPECT_NE(s.WimaxConnection, QStringLiteral("3"));
        // Posted at 10000 with a delay of 3000, the switch is due at 13000: one millisecond
        // earlier the link is still down, and at 13000 itself it is back.
        AdvanceSimState(s, 12999);
        EXPECT_EQ(s.ConnectionStatus, QStringLiteral("900")) << c.To;
        AdvanceSimState(s, 13000);
        EXPECT_TRUE(NetworkOf(s) == c.After) << c.To;
        EXPECT_EQ(s.PendingMode, -1);
    }
}

TEST(SimStatus, ModeSwitchCornerCases) {
    // The mode in force: nothing happens.
    TSimRouterState same;
    ASSERT_TRUE(ApplyModePost(same, QStringLiteral("<wimax_mode>0</wimax_mode>"), 0));
    EXPECT_EQ(same.ConnectionStatus, QStringLiteral("901"));
    EXPECT_EQ(same.PendingMode, -1);

    // No delay: back on the network within the post.
    TSimRouterState instant;
    instant.ModeSwitchDelayMs = 0;
    ASSERT_TRUE(ApplyModePost(instant, QStringLiteral("<wimax_mode>1</wimax_mode>"), 500));
    EXPECT_EQ(instant.CurrentNetworkType, QStringLiteral("101"));
    EXPECT_EQ(instant.ConnectionStatus, QStringLiteral("901"));

    // A second post during a switch replaces its target and restarts the wait.
    TSimRouterState twice;
    twice.ModeSwitchDelayMs = 1000;
    ASSERT_TRUE(ApplyModePost(twice, QStringLiteral("<wimax_mode>2</wimax_mode>"), 0));
    // The first post was due at 0 + 1000 = 1000, the second moves that to 500 + 1000 = 1500. So at
    // 1000 the link is still down, and at 1500 it comes up on type 101 for mode 1, not on the
    // network of mode 2.
    ASSERT_TRUE(ApplyModePost(twice, QStringLiteral("<wimax_mode>1</wimax_mode>"), 500));
    AdvanceSimState(twice, 1000);
    EXPECT_EQ(twice.ConnectionStatus, QStringLiteral("900"));
    AdvanceSimState(twice, 1500);
    EXPECT_EQ(twice.CurrentNetworkType, QStringLiteral("101"));
    EXPECT_EQ(twice.WimaxMode, ModeHighSpeedPlus);
}

TEST(SimDemo, StaysInRangeAndMovesEverything) {
    for (int mode : {ModeHighSpeed, ModeHighSpeedPlus, ModeNoLimit}) {
        TSimRouterState s;
        s.WimaxMode = mode;
        // A second state gets the same ticks; if DemoStep drew on anything but the state and the
        // tick, the two could drift apart.
        TSimRouterState replay = s;
        QSet<QString> networks;
        bool sawLow = false, sawFull = false, sawWeak = false, sawStrong = false;
        // The run has to be long enough for the battery to reach both 10 or less and 100, and for
        // every network of the mode to come up, since both are checked afterwards.
        for (quint32 tick = 0; tick < 5000; ++tick) {
            const TSimRouterState before = s;
            DemoStep(s, tick);
            DemoStep(replay, tick);
            ASSERT_TRUE(s.BatteryPercent >= 0 && s.BatteryPercent <= 100) << tick;
            ASSERT_TRUE(s.SignalIcon >= 0 && s.SignalIcon <= 4) << tick;
            ASSERT_TRUE(s.WimaxSignal >= 0 && s.WimaxSignal <= 5) << tick;
            // The counters are named through member pointers, so one loop compares each with its
            // value before this step; a counter may stand still but not fall.
            for (auto counter :
                 {&TSimRouterState::W2Down, &TSimRouterState::W2Up, &TSimRouterState::LteDown,
                  &TSimRouterState::LteUp, &TSimRouterState::WDown, &TSimRouterState::WUp}) {
                ASSERT_GE(s.*counter, before.*counter) << tick;
            }
            const TNetwork n = NetworkOf(s);
            networks.insert(n.Status + QLatin1Char('/') + n.Type + QLatin1Char('/') +
                            n.WimaxConnection);
            sawLow = sawLow || s.BatteryPercent <= 10;
            sawFull = sawFull || s.BatteryPercent == 100;
            sawWeak = sawWeak || s.SignalIcon <= 1;
            sawStrong = sawStrong || s.SignalIcon == 4;
        }
        EXPECT_TRUE(sawLow && sawFull && sawWeak && sawStrong) << mode;

        // Only the mode's networks, plus the connecting state of a drop.
        const QString down = QStringLiteral("900/0/0");
        // Indexed by the mode number, so the rows stand in the order 0, 1, 2 and a new mode needs
        // its row here.
        const QSet<QString> allowed[] = {
            {QStringLiteral("901/102/0"), down},
            {QStringLiteral("901/102/0"), QStringLiteral("901/101/0"), down},
            {QStringLiteral("902/0/3"), down},
        };
        // Equality works both ways: a network outside the mode's set fails, and so does one that
        // the demo did not reach.
        EXPECT_EQ(networks, allowed[mode]) << mode;

        // Same steps, same state; traffic went to the networks in use.
        EXPECT_EQ(MonitoringStatusXml(s), MonitoringStatusXml(replay));
        EXPECT_EQ(MonthStatisticsXml(s), MonthStatisticsXml(replay));
        EXPECT_EQ(WimaxStatusXml(s), WimaxStatusXml(replay));
        const TSimRouterState fresh;
        // The comparison with a fresh state says where traffic went: W2Down grows in modes 0 and
        // 1, LteDown in mode 1 alone, WDown in mode 2 alone.
        EXPECT_EQ(s.W2Down > fresh.W2Down, mode != 2) << mode;
        EXPECT_EQ(s.LteDown > fresh.LteDown, mode == 1) << mode;
        EXPECT_EQ(s.WDown > fresh.WDown, mode == 2) << mode;
    }
}

TEST(SimDemo, LeavesAPendingSwitchAlone) {
    TSimRouterState s;
    // Mode 2 is posted at time 0 and stays pending: the demo takes a tick count, not a time, so
    // its steps must not finish the switch.
    ASSERT_TRUE(ApplyModePost(s, QStringLiteral("<wimax_mode>2</wimax_mode>"), 0));
    const TSimRouterState before = s;
    for (quint32 tick = 0; tick < 400; ++tick) {
        DemoStep(s, tick);
    }
    EXPECT_EQ(s.ConnectionStatus, before.ConnectionStatus);
    EXPECT_EQ(s.PendingMode, 2);
    EXPECT_EQ(s.W2Down, before.W2Down);
    EXPECT_EQ(s.WDown, before.WDown);
    AdvanceSimState(s, s.PendingDueMs);
    EXPECT_EQ(s.ConnectionStatus, QStringLiteral("902"));
}

namespace {

// The models the simulator plays: the HWD15 unchanged, the others without WiMAX; an unknown name
// changes nothing.
TEST(SimModels, EachNameGivesItsRouterAndAnUnknownOneNone) {
    const TSimRouterState hwd15;
    TSimRouterState s;
    EXPECT_TRUE(ApplySimModel(s, QStringLiteral("hwd15")));
    EXPECT_EQ(MonitoringStatusXml(s), MonitoringStatusXml(hwd15));
    // The upper-case spelling is no known name: letter case counts.
    EXPECT_FALSE(ApplySimModel(s, QStringLiteral("LTE-HOME")));
    EXPECT_EQ(MonitoringStatusXml(s), MonitoringStatusXml(hwd15));
    EXPECT_EQ(SimModelNames(), (QStringList{"hwd15", "lte-pocket", "lte-home"}));
    for (const QString& name : {QStringLiteral("lte-pocket"), QStringLiteral("lte-home")}) {
        SCOPED_TRACE(name.toStdString());
        TSimRouterState m;
        ASSERT_TRUE(ApplySimModel(m, name));
        const QString status = MonitoringStatusXml(m);
        const bool home = name == u"lte-home";
        // The home model has no battery figure but still sends the entry, empty; a dropped entry
        // would give nullopt and fail here.
        EXPECT_EQ(Entry(status, "BatteryPercent"), home ? QString() : QStringLiteral("80"));
        EXPECT_EQ(Entry(status, "CurrentNetworkTypeEx").has_value(), home);
        EXPECT_EQ(Entry(status, "maxsignal"), QStringLiteral("5"));
        EXPECT_FALSE(Entry(MonthStatisticsXml(m), "Wimax2CurrentMonthDownload").has_value());
        // Any mode it is asked for puts it on LTE.
        ConnectForMode(m, ModeNoLimit);
        EXPECT_EQ(m.ConnectionStatus, u"901");
        EXPECT_EQ(m.CurrentNetworkType, u"19");
    }
}

}  // namespace
