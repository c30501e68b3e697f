#include <thread>

#include "support/RouterTestSupport.h"

namespace {

const QString StatusPath = QStringLiteral("api/test/status");
const QString LoginPage = QStringLiteral("html/login.htm");

class Hwd15Transport : public TRouterTest {
protected:
    void SetUp() override {
        TRouterTest::SetUp();
        Sim.SetAnswer(StatusPath, Xml(QStringLiteral("<response><Level>3</Level></response>")));
        Sim.SetAnswer(QStringLiteral("api/test/post"),
                      Xml(QStringLiteral("<response>OK</response>")));
    }
};

TEST_F(Hwd15Transport, ColdEntryReadFetchesTheLoginPageThenThePathWithItsCookie) {
    EXPECT_EQ(Client->ApiGetEntry(StatusPath, QStringLiteral("Level"), true, false), u"3");

    const QList<TSimRequest> log = Sim.Requests();
    ASSERT_EQ(Paths(), QStringList({LoginPage, StatusPath}));
    EXPECT_EQ(log[0].Method, "GET");
    EXPECT_EQ(log[1].Method, "GET");
    EXPECT_FALSE(log[0].HasHeader("Cookie"));
    EXPECT_FALSE(log[1].Cookie("SessionID").isEmpty());
}

TEST_F(Hwd15Transport, EveryRequestCarriesTheFixedHeaderSetAndTheTokenAfterAPost) {
    Client->ApiGetEntry(StatusPath, QString(), false, false);
    QString answer;
    ASSERT_TRUE(Client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>1</A>"), answer,
                                false));
    const QString token = Sim.LastToken();
    ASSERT_TRUE(Client->ApiGet(StatusPath, answer, false));

    const QList<TSimRequest> log = Sim.Requests();
    ASSERT_EQ(log.size(), 4);
    const QByteArray referer = "http://" + Sim.HostPort().toUtf8() + "/html/login.htm";
    for (const TSimRequest& request : log) {
        SCOPED_TRACE(request.Method.toStdString() + " " + request.Path.toStdString());
        EXPECT_EQ(request.Header("Content-Type"), "www-form-urlencoreded");
        EXPECT_EQ(request.Header("Referer"), referer);
        EXPECT_EQ(request.Header("Cache-control"), "no-cache");
        EXPECT_EQ(request.Header("Pragma"), "no-cache");
        EXPECT_EQ(request.Header("X-Requested-With"), "XMLHttpRequest");
        EXPECT_EQ(request.Header("Connection"), "keep-alive");
        // None of the program's own: the HTTP library's default goes out, and no Accept.
        EXPECT_EQ(request.Header("User-Agent"), "Mozilla/5.0");
        EXPECT_FALSE(request.HasHeader("Accept"));
        EXPECT_EQ(request.Header("Accept-Encoding"), "identity");
        EXPECT_FALSE(request.HasHeader("Expect"));
    }
    // The token rides only from the first POST on, GETs included.
    EXPECT_FALSE(log[0].HasHeader("__RequestVerificationToken"));
    EXPECT_FALSE(log[1].HasHeader("__RequestVerificationToken"));
    EXPECT_EQ(log[2].Header("__RequestVerificationToken"), token.toUtf8());
    EXPECT_EQ(log[3].Header("__RequestVerificationToken"), token.toUtf8());
}

TEST_F(Hwd15Transport, ASeriesOfRequestsSharesOneConnection) {
    QString answer;
    Client->ApiGetEntry(StatusPath, QString(), false, false);
    Client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>1</A>"), answer, false);
    Client->ApiGet(StatusPath, answer, false);
    Client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>2</A>"), answer, false);

    const QList<TSimRequest> log = Sim.Requests();
    ASSERT_EQ(log.size(), 5);
    for (const TSimRequest& request : log) {
        EXPECT_EQ(request.ConnectionId, log[0].ConnectionId) << request.Path.toStdString();
    }
}

TEST_F(Hwd15Transport, AStaleSessionIsRenewedOnceForAGet) {
    Client->ApiGetEntry(StatusPath, QString(), false, false);
    Sim.ClearLog();
    Sim.ExpireSessions();
    EXPECT_EQ(Client->ApiGetEntry(StatusPath, QStringLiteral("Level"), false, false), u"3");
    EXPECT_EQ(Paths(), QStringList({StatusPath, LoginPage, StatusPath}));

    // A router that keeps calling the session stale gets no third try.
    Sim.ClearLog();
    Sim.SetAnswer(StatusPath,
                  Xml(QStringLiteral("<error><code>125003</code><message></message></error>")));
    EXPECT_EQ(Client->ApiGetEntry(StatusPath, QStringLiteral("code"), false, false), u"125003");
    EXPECT_EQ(Paths(), QStringList({StatusPath, LoginPage, StatusPath}));
}

