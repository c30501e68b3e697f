/*
 * Checks the HTTP side of the THWD15 client against a simulated router: session, token and
 * headers, retries, decoding, the choice of host and the reasons kept for failures. A test sets
 * answers or faults in FSim, makes calls and compares the results and the log of received
 * requests, whose exact order and number show what the client did by itself. ApiGetToken() often
 * comes first, so that the login page is already fetched, and ClearLog() then drops that request
 * from the counts. SetUp provides one path to read and one to post to.
 */
#include <thread>

#include "support/EnglishWords.h"
#include "support/RouterTestSupport.h"

namespace {

const QString TestPath = QStringLiteral("api/test/status");

class HWD15TransportTest : public TRouterFixture {
protected:
    void SetUp() override {
        TRouterFixture::SetUp();
        FSim.SetAnswer(TestPath, Xml(QStringLiteral("<response><Level>3</Level></response>")));
        FSim.SetAnswer(QStringLiteral("api/test/post"),
                       Xml(QStringLiteral("<response>OK</response>")));
    }
};

TEST_F(HWD15TransportTest, ColdEntryReadFetchesTheLoginPageThenThePathWithItsCookie) {
    EXPECT_EQ(FClient->ApiGetEntry(TestPath, QStringLiteral("Level"), true, false), u"3");

    const QList<TSimRequest> log = FSim.Requests();
    ASSERT_EQ(Paths(), QStringList({LoginPage, TestPath}));
    EXPECT_EQ(log[0].Method, "GET");
    EXPECT_EQ(log[1].Method, "GET");
    // The session cookie comes with the login page, so the request for that page can't carry one
    // yet.
    EXPECT_FALSE(log[0].HasHeader("Cookie"));
    EXPECT_FALSE(log[1].Cookie("SessionID").isEmpty());
}

TEST_F(HWD15TransportTest, EveryRequestCarriesTheFixedHeaderSetAndTheTokenAfterAPost) {
    FClient->ApiGetEntry(TestPath, QString(), false, false);
    QString answer;
    ASSERT_TRUE(FClient->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>1</A>"),
                                 answer, false));
    // Read here, once the login page has been served; the POST and the GET after it must both
    // carry this token.
    const QString token = FSim.LastToken();
    ASSERT_TRUE(FClient->ApiGet(TestPath, answer, false));

    const QList<TSimRequest> log = FSim.Requests();
    ASSERT_EQ(log.size(), 4);
    const QByteArray referer = "http://" + FSim.HostPort().toUtf8() + "/html/login.htm";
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

TEST_F(HWD15TransportTest, ASeriesOfRequestsSharesOneConnection) {
    QString answer;
    FClient->ApiGetEntry(TestPath, QString(), false, false);
    FClient->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>1</A>"), answer, false);
    FClient->ApiGet(TestPath, answer, false);
    FClient->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>2</A>"), answer, false);

    const QList<TSimRequest> log = FSim.Requests();
    // The login page plus the four calls. A new connection for a POST or after one would show as
    // another id.
    ASSERT_EQ(log.size(), 5);
    for (const TSimRequest& request : log) {
        EXPECT_EQ(request.ConnectionId, log[0].ConnectionId) << request.Path.toStdString();
    }
}

TEST_F(HWD15TransportTest, AStaleSessionIsRenewedOnceForAGet) {
    FClient->ApiGetEntry(TestPath, QString(), false, false);
    FSim.ClearLog();
    FSim.ExpireSessions();
    EXPECT_EQ(FClient->ApiGetEntry(TestPath, QStringLiteral("Level"), false, false), u"3");
    // The first try gets the stale-session error, the login page brings a new session and the
    // repeat succeeds; the caller sees just the value.
    EXPECT_EQ(Paths(), QStringList({TestPath, LoginPage, TestPath}));

    // A router that keeps calling the session stale gets no third try.
    FSim.ClearLog();
    FSim.SetAnswer(TestPath,
                   Xml(QStringLiteral("<error><code>125003</code><message></message></error>")));
    // The second stale answer is handed to the caller as it came, so its error code can be read
    // like any entry.
    EXPECT_EQ(FClient->ApiGetEntry(TestPath, QStringLiteral("code"), false, false), u"125003");
    EXPECT_EQ(Paths(), QStringList({TestPath, LoginPage, TestPath}));
}

TEST_F(HWD15TransportTest, AStaleSessionIsRenewedOnceForAPost) {
    const QString path = QStringLiteral("api/test/post");
    QString answer;
    ASSERT_TRUE(FClient->ApiGetToken());
    FSim.ExpireSessions();
    FSim.ClearLog();
    ASSERT_TRUE(FClient->ApiPost(path, QStringLiteral("<A>1</A>"), answer, false));
    EXPECT_EQ(Paths(), QStringList({path, LoginPage, path}));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("response")), u"OK");
    // The repeat posts the completed text unchanged.
    const QList<TSimRequest> log = FSim.Requests();
    EXPECT_EQ(log[0].Body, log[2].Body);

    // One-shot tokens: the next POST is refused until a fresh login page gives a new token.
    FSim.SetOneShotTokens(true);
    FSim.ClearLog();
    ASSERT_TRUE(FClient->ApiPost(path, QStringLiteral("<A>2</A>"), answer, false));
    ASSERT_TRUE(FClient->ApiPost(path, QStringLiteral("<A>3</A>"), answer, false));
    // The first POST spends the token from the last login page. The second is refused with it,
    // fetches the page for a new token and is posted again, which makes three requests.
    EXPECT_EQ(Paths(), QStringList({path, path, LoginPage, path}));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("response")), u"OK");
}

