/*
 * Checks how the client turns the router's status, WiMAX status, mode, limit and control answers
 * into values, and what it gives when an answer is malformed, an error or absent. The fixture sets
 * a known router state; tests change it through WithRouterState, Override or a canned answer, then
 * compare the returned values and often the paths the simulator was asked for. Status answers are
 * cached, so a repeated read reaches the router only from a new client or after FNow has moved
 * past the cache lifetime. The mode tests follow a change from the client's POST to the
 * simulator's delayed network switch.
 */
#include <atomic>
#include <optional>
#include <ostream>

#include "router/RouterCodes.h"
#include "support/RouterTestSupport.h"

// Outside the test's namespace, so that googletest finds it beside the router's TStdStatus.
std::ostream& operator<<(std::ostream& AStream, const TStdStatus& AStatus) {
    // Lets a failed comparison print the fields; googletest would otherwise show the struct as raw
    // bytes.
    return AStream << "{" << AStatus.Answered << ", net " << AStatus.CurrentNet << ", signal "
                   << AStatus.Signal << ", battery " << AStatus.BattLevel << ", band "
                   << AStatus.NLBandWidth << "}";
}

namespace {

const QString StatusPath = QStringLiteral("api/monitoring/status");
const QString LimitPath = QStringLiteral("api/net/net-wimax-limit");
const QString ModePath = QStringLiteral("api/net/net-mode-wimax");
const QString ControlPath = QStringLiteral("api/device/control");

class HWD15StatusTest : public TRouterFixture {
protected:
    // The two signals differ, 3 in the status and 5 in the WiMAX status, so an expected value
    // shows which answer it was taken from. Battery 57 and bandwidth 5000 are likewise distinct
    // from the fallbacks -1 and 0.
    void SetUp() override {
        TRouterFixture::SetUp();
        TSimRouterState s;
        s.SignalIcon = 3;
        s.BatteryPercent = 57;
        s.WimaxSignal = 5;
        s.Bandwidth = 5000;
        s.WanIPAddress = QStringLiteral("198.51.100.7");
        FSim.SetRouterState(s);
    }

    static TStdStatus StdStatus(THWD15& AClient) { return AClient.ReadStdStatus(); }

    // The same read through GetStdStatus, whose out-values start as garbage, so that a value
    // left unwritten shows.
    static TStdStatus OutValues(THWD15& AClient) {
        TStdStatus s{false, 99, 99, 99, 99};
        // The return value goes into Answered, so the result can be compared as a whole with that
        // of StdStatus().
        s.Answered = AClient.GetStdStatus(s.CurrentNet, s.Signal, s.BattLevel, s.NLBandWidth);
        return s;
    }

    // Sets the three entries that decide the network code. AWimax matters only together with
    // connection 902 and type 0, the one pair for which the client asks for the WiMAX status.
    void SetNetwork(const QString& AConnection, const QString& AType, const QString& AWimax) {
        FSim.WithRouterState([&](TSimRouterState& s) {
            s.ConnectionStatus = AConnection;
            s.CurrentNetworkType = AType;
            s.WimaxConnection = AWimax;
        });
    }

    // Replaces the text of one answer entry; std::nullopt leaves the entry out. A later override
    // of the same entry takes the place of the earlier one, while those of other entries stay
    // until they are cleared.
    void Override(const QString& AEntry, std::optional<QString> AText) {
        FSim.WithRouterState([&](TSimRouterState& s) { s.Overrides.insert(AEntry, AText); });
    }