TEST_F(Hwd15Transport, AStaleSessionIsRenewedOnceForAPost) {
    const QString path = QStringLiteral("api/test/post");
    QString answer;
    ASSERT_TRUE(Client->ApiGetToken());
    Sim.ExpireSessions();
    Sim.ClearLog();
    ASSERT_TRUE(Client->ApiPost(path, QStringLiteral("<A>1</A>"), answer, false));
    EXPECT_EQ(Paths(), QStringList({path, LoginPage, path}));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("response")), u"OK");
    // The repeat posts the completed text unchanged.
    const QList<TSimRequest> log = Sim.Requests();
    EXPECT_EQ(log[0].Body, log[2].Body);

    // One-shot tokens: the next POST is refused until a fresh login page gives a new token.
    Sim.SetOneShotTokens(true);
    Sim.ClearLog();
    ASSERT_TRUE(Client->ApiPost(path, QStringLiteral("<A>2</A>"), answer, false));
    ASSERT_TRUE(Client->ApiPost(path, QStringLiteral("<A>3</A>"), answer, false));
    EXPECT_EQ(Paths(), QStringList({path, path, LoginPage, path}));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("response")), u"OK");
}

TEST_F(Hwd15Transport, APostWithoutAnyTokenGoesOutWithoutTheHeaderAndIsRepeatedOnce) {
    TSimReply page;
    page.Body = "<html><head></head></html>";
    Sim.SetAnswerRaw(LoginPage, page);
    QString answer;
    EXPECT_TRUE(Client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>1</A>"), answer,
                                false));

    EXPECT_EQ(Paths(), QStringList({LoginPage, QStringLiteral("api/test/post"), LoginPage,
                                    QStringLiteral("api/test/post")}));
    for (const TSimRequest& request : Sim.Requests()) {
        EXPECT_FALSE(request.HasHeader("__RequestVerificationToken"));
    }
    EXPECT_TRUE(THWD15::IsCookieError(answer));
}

TEST_F(Hwd15Transport, PostBodiesAreCompletedTrimmedAndAscii) {
    const QByteArray declaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";
    const struct {
        QString Text;
        QByteArray Wire;
    } cases[] = {
        {u"<Control>1</Control>"_qs, declaration + "<request><Control>1</Control></request>"},
        {u"<request><A>1</A></request>"_qs, declaration + "<request><A>1</A></request>"},
        {u"<?xml version=\"1.0\"?><A>1</A>"_qs,
         "<request><?xml version=\"1.0\"?><A>1</A></request>"},
        {u"<request>\r\n <A>1</A>\r\n</request>\r\n \t"_qs,
         declaration + "<request>\r\n <A>1</A>\r\n</request>"},
        {u"\n <?xml version=\"1.0\"?><request><A>1</A></request>"_qs,
         "<?xml version=\"1.0\"?><request><A>1</A></request>"},
        {u"<A>日本\U0001F600é</A>"_qs, declaration + "<request><A>\?\?\?\?</A></request>"},
    };
    ASSERT_TRUE(Client->ApiGetToken());
    for (const auto& c : cases) {
        Sim.ClearLog();
        QString answer;
        ASSERT_TRUE(Client->ApiPost(QStringLiteral("api/test/post"), c.Text, answer, false));
        ASSERT_EQ(Sim.Requests().size(), 1);
        EXPECT_EQ(Last().Body, c.Wire) << c.Text.toStdString();
        EXPECT_EQ(Last().Header("Content-Length"), QByteArray::number(c.Wire.size()));
    }
}