// Having no token doesn't stop the POST. The login page is tried before it and once more after the
// refusal; then the router's error answer is returned with true, because an answer did arrive.
TEST_F(HWD15TransportTest, APostWithoutAnyTokenGoesOutWithoutTheHeaderAndIsRepeatedOnce) {
    TSimReply page;
    page.Body = "<html><head></head></html>";
    FSim.SetAnswerRaw(LoginPage, page);
    QString answer;
    EXPECT_TRUE(FClient->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A>1</A>"),
                                 answer, false));

    EXPECT_EQ(Paths(), QStringList({LoginPage, QStringLiteral("api/test/post"), LoginPage,
                                    QStringLiteral("api/test/post")}));
    for (const TSimRequest& request : FSim.Requests()) {
        EXPECT_FALSE(request.HasHeader("__RequestVerificationToken"));
    }
    EXPECT_TRUE(THWD15::IsCookieError(answer));
}

// Outer blanks are cut, inner line breaks stay. Text without a request element is wrapped in one,
// and the declaration goes in front unless the text brings its own; in the third case that one
// therefore ends up inside the wrapper.
TEST_F(HWD15TransportTest, PostBodiesAreCompletedTrimmedAndAscii) {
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
    // Without this the first case would log the login page as well and fail the count of one
    // request.
    ASSERT_TRUE(FClient->ApiGetToken());
    for (const auto& c : cases) {
        FSim.ClearLog();
        QString answer;
        ASSERT_TRUE(FClient->ApiPost(QStringLiteral("api/test/post"), c.Text, answer, false));
        ASSERT_EQ(FSim.Requests().size(), 1);
        EXPECT_EQ(Last().Body, c.Wire) << c.Text.toStdString();
        EXPECT_EQ(Last().Header("Content-Length"), QByteArray::number(c.Wire.size()));
    }
}

// The tag needs lower-case names, double quotes, a closing quote and a non-empty value. A page
// that fails this leaves the earlier token in use, and ApiGetToken() returns false.
TEST_F(HWD15TransportTest, TheTokenIsTheFirstOfTheLoginPageAndKeptWhenAPageHasNone) {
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
        FSim.ClearAnswer(LoginPage);
        ASSERT_TRUE(client->ApiGetToken());
        const QByteArray first = FSim.LastToken().toUtf8();
        TSimReply page;
        page.Body = c.Page;
        FSim.SetAnswerRaw(LoginPage, page);
        EXPECT_EQ(client->ApiGetToken(), c.Read) << c.Page;
        QString answer;
        FSim.ClearLog();
        client->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A/>"), answer, false);
        // Only the first request counts, as a refused token can lead to a renewal and a repeat.
        // value(0) gives an empty request instead of reading past the end when nothing was sent.
        EXPECT_EQ(FSim.Requests().value(0).Header("__RequestVerificationToken"),
                  qstrcmp(c.Token, "*") == 0 ? first : QByteArray(c.Token))
            << c.Page;
    }
}