    qsizetype Asked(const QString& APath) const { return Paths().count(APath); }
};

// Connection 901 is decided by the type: 102 gives NetWimax2, 101 gives NetLte, anything else
// NetNotConnected. Connection 902 with type 0 leads to a second request, where WiMAX connection 3
// gives NetWimax with the signal and bandwidth of that answer. The remaining combinations are not
// connected and have signal -1. The paths are checked too, as a needless second request would not
// show in the values.
TEST_F(HWD15StatusTest, TheNetworkCodeComesFromTheStatusAndOnlyForWimaxFromTheWimaxStatus) {
    struct TCase {
        const char* Connection;
        const char* Type;
        const char* Wimax;
        // The outer optional tells whether an entry is overridden at all, the inner one whether it
        // is sent: {"bandwidth", std::nullopt} is an override that drops the entry.
        std::optional<std::pair<const char*, std::optional<QString>>> Override;
        // In the order answered, network, signal, battery, bandwidth. An unreadable or missing
        // signal or battery becomes -1, a missing bandwidth 0.
        TStdStatus Expected;
        bool AsksWimax;
    };
    // Codes are compared as exact text, so " 901" and "102 " are not recognised. Numbers accept a
    // leading blank but no trailing one: battery " 42" reads as 42, signal "4 " as -1.
    const TCase cases[] = {
        {.Connection = "901",
         .Type = "102",
         .Wimax = "0",
         .Override = {},
         .Expected = {true, NetWimax2, 3, 57, 0},
         .AsksWimax = false},
        {.Connection = "901",
         .Type = "101",
         .Wimax = "0",
         .Override = {},
         .Expected = {true, NetLte, 3, 57, 0},
         .AsksWimax = false},
        // Connected on a type it does not know: not connected, but the signal is carried.
        {.Connection = "901",
         .Type = "0",
         .Wimax = "3",
         .Override = {},
         .Expected = {true, NetNotConnected, 3, 57, 0},
         .AsksWimax = false},
        {.Connection = "902",
         .Type = "101",
         .Wimax = "3",
         .Override = {},
         .Expected = {true, NetNotConnected, -1, 57, 0},
         .AsksWimax = false},
        {.Connection = "902",
         .Type = "0",
         .Wimax = "3",
         .Override = {},
         .Expected = {true, NetWimax, 5, 57, 5000},
         .AsksWimax = true},
        {.Connection = "902",
         .Type = "0",
         .Wimax = "2",
         .Override = {},
         .Expected = {true, NetNotConnected, -1, 57, 0},
         .AsksWimax = true},
        {.Connection = " 901",
         .Type = "102",
         .Wimax = "0",
         .Override = {},
         .Expected = {true, NetNotConnected, -1, 57, 0},
         .AsksWimax = false},
        {.Connection = "901",
         .Type = "102 ",
         .Wimax = "0",
         .Override = {},
         .Expected = {true, NetNotConnected, 3, 57, 0},
         .AsksWimax = false},
        {.Connection = "900",
         .Type = "0",
         .Wimax = "3",
         .Override = {},
         .Expected = {true, NetNotConnected, -1, 57, 0},
         .AsksWimax = false},
        {.Connection = "902",
         .Type = "0",
         .Wimax = "3",
         .Override = {{"bandwidth", std::nullopt}},
         .Expected = {true, NetWimax, 5, 57, 0},
         .AsksWimax = true},
        {.Connection = "902",
         .Type = "0",
         .Wimax = "3",
         .Override = {{"single", u"x"_qs}},
         .Expected = {true, NetWimax, -1, 57, 5000},
         .AsksWimax = true},
        {.Connection = "901",
         .Type = "102",
         .Wimax = "0",
         .Override = {{"BatteryPercent", std::nullopt}},
         .Expected = {true, NetWimax2, 3, -1, 0},
         .AsksWimax = false},
        {.Connection = "900",
         .Type = "0",
         .Wimax = "0",
         .Override = {{"BatteryPercent", u" 42"_qs}},
         .Expected = {true, NetNotConnected, -1, 42, 0},
         .AsksWimax = false},
        {.Connection = "901",
         .Type = "101",
         .Wimax = "0",
         .Override = {{"SignalIcon", u"4 "_qs}},
         .Expected = {true, NetLte, -1, 57, 0},
         .AsksWimax = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Connection) + "/" + c.Type + "/" + c.Wimax +
                     (c.Override ? std::string(" with ") + c.Override->first : std::string()));
        SetNetwork(QString::fromLatin1(c.Connection), QString::fromLatin1(c.Type),
                   QString::fromLatin1(c.Wimax));
        // Overrides outlive a round; without this the bandwidth dropped in one case would still be
        // missing in the next.
        FSim.WithRouterState([&](TSimRouterState& s) { s.Overrides.clear(); });
        if (c.Override) {
            Override(QString::fromLatin1(c.Override->first), c.Override->second);
        }
        // A new client has no token yet, so the login page comes first in either list.
        const QStringList withWimax{LoginPage, StatusPath, WimaxPath};
        const QStringList statusOnly{LoginPage, StatusPath};

        // Each read below gets a client of its own with an empty cache. With a shared one, the
        // second and third reads would be answered from the cache and record no paths.
        FSim.ClearLog();
        EXPECT_EQ(StdStatus(*NewClient()), c.Expected);
        EXPECT_EQ(Paths(), c.AsksWimax ? withWimax : statusOnly);

        FSim.ClearLog();
        EXPECT_EQ(OutValues(*NewClient()), c.Expected);
        EXPECT_EQ(Paths(), c.AsksWimax ? withWimax : statusOnly);

        FSim.ClearLog();
        EXPECT_EQ(NewClient()->GetCurrentNetwork(), c.Expected.CurrentNet);
        EXPECT_EQ(Paths(), c.AsksWimax ? withWimax : statusOnly);

        // GetSignal goes by the network code alone: not connected has no signal.
        EXPECT_EQ(NewClient()->GetSignal(), c.Expected.CurrentNet >= 0 ? c.Expected.Signal : -1);
        // The battery level does not depend on the network: it is expected even when not
        // connected.
        EXPECT_EQ(NewClient()->GetBatteryLevel(), c.Expected.BattLevel);
    }
}

