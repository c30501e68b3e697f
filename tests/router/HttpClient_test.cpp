#include "router/HttpClient.h"

#include <QElapsedTimer>

#include <thread>

#include "support/RouterTestSupport.h"

namespace {

// The size of the simulator's oversized answers, with a length and chunked alike.
constexpr qint64 OversizedBytes = 5 * 1024 * 1024;

class HttpClientTest : public TRouterFixture {
protected:
    void SetUp() override {
        TRouterFixture::SetUp();
        FSim.SetAnswer(FPath, Xml(QStringLiteral("<response><N>1</N></response>")));
    }

    QString Url() const { return QStringLiteral("http://") + FSim.HostPort() + u'/' + FPath; }

    const QString FPath = QStringLiteral("api/test/p1");
};

// A byte every 400 ms never stalls a 1 s read time-out; the whole request may take the connect
// and the read time-out together (2 s), and no longer.
TEST_F(HttpClientTest, ATricklingAnswerHasBothTimeOutsTogether) {
    const struct {
        QByteArray Body;
        THttpError Error;
    } cases[] = {
        {"1234", THttpError::None},         // the last byte after 1.2 s
        {"12345678", THttpError::Timeout},  // the last byte after 2.8 s
    };
    const QString page = QStringLiteral("html/trickle.txt");  // no session needed
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body.toStdString());
        TSimReply reply;
        reply.Body = c.Body;
        FSim.SetAnswerRaw(page, reply);
        FSim.AddFault(page, {TSimFault::TrickleBody, 400, 0});
        THttpClient client;
        client.SetConnectTimeoutMs(1000);
        client.SetReadTimeoutSec(1);
        QElapsedTimer took;
        took.start();
        const THttpResult result = client.Get(u"http://"_qs + FSim.HostPort() + u'/' + page);
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_GT(took.elapsed(), 1000);  // longer than the read time-out alone
        if (result.Ok()) {
            EXPECT_EQ(result.Body, c.Body);
        }
    }
}

TEST_F(HttpClientTest, AnAnswerOfExactlyTheCapIsTakenWithALengthOrInChunks) {
    struct TCase {
        const char* What;
        TSimFault::TKind Fault;
        qint64 Cap;
        THttpError Error;
    };
    const TCase cases[] = {
        {.What = "with a length, at the cap",
         .Fault = TSimFault::Oversized,
         .Cap = OversizedBytes,
         .Error = THttpError::None},
        {.What = "chunked, at the cap",
         .Fault = TSimFault::OversizedChunked,
         .Cap = OversizedBytes,
         .Error = THttpError::None},
        {.What = "with a length, a byte over",
         .Fault = TSimFault::Oversized,
         .Cap = OversizedBytes - 1,
         .Error = THttpError::TooLarge},
        {.What = "chunked, a byte over",
         .Fault = TSimFault::OversizedChunked,
         .Cap = OversizedBytes - 1,
         .Error = THttpError::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        FSim.AddFault(FPath, {c.Fault, 0, 0});
        THttpClient client;
        client.SetMaxAnswerBytes(c.Cap);
        const THttpResult result = client.Get(Url());
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_EQ(result.Body.size(), result.Ok() ? OversizedBytes : 0);
    }
}

// A connection that breaks before any answer: a GET goes again by itself, a POST never does,
// since the router may have acted on it.
TEST_F(HttpClientTest, OnlyAGetIsSentAgainWhenItsConnectionBreaksUnanswered) {
    const struct {
        const char* Method;
        THttpError Error;
        qsizetype Sent;
    } cases[] = {
        {"GET", THttpError::None, 2},
        {"POST", THttpError::Other, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method);
        THttpClient client;
        client.SetHeader("Content-Type", "text/xml");
        ASSERT_TRUE(client.Get(Url()).Ok());  // the connection is now kept
        FSim.ClearLog();
        FSim.AddFault(FPath, {TSimFault::Reset, 0, 0});
        const THttpResult result =
            qstrcmp(c.Method, "GET") == 0 ? client.Get(Url()) : client.Post(Url(), "<request/>");
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_EQ(FSim.Requests().size(), c.Sent);
    }
}

TEST_F(HttpClientTest, CookiesAndHeadersStayWhenAnotherThreadTakesOver) {
    THttpClient client;
    client.SetHeader("X-Test", "kept");
    TSimReply login;
    login.Body = "<html/>";
    login.Headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("SessionID=abc; path=/")));
    FSim.SetAnswerRaw(QStringLiteral("html/login.htm"), login);
    ASSERT_TRUE(client.Get(u"http://"_qs + FSim.HostPort() + u"/html/login.htm"_qs).Ok());

    THttpResult result;
    std::thread([&] { result = client.Get(Url()); }).join();
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(Last().Cookie("SessionID"), "abc");
    EXPECT_EQ(Last().Header("X-Test"), "kept");
    // And back: the first thread's network access was given up, not reused across threads.
    EXPECT_TRUE(client.Get(Url()).Ok());
    EXPECT_EQ(FSim.Requests().size(), 3);
}

}  // namespace