TEST_F(HWD15TransportTest, AFailedGetIsRepeatedOnceAndAFailedPostIsNot) {
    const TSimFault fault{TSimFault::ErrorStatus, 0, 500};
    QString answer;
    ASSERT_TRUE(FClient->ApiGetToken());

    FSim.ClearLog();
    FSim.AddFault(TestPath, fault, 1);
    EXPECT_TRUE(FClient->ApiGet(TestPath, answer, false));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Level")), u"3");
    EXPECT_EQ(Paths(), QStringList({TestPath, TestPath}));

    FSim.ClearLog();
    // Two faults use up both tries. None is left for the POST below, and the out-value keeps its
    // text.
    FSim.AddFault(TestPath, fault, 2);
    answer = QStringLiteral("untouched");
    EXPECT_FALSE(FClient->ApiGet(TestPath, answer, false));
    EXPECT_EQ(answer, u"untouched");
    EXPECT_EQ(Paths(), QStringList({TestPath, TestPath}));

    FSim.ClearLog();
    // A repeat would have met no fault and succeeded, so the false result already shows that there
    // was none. A POST may have taken effect before it failed, so sending it again could do the
    // work twice.
    FSim.AddFault(QStringLiteral("api/test/post"), fault, 1);
    EXPECT_FALSE(
        FClient->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A/>"), answer, false));
    EXPECT_EQ(answer, u"untouched");
    EXPECT_EQ(Paths(), QStringList({QStringLiteral("api/test/post")}));
}

TEST_F(HWD15TransportTest, BrokenAnswersAreFailuresAndTheClientRecovers) {
    struct TCase {
        const char* What;
        TSimFault Fault;
        bool NewConnection;  // the next request must not reuse the broken connection
        bool ExactlyTwo;     // a reset of a reused connection is re-sent by the transport itself
        TRouterFailureKind Kept;
        const char16_t* Text;
    };
    // After a status error the answer is complete and the connection may go on, which is not
    // checked here. An answer that is cut short or given up leaves the connection at an unknown
    // point, so a later answer could be mixed with its rest. The redirect is reported as its
    // status 302.
    const TCase cases[] = {
        {.What = "server error",
         .Fault = {TSimFault::ErrorStatus, 0, 500},
         .NewConnection = false,
         .ExactlyTwo = true,
         .Kept = TRouterFailureKind::HttpStatus,
         .Text = u"HTTP ステータス 500"},
        {.What = "not found",
         .Fault = {TSimFault::ErrorStatus, 0, 404},
         .NewConnection = false,
         .ExactlyTwo = true,
         .Kept = TRouterFailureKind::HttpStatus,
         .Text = u"HTTP ステータス 404"},
        {.What = "redirect",
         .Fault = {TSimFault::Redirect, 0, 0},
         .NewConnection = false,
         .ExactlyTwo = true,
         .Kept = TRouterFailureKind::HttpStatus,
         .Text = u"HTTP ステータス 302"},
        {.What = "truncated",
         .Fault = {TSimFault::Truncated, 0, 0},
         .NewConnection = true,
         .ExactlyTwo = true,
         .Kept = TRouterFailureKind::Malformed,
         .Text = u"応答が途切れたか壊れています"},
        {.What = "oversized",
         .Fault = {TSimFault::Oversized, 0, 0},
         .NewConnection = true,
         .ExactlyTwo = true,
         .Kept = TRouterFailureKind::TooLarge,
         .Text = u"応答が大きすぎます"},
        {.What = "oversized, chunked",
         .Fault = {TSimFault::OversizedChunked, 0, 0},
         .NewConnection = true,
         .ExactlyTwo = true,
         .Kept = TRouterFailureKind::TooLarge,
         .Text = u"応答が大きすぎます"},
        {.What = "reset",
         .Fault = {TSimFault::Reset, 0, 0},
         .NewConnection = true,
         .ExactlyTwo = false,
         .Kept = TRouterFailureKind::Malformed,
         .Text = u"応答が途切れたか壊れています"},
    };
    ASSERT_TRUE(FClient->ApiGetToken());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        FSim.ClearLog();
        FSim.AddFault(TestPath, c.Fault, -1);
        QString answer;
        EXPECT_FALSE(FClient->ApiGet(TestPath, answer, false));
        EXPECT_TRUE(answer.isEmpty());
        EXPECT_EQ(FClient->LastFailure().Kind, c.Kept);
        EXPECT_EQ(FClient->LastFailure().Text, QString::fromUtf16(c.Text));
        const QList<TSimRequest> failed = FSim.Requests();
        ASSERT_GE(failed.size(), 2);
        if (c.ExactlyTwo) {
            EXPECT_EQ(failed.size(), 2);
        }
        for (const TSimRequest& request : failed) {
            EXPECT_EQ(request.Path, TestPath);  // a redirect is not followed
        }

        FSim.ClearFaults();
        // The same client works again once the fault is gone, and a success resets the kept
        // failure.
        EXPECT_TRUE(FClient->ApiGet(TestPath, answer, false));
        EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Level")), u"3");
        EXPECT_EQ(FClient->LastFailure().Kind, TRouterFailureKind::None);
        if (c.NewConnection) {
            for (const TSimRequest& request : failed) {
                EXPECT_NE(Last().ConnectionId, request.ConnectionId);
            }
        }
    }
}