TEST_F(Hwd15Transport, TheTokenIsTheFirstOfTheLoginPageAndKeptWhenAPageHasNone) {
    const struct {
        const char* Page;
        bool Read;
        const char* Token;  // the token of the following POST; "*" for the first page's
    } cases[] = {
        {R"(<meta name="csrf_token" content="abc"><meta name="csrf_token" content="def">)", true,
         "abc"},
        {R"(<meta name="csrf_token" content="">)", false, "*"},
        {R"(<meta name="csrf_token" content="abc)", false, "*"},
        {R"(<meta name='csrf_token' content='abc'>)", false, "*"},
        {R"(<META NAME="csrf_token" CONTENT="abc">)", false, "*"},
        // A token that would add header lines is no token.
        {"<meta name=\"csrf_token\" content=\"abc\r\nX-Evil: 1\">", false, "*"},
        {"<meta name=\"csrf_token\" content=\"a\tb\">", false, "*"},
    };
    for (const auto& c : cases) {
        auto client = NewClient();
        Sim.ClearAnswer(LoginPage);
        ASSERT_TRUE(client->ApiGetToken());
        const QByteArray first = Sim.LastToken().toUtf8();
        TSimReply page;
        page.Body = c.Page;
        Sim.SetAnswerRaw(LoginPage, page);
        EXPECT_EQ(client->ApiGetToken(), c.Read) << c.Page;
        QString answer;
        Sim.ClearLog();
        client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A/>"), answer, false);
        EXPECT_EQ(Sim.Requests().value(0).Header("__RequestVerificationToken"),
                  qstrcmp(c.Token, "*") == 0 ? first : QByteArray(c.Token))
            << c.Page;
    }
}

TEST_F(Hwd15Transport, AFailedGetIsRepeatedOnceAndAFailedPostIsNot) {
    const TSimFault fault{TSimFault::ErrorStatus, 0, 500};
    QString answer;
    ASSERT_TRUE(Client->ApiGetToken());

    Sim.ClearLog();
    Sim.AddFault(StatusPath, fault, 1);
    EXPECT_TRUE(Client->ApiGet(StatusPath, answer, false));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Level")), u"3");
    EXPECT_EQ(Paths(), QStringList({StatusPath, StatusPath}));

    Sim.ClearLog();
    Sim.AddFault(StatusPath, fault, 2);
    answer = QStringLiteral("untouched");
    EXPECT_FALSE(Client->ApiGet(StatusPath, answer, false));
    EXPECT_EQ(answer, u"untouched");
    EXPECT_EQ(Paths(), QStringList({StatusPath, StatusPath}));

    Sim.ClearLog();
    Sim.AddFault(QStringLiteral("api/test/post"), fault, 1);
    EXPECT_FALSE(
        Client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A/>"), answer, false));
    EXPECT_EQ(answer, u"untouched");
    EXPECT_EQ(Paths(), QStringList({QStringLiteral("api/test/post")}));
}

TEST_F(Hwd15Transport, BrokenAnswersAreFailuresAndTheClientRecovers) {
    const struct {
        const char* What;
        TSimFault Fault;
        bool NewConnection;  // the next request must not reuse the broken connection
        bool ExactlyTwo;     // a reset of a reused connection is re-sent by the transport itself
        TRouterFailureKind Kept;
        const char16_t* Text;
    } cases[] = {
        {"server error",
         {TSimFault::ErrorStatus, 0, 500},
         false,
         true,
         TRouterFailureKind::HttpStatus,
         u"HTTP ステータス 500"},
        {"not found",
         {TSimFault::ErrorStatus, 0, 404},
         false,
         true,
         TRouterFailureKind::HttpStatus,
         u"HTTP ステータス 404"},
        {"redirect",
         {TSimFault::Redirect, 0, 0},
         false,
         true,
         TRouterFailureKind::HttpStatus,
         u"HTTP ステータス 302"},
        {"truncated",
         {TSimFault::Truncated, 0, 0},
         true,
         true,
         TRouterFailureKind::Malformed,
         u"応答が途切れたか壊れています"},
        {"oversized",
         {TSimFault::Oversized, 0, 0},
         true,
         true,
         TRouterFailureKind::TooLarge,
         u"応答が大きすぎます"},
        {"oversized, chunked",
         {TSimFault::OversizedChunked, 0, 0},
         true,
         true,
         TRouterFailureKind::TooLarge,
         u"応答が大きすぎます"},
        {"reset",
         {TSimFault::Reset, 0, 0},
         true,
         false,
         TRouterFailureKind::Malformed,
         u"応答が途切れたか壊れています"},
    };
    ASSERT_TRUE(Client->ApiGetToken());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Sim.ClearLog();
        Sim.AddFault(StatusPath, c.Fault, -1);
        QString answer;
        EXPECT_FALSE(Client->ApiGet(StatusPath, answer, false));
        EXPECT_TRUE(answer.isEmpty());
        EXPECT_EQ(Client->LastFailure().Kind, c.Kept);
        EXPECT_EQ(Client->LastFailure().Text, QString::fromUtf16(c.Text));
        const QList<TSimRequest> failed = Sim.Requests();
        ASSERT_GE(failed.size(), 2);
        if (c.ExactlyTwo) {
            EXPECT_EQ(failed.size(), 2);
        }
        for (const TSimRequest& request : failed) {
            EXPECT_EQ(request.Path, StatusPath);  // a redirect is not followed
        }

        Sim.ClearFaults();
        EXPECT_TRUE(Client->ApiGet(StatusPath, answer, false));
        EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Level")), u"3");
        EXPECT_EQ(Client->LastFailure().Kind, TRouterFailureKind::None);
        if (c.NewConnection) {
            for (const TSimRequest& request : failed) {
                EXPECT_NE(Last().ConnectionId, request.ConnectionId);
            }
        }
    }
}

