/*
 * Checks the client against other router models: how status fields become a network code, signal
 * scale and battery level, how a missing mode API differs from a failed request, and when the
 * operator is asked for. A test loads a model into the simulator, changes single fields and then
 * reads through a client. Where earlier answers must not carry over, a new client is made after
 * the change; the operator test first keeps one client, because what it remembers is the point.
 */
#include <optional>

#include "router/NetworkTypes.h"
#include "router/RouterCodes.h"
#include "sim/SimModels.h"
#include "support/RouterTestSupport.h"

// Other routers of the HWD15's API: their network codes, no battery, no mode API, the operator.
namespace {

const QString FamilyModePath = QStringLiteral("api/net/net-mode-wimax");
const QString FamilyPlmnPath = QStringLiteral("api/net/current-plmn");
const QString FamilyStatusPath = QStringLiteral("api/monitoring/status");

class RouterFamilyTest : public TRouterFixture {
protected:
    // Starts from a default state, so nothing a previous case changed in it survives. Faults and
    // fixed answers are not part of that state and have to be cleared on the simulator separately.
    void Model(const char* AName) {
        FSim.WithRouterState([&](TSimRouterState& s) {
            s = TSimRouterState{};
            ASSERT_TRUE(ApplySimModel(s, QString::fromLatin1(AName)));
        });
    }
};

TEST(NetworkTypes, EachTableCodeHasItsGenerationAndAnUnknownOneKeepsItsNumber) {
    struct TCase {
        int Code;
        int Net;
    };
    // A code without an entry becomes NetUnknownTypeBase plus the code, so 37 gives 1037. The
    // unknown codes are mostly direct neighbours of known ones, such as 37 after 36, 40 before 41
    // and 1012 after 1011, so that a range reaching one too far shows up.
    const TCase cases[] = {
        {0, NetNotConnected}, {1, Net2G},       {3, Net2G},     {4, Net3G},    {9, Net3G},
        {10, NetCdma},        {16, NetCdma},    {17, Net3G},    {18, Net3G},   {19, NetLte},
        {20, Net5G},          {21, NetCdma},    {36, NetCdma},  {41, Net3G},   {46, Net3G},
        {61, Net3G},          {65, Net3G},      {81, NetWimax}, {101, NetLte}, {102, NetWimax2},
        {111, Net5G},         {1011, NetLteCa}, {37, 1037},     {40, 1040},    {47, 1047},
        {60, 1060},           {66, 1066},       {100, 1100},    {123, 1123},   {1012, 2012},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(NetworkOfTypeCode(c.Code), c.Net) << c.Code;
    }
    // The way back from such a value: 1123 gives 123 and the base itself gives 0, while a value
    // that stands for no unknown code gives -1.
    EXPECT_EQ(UnknownTypeOf(1123), 123);
    EXPECT_EQ(UnknownTypeOf(NetUnknownTypeBase), 0);
    EXPECT_EQ(UnknownTypeOf(Net5G), -1);
    EXPECT_EQ(UnknownTypeOf(NetNoStatus), -1);
    // Only plain digits count as a code, although QString::toInt would accept a text such as
    // "+19". Ten digits are refused even where the number would fit an int; nine still pass, as
    // the last check shows.
    for (const QString& text :
         {u""_qs, u" 19"_qs, u"19 "_qs, u"+19"_qs, u"-1"_qs, u"0x13"_qs, u"1234567890"_qs}) {
        EXPECT_EQ(TypeCodeOfText(text), -1) << text.toStdString();
    }
    // A leading zero neither spoils the text nor makes it octal.
    EXPECT_EQ(TypeCodeOfText(u"019"_qs), 19);
    EXPECT_EQ(TypeCodeOfText(u"999999999"_qs), 999999999);
}

TEST_F(RouterFamilyTest, TheStatusOfEachModelGivesItsNetworkSignalScaleAndBattery) {
    struct TCase {
        const char* Name;
        const char* Model;
        const char* Type;
        std::optional<QString> TypeEx;   // none: the model's own
        std::optional<QString> Service;  // none: the model's own ("2")
        int Net;
        int Signal;
        int MaxSignal;
        int Batt;
    };
    // The extended type wins over the older one when it holds something: 19 with 1011 gives
    // NetLteCa. Service "0" beside a valid type gives NetConnectedUntyped, not the type's network.
    // A battery of -1 means no level is known, and a MaxSignal of 0 that the router names no
    // scale.
    const TCase cases[] = {
        {.Name = "home router, LTE by the extended field",
         .Model = "lte-home",
         .Type = "19",
         .TypeEx = {},
         .Service = {},
         .Net = NetLte,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "pocket router, LTE by the older field",
         .Model = "lte-pocket",
         .Type = "19",
         .TypeEx = {},
         .Service = {},
         .Net = NetLte,
         .Signal = 4,
         .MaxSignal = 5,
         .Batt = 80},
        {.Name = "the extended field wins",
         .Model = "lte-home",
         .Type = "19",
         .TypeEx = u"1011"_qs,
         .Service = {},
         .Net = NetLteCa,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "an empty extended field is none",
         .Model = "lte-home",
         .Type = "5",
         .TypeEx = u""_qs,
         .Service = {},
         .Net = Net3G,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "5G",
         .Model = "lte-home",
         .Type = "19",
         .TypeEx = u"111"_qs,
         .Service = {},
         .Net = Net5G,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "2G",
         .Model = "lte-pocket",
         .Type = "3",
         .TypeEx = {},
         .Service = {},
         .Net = Net2G,
         .Signal = 4,
         .MaxSignal = 5,
         .Batt = 80},
        {.Name = "a code no table knows is connected all the same",
         .Model = "lte-home",
         .Type = "19",
         .TypeEx = u"123"_qs,
         .Service = {},
         .Net = NetUnknownTypeBase + 123,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "no service named while connected",
         .Model = "lte-home",
         .Type = "19",
         .TypeEx = {},
         .Service = u"0"_qs,
         .Net = NetConnectedUntyped,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "type 0 is no service",
         .Model = "lte-home",
         .Type = "0",
         .TypeEx = u"0"_qs,
         .Service = {},
         .Net = NetNotConnected,
         .Signal = 5,
         .MaxSignal = 5,
         .Batt = -1},
        {.Name = "the HWD15's WiMAX 2+ without the family's fields",
         .Model = "hwd15",
         .Type = "102",
         .TypeEx = {},
         .Service = {},
         .Net = NetWimax2,
         .Signal = 4,
         .MaxSignal = 0,
         .Batt = 80},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Model(c.Model);
        FSim.WithRouterState([&](TSimRouterState& s) {
            s.CurrentNetworkType = QString::fromLatin1(c.Type);
            // Tests whether the case sets the field at all, not what it holds: an empty text still
            // replaces the model's own value.
            if (c.TypeEx) {
                s.NetworkTypeEx = *c.TypeEx;
            }
            if (c.Service) {
                s.Overrides.insert(QStringLiteral("ServiceStatus"), *c.Service);
            }
        });
        // A new client for each case has no status of an earlier case to answer from.
        const TStdStatus status = NewClient()->ReadStdStatus();
        EXPECT_TRUE(status.Answered);
        EXPECT_EQ(status.CurrentNet, c.Net);
        EXPECT_EQ(status.Signal, c.Signal);
        EXPECT_EQ(status.MaxSignal, c.MaxSignal);
        EXPECT_EQ(status.BattLevel, c.Batt);
    }
    // The home router's battery entries are there, but empty.
    EXPECT_TRUE(FSim.Requests().size() > 0);
    Model("lte-home");
    auto client = NewClient();
    EXPECT_EQ(client->GetBatteryLevel(), -1);
    // The raw answer is read as well, to show that the -1 above comes from an entry that is
    // present without a value and not from one that is absent.
    const QString answer = client->ApiGetEntry(FamilyStatusPath, QString(), false, false);
    EXPECT_TRUE(answer.contains(u"<BatteryPercent></BatteryPercent>")) << answer.toStdString();
}

TEST_F(RouterFamilyTest, ARouterWithoutTheModeApiSaysSoAndIsNeverPosted) {
    struct TCase {
        const char* Name;
        std::function<void(TRouterSim&)> Set;
        int Mode;
    };
    // Two outcomes are kept apart: ModeUnsupported when the router shows that it has no mode API,
    // and ModeUnknown when the request merely failed, which says nothing about support.
    const TCase cases[] = {
        {"not supported", [](TRouterSim&) {}, ModeUnsupported},
        {"redirected to the home page",
         [](TRouterSim& ASim) {
             ASim.WithRouterState([](TSimRouterState& s) { s.ModeApiRedirects = true; });
         },
         ModeUnsupported},
        {"another error is no answer",
         [](TRouterSim& ASim) {
             ASim.SetAnswer(FamilyModePath,
                            Xml(u"<error><code>100003</code><message></message></error>"_qs));
         },
         ModeUnknown},
        {"a server error is no answer",
         [](TRouterSim& ASim) {
             ASim.AddFault(FamilyModePath, TSimFault{TSimFault::ErrorStatus, 0, 500}, -1);
         },
         ModeUnknown},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FSim.ClearFaults();
        FSim.ClearAnswer(FamilyModePath);
        Model("lte-home");
        // Has to follow Model, which would otherwise reset ModeApiRedirects to its default.
        c.Set(FSim);
        auto client = NewClient();
        EXPECT_EQ(client->GetWimaxMode(), c.Mode);
        // Drops the requests made by the read above, so that the loop below sees just what
        // SetWimaxMode sends.
        FSim.ClearLog();
        // Once the read has found the API missing, setting a mode must fail without a POST. After
        // ModeUnknown it is still expected to return true.
        EXPECT_EQ(client->SetWimaxMode(ModeNoLimit), c.Mode != ModeUnsupported);
        for (const TSimRequest& r : FSim.Requests()) {
            EXPECT_FALSE(r.Method == "POST" && c.Mode == ModeUnsupported) << r.Path.toStdString();
        }
    }
    // The HWD15 keeps its modes.
    FSim.ClearFaults();
    FSim.ClearAnswer(FamilyModePath);
    Model("hwd15");
    EXPECT_EQ(FClient->GetWimaxMode(), ModeHighSpeed);
    EXPECT_TRUE(FClient->SetWimaxMode(ModeNoLimit));
    // Taken from the simulator's state, which shows that the new mode reached the router and was
    // not just noted by the client.
    EXPECT_EQ(FSim.RouterState().WimaxMode, ModeNoLimit);
}

TEST_F(RouterFamilyTest, TheOperatorIsReadOncePerConnection) {
    Model("lte-home");
    // Counts from the last ClearLog on, so the expected numbers below add up until the log is
    // cleared.
    const auto plmnReads = [this] { return FSim.RequestPaths().count(FamilyPlmnPath); };
    EXPECT_EQ(FClient->ConnectionOperator(NetLte), u"Example Mobile");
    EXPECT_EQ(FClient->ConnectionOperator(NetLte), u"Example Mobile");
    // A change from LTE to 3G is still the same connection, so the remembered name is returned
    // without a request.
    EXPECT_EQ(FClient->ConnectionOperator(Net3G), u"Example Mobile");
    EXPECT_EQ(plmnReads(), 1);
    // Off the network: forgotten, and asked again on the next connection.
    EXPECT_EQ(FClient->ConnectionOperator(NetNotConnected), u"");
    FSim.WithRouterState([](TSimRouterState& s) { s.OperatorFullName = QStringLiteral(" "); });
    EXPECT_EQ(FClient->ConnectionOperator(NetLte), u"ExMobile");  // the short name stands in
    EXPECT_EQ(plmnReads(), 2);
    // NetNoStatus gives no name and causes no request either.
    EXPECT_EQ(FClient->ConnectionOperator(NetNoStatus), u"");
    EXPECT_EQ(plmnReads(), 2);

    // A router without the path is asked once a connection, then left alone.
    FSim.WithRouterState([](TSimRouterState& s) { s.OperatorFullName.clear(); });
    // Ends the connection first; otherwise the calls below could be answered with the name
    // remembered from before.
    EXPECT_EQ(FClient->ConnectionOperator(NetNotConnected), u"");
    FSim.ClearLog();
    EXPECT_EQ(FClient->ConnectionOperator(NetLte), u"");
    // A read that brought no name is remembered too, so this second call must not ask again.
    EXPECT_EQ(FClient->ConnectionOperator(NetLte), u"");
    EXPECT_EQ(plmnReads(), 1);

    // The HWD15's own codes name no operator, so its polls ask nothing more than they did.
    struct TCase {
        const char* Type;
        const char* TypeEx;
        bool Asks;
    };
    // The last three rows all come out as NetLte, yet the second does not ask. The network passed
    // to ConnectionOperator is thus not enough to decide: what the same client saw in
    // ReadStdStatus counts as well, so the status has to be read first.
    const TCase cases[] = {
        {"102", "", false}, {"101", "", false}, {"19", "", true}, {"101", "101", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + "/" + c.TypeEx);
        Model("hwd15");
        FSim.WithRouterState([&](TSimRouterState& s) {
            s.CurrentNetworkType = QString::fromLatin1(c.Type);
            s.NetworkTypeEx = QString::fromLatin1(c.TypeEx);
            // The name is available in each case, so an empty result means that the client did not
            // ask for it.
            s.OperatorFullName = QStringLiteral("Example Mobile");
        });
        auto client = NewClient();
        FSim.ClearLog();
        const TStdStatus status = client->ReadStdStatus();
        // The expected network follows the same rule as the client: the extended type if it has
        // any text, else the older one.
        EXPECT_EQ(status.CurrentNet,
                  NetworkOfTypeCode(QString::fromLatin1(*c.TypeEx ? c.TypeEx : c.Type).toInt()));
        EXPECT_EQ(client->ConnectionOperator(status.CurrentNet),
                  c.Asks ? u"Example Mobile"_qs : QString());
        EXPECT_EQ(plmnReads(), c.Asks ? 1 : 0);
    }
    // Nor does the HWD15 on WiMAX.
    Model("hwd15");
    FSim.WithRouterState([](TSimRouterState& s) { ConnectForMode(s, ModeNoLimit); });
    auto wimax = NewClient();
    FSim.ClearLog();
    EXPECT_EQ(wimax->ConnectionOperator(wimax->ReadStdStatus().CurrentNet), u"");
    EXPECT_EQ(plmnReads(), 0);
}

}  // namespace