TEST_F(HWD15TransportTest, AnEmptyAnswerIsAnAnswerButNoCacheEntry) {
    ASSERT_TRUE(FClient->ApiGetToken());
    // The fault holds for one request. Had the empty answer been cached, the second read would
    // return it again instead of Level 3.
    FSim.AddFault(TestPath, {TSimFault::EmptyBody, 0, 0}, 1);
    QString answer = QStringLiteral("x");
    EXPECT_TRUE(FClient->ApiGet(TestPath, answer, true));
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_TRUE(FClient->ApiGet(TestPath, answer, true));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Level")), u"3");
}

TEST_F(HWD15TransportTest, AProxyFromTheEnvironmentIsNeverUsed) {
    // A proxy on a closed port: any request sent through it would fail.
    const char* names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char* name : names) {
        qputenv(name, "http://127.0.0.1:1");
    }
    auto client = NewClient();
    const QString answer = client->ApiGetEntry("html/login.htm", {}, false, false);
    // The environment belongs to the whole process, so the names are cleared before other tests
    // run.
    for (const char* name : names) {
        qunsetenv(name);
    }
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_EQ(Paths().value(0), "html/login.htm");
}

TEST_F(HWD15TransportTest, NoRouterMeansFalseAfterTwoTries) {
    FSim.Stop();
    QString answer;
    EXPECT_FALSE(FClient->ApiGet(TestPath, answer, false));
    EXPECT_TRUE(FClient->ApiGetEntry(TestPath, QStringLiteral("Level"), true, false).isEmpty());
    EXPECT_FALSE(
        FClient->ApiPost(QStringLiteral("api/test/post"), QStringLiteral("<A/>"), answer, false));
}