// An error answer still counts as answered, which sets it apart from a silent router: the network
// is NetNotConnected, not NetNoStatus. Without a connection status there is no reason to ask for
// the WiMAX status.
TEST_F(HWD15StatusTest, AnErrorAnswerIsAStatusOfNotConnected) {
    FSim.SetAnswer(StatusPath, ErrorAnswer);
    EXPECT_EQ(StdStatus(*FClient), (TStdStatus{true, NetNotConnected, -1, -1, 0}));
    EXPECT_EQ(FClient->GetCurrentNetwork(), NetNotConnected);
    EXPECT_EQ(FClient->GetSignal(), -1);
    EXPECT_EQ(FClient->GetBatteryLevel(), -1);
    EXPECT_EQ(FClient->GetWanIP(), u"");
    EXPECT_EQ(Asked(WimaxPath), 0);
}

TEST_F(HWD15StatusTest, WithoutAnAnswerEveryOperationGivesItsFailureValue) {
    const struct {
        const char* Name;
        std::function<void(TRouterSim&)> Break;
    } failures[] = {
        {"every request refused with 503",
         [](TRouterSim& ASim) {
             // The empty path makes the fault hit every request, and -1 keeps it in force until
             // ClearFaults().
             ASim.AddFault(QString(), {TSimFault::ErrorStatus, 0, 503}, -1);
         }},
        {"router gone", [](TRouterSim& ASim) { ASim.Stop(); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Name);
        // The second round needs the simulator running again and free of the first round's fault.
        // The client is created before Break, while the simulator is still up.
        ASSERT_TRUE(FSim.Start());
        FSim.ClearFaults();
        auto client = NewClient();
        f.Break(FSim);
        EXPECT_EQ(StdStatus(*client), (TStdStatus{false, NetNoStatus, -1, -1, 0}));
        EXPECT_EQ(OutValues(*client), (TStdStatus{false, NetNoStatus, -1, -1, 0}));
        EXPECT_EQ(client->GetCurrentNetwork(), NetNoStatus);
        EXPECT_EQ(client->CurrentNetwork(), NetNoStatus);
        EXPECT_EQ(client->GetSignal(), -1);
        EXPECT_EQ(client->GetBatteryLevel(), -1);
        EXPECT_EQ(client->GetWanIP(), u"");
        EXPECT_TRUE(client->GetWildControl());  // the limit counts as on
        EXPECT_EQ(client->GetWimaxMode(), ModeUnknown);
        EXPECT_FALSE(client->Reboot());
        client->SetWimaxMode(ModeNoLimit);  // nothing to see, and nothing escapes
    }
}

TEST_F(HWD15StatusTest, StatusReadsWithinTheCacheLifetimeAskTheRouterOnce) {
    SetNetwork(QStringLiteral("902"), QStringLiteral("0"), QStringLiteral("3"));
    EXPECT_EQ(StdStatus(*FClient), (TStdStatus{true, NetWimax, 5, 57, 5000}));
    FSim.ClearLog();
    // At 4000 after the read the cached answers are still used, and the step of 1 further down
    // makes them too old. The reads in between do not extend their life, or the one at 4001 would
    // send no request.
    FNow += 4000;
    EXPECT_EQ(StdStatus(*FClient), (TStdStatus{true, NetWimax, 5, 57, 5000}));
    EXPECT_EQ(FClient->CurrentNetwork(), NetWimax);
    EXPECT_EQ(FClient->Signal(), 5);
    EXPECT_EQ(FClient->BatteryLevel(), 57);
    EXPECT_EQ(FClient->WanIP(), u"198.51.100.7");
    // Network, signal, battery, bandwidth and WAN address all come from the two answers already
    // held.
    EXPECT_TRUE(Paths().isEmpty()) << Paths().join(u' ').toStdString();

    FNow += 1;
    // The changed battery level proves that the new answer is used, not merely requested.
    FSim.WithRouterState([](TSimRouterState& s) { s.BatteryPercent = 56; });
    EXPECT_EQ(StdStatus(*FClient), (TStdStatus{true, NetWimax, 5, 56, 5000}));
    // The login page is missing here because the token from the first read still serves.
    EXPECT_EQ(Paths(), QStringList({StatusPath, WimaxPath}));
}

// FNow does not move in this test, so a cached mode or limit would still be fresh; the changed
// values and the two recorded paths show that neither is cached.
TEST_F(HWD15StatusTest, ModeAndLimitReadsAlwaysAskTheRouter) {
    FSim.WithRouterState([](TSimRouterState& s) {
        s.WimaxMode = ModeNoLimit;
        s.LimitEnable = QStringLiteral("0");
    });
    EXPECT_EQ(FClient->GetWimaxMode(), ModeNoLimit);
    EXPECT_FALSE(FClient->GetWildControl());
    FSim.WithRouterState([](TSimRouterState& s) {
        s.WimaxMode = ModeHighSpeedPlus;
        s.LimitEnable = QStringLiteral("1");
    });
    FSim.ClearLog();
    EXPECT_EQ(FClient->WimaxMode(), ModeHighSpeedPlus);
    EXPECT_TRUE(FClient->WildControl());
    EXPECT_EQ(Paths(), QStringList({ModePath, LimitPath}));
}

// The limit is compared as text, not as a number: " 0" and "00" count as on, and so do an empty
// and a missing entry.
TEST_F(HWD15StatusTest, TheLimitIsOffOnlyForExactlyZero) {
    const struct {
        std::optional<QString> Text;
        bool On;
    } cases[] = {
        {u"0"_qs, false}, {u"1"_qs, true}, {u" 0"_qs, true},
        {u"00"_qs, true}, {u""_qs, true},  {std::nullopt, true},
    };
    for (const auto& c : cases) {
        Override(QStringLiteral("limitenable"), c.Text);
        EXPECT_EQ(FClient->GetWildControl(), c.On)
            << c.Text.value_or(u"(missing)"_qs).toStdString();
    }
}

// As with the other numbers, " 1" reads as 1, while "1 ", letters, empty text and a missing entry
// give ModeUnknown.
TEST_F(HWD15StatusTest, TheModeReadsAsAWholeNumberOrMinusOne) {
    const struct {
        std::optional<QString> Text;
        int Mode;
    } cases[] = {
        {u"2"_qs, ModeNoLimit}, {u" 1"_qs, ModeHighSpeedPlus}, {u"1 "_qs, ModeUnknown},
        {u"x"_qs, ModeUnknown}, {u""_qs, ModeUnknown},         {std::nullopt, ModeUnknown},
    };
    for (const auto& c : cases) {
        Override(QStringLiteral("wimax_mode"), c.Text);
        EXPECT_EQ(FClient->GetWimaxMode(), c.Mode)
            << c.Text.value_or(u"(missing)"_qs).toStdString();
    }
}

// Two checks stand before the POST. For mode 1 alone the limit is read first, and unless it is
// exactly "0" the call ends there. Then the router's mode is read, and only a different one is
// posted; an unreadable mode counts as different.
TEST_F(HWD15StatusTest, SetWimaxModeAsksOnlyWhatItNeedsAndPostsOnlyAChange) {
    struct TCase {
        const char* Name;
        const char* Limit;
        std::optional<QString> RouterMode;
        // Not limited to the known modes: 7 is posted as it stands.
        int NewMode;
        // The mode is read from and posted to the same path, so ModePath twice means one read
        // followed by one POST.
        QStringList Asked;
        bool Posts;
    };
    const TCase cases[] = {
        {.Name = "mode 1 with the limit on",
         .Limit = "1",
         .RouterMode = u"0"_qs,
         .NewMode = ModeHighSpeedPlus,
         .Asked = {LimitPath},
         .Posts = false},
        {.Name = "mode 1 with an empty limit",
         .Limit = "",
         .RouterMode = u"0"_qs,
         .NewMode = ModeHighSpeedPlus,
         .Asked = {LimitPath},
         .Posts = false},
        {.Name = "mode 1 with the limit off",
         .Limit = "0",
         .RouterMode = u"0"_qs,
         .NewMode = ModeHighSpeedPlus,
         .Asked = {LimitPath, ModePath, ModePath},
         .Posts = true},
        {.Name = "mode 1 already in force",
         .Limit = "0",
         .RouterMode = u"1"_qs,
         .NewMode = ModeHighSpeedPlus,
         .Asked = {LimitPath, ModePath},
         .Posts = false},
        {.Name = "mode 2 with the limit on",
         .Limit = "1",
         .RouterMode = u"0"_qs,
         .NewMode = ModeNoLimit,
         .Asked = {ModePath, ModePath},
         .Posts = true},
        {.Name = "mode 0 already in force",
         .Limit = "1",
         .RouterMode = u"0"_qs,
         .NewMode = ModeHighSpeed,
         .Asked = {ModePath},
         .Posts = false},
        {.Name = "mode unknown to the router",
         .Limit = "0",
         .RouterMode = u"x"_qs,
         .NewMode = ModeHighSpeed,
         .Asked = {ModePath, ModePath},
         .Posts = true},
        {.Name = "mode 7 passed on",
         .Limit = "0",
         .RouterMode = u"2"_qs,
         .NewMode = 7,
         .Asked = {ModePath, ModePath},
         .Posts = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FSim.WithRouterState([&](TSimRouterState& s) {
            // A fresh state also drops the overrides of the previous round.
            s = TSimRouterState();
            s.LimitEnable = QString::fromLatin1(c.Limit);
            s.Overrides.insert(QStringLiteral("wimax_mode"), c.RouterMode);
        });
        // Fetched before the log is cleared, so that the login page stays out of the compared
        // paths.
        ASSERT_TRUE(FClient->ApiGetToken());
        FSim.ClearLog();
        FClient->SetWimaxMode(c.NewMode);
        EXPECT_EQ(Paths(), c.Asked);
        const QList<TSimRequest> log = FSim.Requests();
        // The POST, if there is one, is the last request. The empty check has to come first, as
        // constLast() must not be called on an empty list.
        const bool posted = !log.isEmpty() && log.constLast().Method == "POST";
        EXPECT_EQ(posted, c.Posts);
        if (posted) {
            EXPECT_EQ(log.constLast().Body,
                      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><request>"
                                     "<wimax_mode>%1</wimax_mode></request>")
                          .arg(c.NewMode)
                          .toUtf8());
            EXPECT_EQ(log.constLast().Header("__RequestVerificationToken"),
                      FSim.LastToken().toUtf8());
        }
    }
}

TEST_F(HWD15StatusTest, AModePostReachesTheRouter) {
    FSim.WithRouterState([](TSimRouterState& s) { s.WimaxMode = ModeHighSpeed; });
    FClient->SetWimaxMode(ModeNoLimit);
    // Looks at the simulator's own state first, so the change is proved on the router's side and
    // not only by what the client reads back.
    EXPECT_EQ(FSim.RouterState().WimaxMode, ModeNoLimit);
    EXPECT_EQ(FClient->GetWimaxMode(), ModeNoLimit);
}

TEST_F(HWD15StatusTest, TheNewNetworkShowsOnceTheRoutersSwitchDelayIsOver) {
    // Two clocks run here: simNow drives the simulator's switch delay, FNow the client's cache.
    // The simulator reads simNow through a reference, and the atomic keeps that well defined if it
    // does so on another thread.
    std::atomic<qint64> simNow{0};
    FSim.SetClock([&simNow] { return simNow.load(); });
    FSim.WithRouterState([](TSimRouterState& s) {
        s.WimaxMode = ModeHighSpeed;
        // Brings the connection in line with the mode, so that the test starts on a working
        // network, NetWimax2.
        ConnectForMode(s, ModeHighSpeed);
        s.ModeSwitchDelayMs = 3000;
    });
    EXPECT_EQ(StdStatus(*FClient), (TStdStatus{true, NetWimax2, 3, 57, 0}));

    FClient->SetWimaxMode(ModeNoLimit);
    // The delay of 3000 ms ends exactly at 3000: at 2999 the router still reports no connection.
    const struct {
        qint64 SimMs;
        TStdStatus Expected;
    } steps[] = {
        {0, {true, NetNotConnected, -1, 57, 0}},
        {2999, {true, NetNotConnected, -1, 57, 0}},
        {3000, {true, NetWimax, 5, 57, 5000}},
    };
    for (const auto& step : steps) {
        simNow = step.SimMs;
        FNow += 5000;  // past the client's cache
        EXPECT_EQ(StdStatus(*FClient), step.Expected) << step.SimMs << " ms after the switch";
    }
    // The clock refers to the local simNow, while FSim belongs to the fixture and outlives this
    // function, so the clock must be taken out before returning.
    FSim.SetClock({});
}

TEST_F(HWD15StatusTest, AShortSwitchDelayPassesOnTheSimulatorsOwnClock) {
    FSim.WithRouterState([](TSimRouterState& s) {
        s.WimaxMode = ModeNoLimit;
        ConnectForMode(s, ModeNoLimit);
        s.ModeSwitchDelayMs = 20;
    });
    FClient->SetWimaxMode(ModeHighSpeedPlus);
    // The guard only stops a hang; how long the switch takes is not measured.
    TStdStatus status{};
    EXPECT_TRUE(WaitUntil([&] {
        // Each try moves past the cache lifetime; otherwise the client would repeat its first
        // status until the wait gave up.
        FNow += 5000;
        status = StdStatus(*FClient);
        return status.CurrentNet == NetLte;
    }));
    // The wait looks at the network code only, so the other fields of that last read are compared
    // here.
    EXPECT_EQ(status, (TStdStatus{true, NetLte, 3, 57, 0}));
}

TEST_F(HWD15StatusTest, RebootPostsTheControlAndReadsTheAnswer) {
    EXPECT_TRUE(FClient->Reboot());
    const TSimRequest post = Last();
    EXPECT_EQ(post.Path, ControlPath);
    EXPECT_EQ(post.Method, "POST");
    EXPECT_EQ(post.Body,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><request><Control>1</Control></request>");
    EXPECT_EQ(post.Header("__RequestVerificationToken"), FSim.LastToken().toUtf8());

    // The result comes from the router's answer, not from having sent the request: an error answer
    // makes it false.
    FSim.SetAnswer(ControlPath, ErrorAnswer);
    EXPECT_FALSE(FClient->Reboot());
}

}  // namespace