TEST_F(Hwd15Transport, AnEmptyAnswerIsAnAnswerButNoCacheEntry) {
    ASSERT_TRUE(Client->ApiGetToken());
    Sim.AddFault(StatusPath, {TSimFault::EmptyBody, 0, 0}, 1);
    QString answer = QStringLiteral("x");
    EXPECT_TRUE(Client->ApiGet(StatusPath, answer, true));
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_TRUE(Client->ApiGet(StatusPath, answer, true));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Level")), u"3");
}

TEST_F(Hwd15Transport, AProxyFromTheEnvironmentIsNeverUsed) {
    // A proxy on a closed port: any request sent through it would fail.
    const char* names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char* name : names) {
        qputenv(name, "http://127.0.0.1:1");
    }
    auto client = NewClient();
    const QString answer = client->ApiGetEntry("html/login.htm", {}, false, false);
    for (const char* name : names) {
        qunsetenv(name);
    }
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_EQ(Paths().value(0), "html/login.htm");
}

TEST_F(Hwd15Transport, NoRouterMeansFalseAfterTwoTries) {
    Sim.Stop();
    QString answer;
    EXPECT_FALSE(Client->ApiGet(StatusPath, answer, false));
    EXPECT_TRUE(Client->ApiGetEntry(StatusPath, QStringLiteral("Level"), true, false).isEmpty());
    EXPECT_FALSE(
        Client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A/>"), answer, false));
}

TEST_F(Hwd15Transport, AnswersAreDecodedByTheirCharsetAndXmlByItsOwnEncoding) {
    TSimReply latin1;
    latin1.ContentType = "text/plain";
    latin1.Body = "caf\xE9";
    Sim.SetAnswerRaw(QStringLiteral("html/latin1.txt"), latin1);
    TSimReply japanese;
    japanese.ContentType = "text/html";  // as routers label their XML
    japanese.Body =
        "<?xml version=\"1.0\" "
        "encoding=\"UTF-8\"?><response><Name>\xE6\x97\xA5\xE6\x9C\xAC</Name></response>";
    Sim.SetAnswerRaw(QStringLiteral("api/test/name"), japanese);

    QString answer;
    ASSERT_TRUE(Client->ApiGet(QStringLiteral("html/latin1.txt"), answer, false));
    EXPECT_EQ(answer, u"café"_qs);
    EXPECT_EQ(
        Client->ApiGetEntry(QStringLiteral("api/test/name"), QStringLiteral("Name"), false, false),
        u"日本"_qs);

    Sim.AddFault(StatusPath, {TSimFault::NonUtf8, 0, 0}, 1);
    ASSERT_TRUE(Client->ApiGet(StatusPath, answer, false));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Good")), u"ok");
    EXPECT_TRUE(THWD15::ReadXmlEntry(answer, QStringLiteral("Bad")).contains(QChar(0xFFFD)));
}

TEST_F(Hwd15Transport, ApiGetValuesListsLeafElementsByName) {
    Sim.SetAnswer(QStringLiteral("api/test/values"),
                  Xml(QStringLiteral("<response><Signal>5</Signal><Outer><Inner>a=b</Inner></Outer>"
                                     "<Empty></Empty><SIGNAL>7</SIGNAL><x1>v</y2></response>")));
    QStringList values{QStringLiteral("stale=1")};
    ASSERT_TRUE(Client->ApiGetValues(QStringLiteral("api/test/values"), values, false));
    EXPECT_EQ(values, QStringList({u"Signal=7"_qs, u"Inner=a=b"_qs, u"x1=v"_qs}));

    Sim.SetAnswer(QStringLiteral("api/test/values"), Xml(QStringLiteral("<response></response>")));
    EXPECT_FALSE(Client->ApiGetValues(QStringLiteral("api/test/values"), values, false));
    EXPECT_TRUE(values.isEmpty());

    Sim.Stop();
    values = QStringList{QStringLiteral("kept=1")};
    EXPECT_FALSE(Client->ApiGetValues(QStringLiteral("api/test/values"), values, false));
    EXPECT_EQ(values, QStringList({u"kept=1"_qs}));
}

TEST_F(Hwd15Transport, AbortFailsTheHangingRequestAndItsRetryAtOnce) {
    ASSERT_TRUE(Client->ApiGetToken());
    Sim.ClearLog();
    Sim.AddFault(StatusPath, {TSimFault::Hang, 0, 0}, -1);
    std::thread aborter([this] {
        if (Sim.WaitForRequests(1)) {
            Client->Abort();
        }
    });
    QString answer;
    EXPECT_FALSE(Client->ApiGet(StatusPath, answer, false));
    aborter.join();
    EXPECT_EQ(Paths(), QStringList({StatusPath}));

    EXPECT_FALSE(Client->ApiGet(StatusPath, answer, false));  // still aborted
    Client->ClearAbort();
    Sim.ClearFaults();
    EXPECT_TRUE(Client->ApiGet(StatusPath, answer, false));
}

TEST_F(Hwd15Transport, TheHostComesFromTheEnvironmentThenTheSettingsThenTheDefault) {
    const struct {
        const char* Environment;  // nullptr: unset
        const char* Configured;
        const char* Expected;
    } cases[] = {
        {nullptr, "", "hwd15.home"},
        {nullptr, "router.lan", "router.lan"},
        {nullptr, " router.lan:8080 ", "router.lan:8080"},
        {"127.0.0.1:81", "router.lan", "127.0.0.1:81"},
        {"", "router.lan", "router.lan"},
        {"evil.example/x?", "router.lan", "router.lan"},
        {nullptr, "user@router.lan", "hwd15.home"},
        {nullptr, "router.lan:70000", "hwd15.home"},
        {"[::1]:8080", "", "[::1]:8080"},
    };
    for (const auto& c : cases) {
        if (c.Environment != nullptr) {
            qputenv(THWD15::HostVariable, c.Environment);
        } else {
            qunsetenv(THWD15::HostVariable);
        }
        // Only the name is looked at: nothing is sent here.
        const QString host = THWD15::ResolveHostName(QString::fromUtf8(c.Configured));
        EXPECT_EQ(host, QString::fromUtf8(c.Expected)) << c.Configured;
        EXPECT_EQ(THWD15(host).HostName(), host);
    }
    qunsetenv(THWD15::HostVariable);
}

TEST_F(Hwd15Transport, TheHostIsUsedForUrlsAndTheReferer) {
    THWD15 client(Sim.HostPort());
    EXPECT_EQ(client.ApiGetEntry(StatusPath, QStringLiteral("Level"), false, false), u"3");
    EXPECT_EQ(Last().Header("Referer"), "http://" + Sim.HostPort().toUtf8() + "/html/login.htm");
}

}  // namespace

TEST_F(Hwd15Transport, TheLastFailureNamesANoConnectionAndTheRoutersErrorCode) {
    THWD15 closed(QStringLiteral("127.0.0.1:1"));
    QString answer;
    EXPECT_FALSE(closed.ApiGet(StatusPath, answer, false));
    EXPECT_EQ(closed.LastFailure().Kind, TRouterFailureKind::NoConnection);
    EXPECT_EQ(closed.LastFailure().Text, u"ルータに接続できません");

    Sim.SetAnswer(StatusPath, Xml(u"<error><code>100002</code><message></message></error>"_qs));
    ASSERT_TRUE(Client->ApiGetToken());
    EXPECT_TRUE(Client->ApiGet(StatusPath, answer, false));
    EXPECT_EQ(Client->LastFailure().Kind, TRouterFailureKind::RouterError);
    EXPECT_EQ(Client->LastFailure().Text, u"ルータのエラー 100002");
}