TEST_F(HWD15TransportTest, AnswersAreDecodedByTheirCharsetAndXmlByItsOwnEncoding) {
    TSimReply latin1;
    latin1.ContentType = "text/plain";
    // The byte E9 is é in Latin-1 and not valid UTF-8 here. The type names no charset, so the
    // result shows which one is assumed.
    latin1.Body = "caf\xE9";
    FSim.SetAnswerRaw(QStringLiteral("html/latin1.txt"), latin1);
    TSimReply japanese;
    japanese.ContentType = "text/html";  // as routers label their XML
    // The label has no charset either, but the XML declaration says UTF-8: E6 97 A5 and E6 9C AC
    // are the two characters of 日本. Read as Latin-1 they would be six.
    japanese.Body =
        "<?xml version=\"1.0\" "
        "encoding=\"UTF-8\"?><response><Name>\xE6\x97\xA5\xE6\x9C\xAC</Name></response>";
    FSim.SetAnswerRaw(QStringLiteral("api/test/name"), japanese);

    QString answer;
    ASSERT_TRUE(FClient->ApiGet(QStringLiteral("html/latin1.txt"), answer, false));
    EXPECT_EQ(answer, u"café"_qs);
    EXPECT_EQ(
        FClient->ApiGetEntry(QStringLiteral("api/test/name"), QStringLiteral("Name"), false, false),
        u"日本"_qs);

    FSim.AddFault(TestPath, {TSimFault::NonUtf8, 0, 0}, 1);
    ASSERT_TRUE(FClient->ApiGet(TestPath, answer, false));
    EXPECT_EQ(THWD15::ReadXmlEntry(answer, QStringLiteral("Good")), u"ok");
    EXPECT_TRUE(THWD15::ReadXmlEntry(answer, QStringLiteral("Bad")).contains(QChar(0xFFFD)));
}

TEST_F(HWD15TransportTest, ApiGetValuesListsLeafElementsByName) {
    FSim.SetAnswer(
        QStringLiteral("api/test/values"),
        Xml(QStringLiteral("<response><Signal>5</Signal><Outer><Inner>a=b</Inner></Outer>"
                           "<Empty></Empty><SIGNAL>7</SIGNAL><x1>v</y2></response>")));
    QStringList values{QStringLiteral("stale=1")};
    ASSERT_TRUE(FClient->ApiGetValues(QStringLiteral("api/test/values"), values, false));
    // Names are compared without case: the second Signal replaces the value 5 with 7 but keeps the
    // first spelling and place. Outer holds another element and Empty holds nothing, so neither is
    // listed. A closing tag with a different name is accepted. As values may contain =, a reader
    // has to split at the first one.
    EXPECT_EQ(values, QStringList({u"Signal=7"_qs, u"Inner=a=b"_qs, u"x1=v"_qs}));

    // An answer without values still empties the list, whereas below a request that fails leaves
    // it as it was. Both return false, so the return value alone doesn't tell them apart.
    FSim.SetAnswer(QStringLiteral("api/test/values"), Xml(QStringLiteral("<response></response>")));
    EXPECT_FALSE(FClient->ApiGetValues(QStringLiteral("api/test/values"), values, false));
    EXPECT_TRUE(values.isEmpty());

    FSim.Stop();
    values = QStringList{QStringLiteral("kept=1")};
    EXPECT_FALSE(FClient->ApiGetValues(QStringLiteral("api/test/values"), values, false));
    EXPECT_EQ(values, QStringList({u"kept=1"_qs}));
}

TEST_F(HWD15TransportTest, AbortFailsTheHangingRequestAndItsRetryAtOnce) {
    ASSERT_TRUE(FClient->ApiGetToken());
    FSim.ClearLog();
    FSim.AddFault(TestPath, {TSimFault::Hang, 0, 0}, -1);
    // Aborts from a second thread, as ApiGet blocks this one. Waiting for the request to arrive
    // makes the abort hit a read under way, not one that has yet to start.
    std::thread aborter([this] {
        if (FSim.WaitForRequests(1)) {
            FClient->Abort();
        }
    });
    QString answer;
    EXPECT_FALSE(FClient->ApiGet(TestPath, answer, false));
    aborter.join();
    EXPECT_EQ(Paths(), QStringList({TestPath}));

    EXPECT_FALSE(FClient->ApiGet(TestPath, answer, false));  // still aborted
    // The abort lasts until it is cleared; the hang has to go too, or the next read would block.
    FClient->ClearAbort();
    FSim.ClearFaults();
    EXPECT_TRUE(FClient->ApiGet(TestPath, answer, false));
}

// A source that is empty or not a plain host with an optional port is passed over for the next
// one: a path, a user name or port 70000, above the limit of 65535, rules it out. Outer blanks are
// cut, and a bracketed IPv6 address is accepted.
TEST_F(HWD15TransportTest, TheHostComesFromTheEnvironmentThenTheSettingsThenTheDefault) {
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

TEST_F(HWD15TransportTest, TheHostIsUsedForUrlsAndTheReferer) {
    THWD15 client(FSim.HostPort());
    EXPECT_EQ(client.ApiGetEntry(TestPath, QStringLiteral("Level"), false, false), u"3");
    EXPECT_EQ(Last().Header("Referer"), "http://" + FSim.HostPort().toUtf8() + "/html/login.htm");
}

}  // namespace

// Outside the unnamed namespace, yet the fixture is still visible, as its names can be used in the
// rest of the file.
TEST_F(HWD15TransportTest, TheLastFailureNamesANoConnectionAndTheRoutersErrorCode) {
    // Nothing is expected to listen on port 1, so the connection is refused at once.
    THWD15 closed(QStringLiteral("127.0.0.1:1"));
    QString answer;
    EXPECT_FALSE(closed.ApiGet(TestPath, answer, false));
    EXPECT_EQ(closed.LastFailure().Kind, TRouterFailureKind::NoConnection);
    EXPECT_EQ(closed.LastFailure().Text, u"127.0.0.1:1 に接続できません (接続を拒否されました)");

    FSim.SetAnswer(TestPath, Xml(u"<error><code>100002</code><message></message></error>"_qs));
    ASSERT_TRUE(FClient->ApiGetToken());
    // True means that an answer arrived, not that the router did what was asked: an error document
    // still sets the kept failure.
    EXPECT_TRUE(FClient->ApiGet(TestPath, answer, false));
    EXPECT_EQ(FClient->LastFailure().Kind, TRouterFailureKind::RouterError);
    EXPECT_EQ(FClient->LastFailure().Text, u"ルータのエラー 100002");
}

// The English reasons name the host where English puts it, the cause after it.
TEST_F(HWD15TransportTest, TheFailureReasonsInEnglishNameTheHostInTheirOwnOrder) {
    // With this object the reasons come in English; the test above gets the same refusal in
    // Japanese without it.
    const TEnglishWords english;
    THWD15 closed(QStringLiteral("127.0.0.1:1"));
    QString answer;
    EXPECT_FALSE(closed.ApiGet(TestPath, answer, false));
    EXPECT_EQ(closed.LastFailure().Text, u"Cannot connect to 127.0.0.1:1 (connection refused)");

    FSim.AddFault(TestPath, {TSimFault::Hang}, -1);
    THWD15 hung(FSim.HostPort());
    hung.SetDeadline(QDeadlineTimer(300));
    EXPECT_FALSE(hung.ApiGet(TestPath, answer, false));
    EXPECT_EQ(hung.LastFailure().Text,
              u"No answer from "_qs + FSim.HostPort() + u" (timed out)"_qs);
}

// A hung router within the whole read's deadline: the request under way ends as a time-out with
// the router's name, and the retry does not go out.
TEST_F(HWD15TransportTest, TheDeadlineEndsTheReadAndItsRetries) {
    FSim.AddFault(TestPath, {TSimFault::Hang}, -1);
    THWD15 client(FSim.HostPort());
    // A deadline is one point in time, 300 ms from now, and not a limit per request. The first
    // read uses it up, so the repeat and the second ApiGet fail without sending.
    client.SetDeadline(QDeadlineTimer(300));
    QString answer;
    EXPECT_FALSE(client.ApiGet(TestPath, answer, false));
    EXPECT_EQ(client.LastFailure().Kind, TRouterFailureKind::Timeout);
    EXPECT_EQ(client.LastFailure().Text,
              FSim.HostPort() + u" の応答がありません (タイムアウト)"_qs);
    EXPECT_FALSE(client.ApiGet(TestPath, answer, false));
    EXPECT_EQ(FSim.RequestPaths().count(TestPath), 1);
}
