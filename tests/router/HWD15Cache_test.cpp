/*
 * Tests when the client answers a GET from its cache and when it asks the router. The simulated
 * router's answer is changed between reads, so the value read tells an old entry from a new
 * answer, and the request log tells whether the router was asked. Time passes only by adding
 * milliseconds to FNow, which puts the checks exactly on either side of an entry's expiry.
 */
#include "support/RouterTestSupport.h"

namespace {

const QString Path = QStringLiteral("api/test/status");

class HWD15CacheTest : public TRouterFixture {
protected:
    void SetUp() override {
        TRouterFixture::SetUp();
        Answer(QStringLiteral("1"));
        ASSERT_TRUE(FClient->ApiGetToken());
    }

    void Answer(const QString& AValue, const QString& APath = Path) {
        FSim.SetAnswer(APath, Xml(QStringLiteral("<response><V>%1</V></response>").arg(AValue)));
    }

    // The value read through the cache, and whether the router was asked for it.
    std::pair<QString, bool> Read(const QString& APath = Path) {
        // Emptied first, so that the log holds this read's requests alone.
        FSim.ClearLog();
        QString answer;
        const bool ok = FClient->ApiGet(APath, answer, true);
        // A get that fails reads as "failed", while an answer without a V, such as an error
        // answer, reads as an empty string.
        return {ok ? THWD15::ReadXmlEntry(answer, QStringLiteral("V")) : QStringLiteral("failed"),
                !FSim.Requests().isEmpty()};
    }
};

TEST_F(HWD15CacheTest, AnEntryLivesForCacheTimeSecondsOnTheClientsClock) {
    // An entry is served up to and including its full age: with 4 s, at 4000 ms but not at 4001.
    // Zero seconds serves it only within the same millisecond, and a negative time not even then.
    const struct {
        qint32 CacheTimeSec;
        qint64 LaterMs;
        bool Served;
    } cases[] = {
        {4, 0, true}, {4, 4000, true}, {4, 4001, false}, {10, 9999, true},
        {0, 0, true}, {0, 1, false},   {-1, 0, false},
    };
    for (const auto& c : cases) {
        auto client = NewClient();
        client->SetCacheTimeSec(c.CacheTimeSec);
        ASSERT_TRUE(client->ApiGetToken());
        QString answer;
        // Passing false goes past the cache to the router but still stores the answer, whose age
        // counts from here.
        ASSERT_TRUE(client->ApiGet(Path, answer, false));
        FNow += c.LaterMs;
        FSim.ClearLog();
        ASSERT_TRUE(client->ApiGet(Path, answer, true));
        EXPECT_EQ(FSim.Requests().isEmpty(), c.Served)
            << c.CacheTimeSec << " s, " << c.LaterMs << " ms later";
    }
}

TEST_F(HWD15CacheTest, AReadThatFindsAnExpiredEntryAsksAndStoresAgain) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    Answer(QStringLiteral("2"));
    FNow += 4001;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, true));
    // This is 8001 ms after the first read, so only an entry stored anew by the second can serve
    // it.
    FNow += 4000;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, false));
}

TEST_F(HWD15CacheTest, EveryGoodGetRefreshesTheEntryEvenWithoutCacheReading) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    FNow += 10000;  // expired, but still in the list
    Answer(QStringLiteral("2"));
    QString answer;
    ASSERT_TRUE(FClient->ApiGet(Path, answer, false));
    // The entry is now 4000 ms old if the get above stored it; if not, this read would have to ask
    // the router.
    FNow += 4000;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, false));
}

TEST_F(HWD15CacheTest, ErrorAnswersAreNotStoredAndTheOlderEntryStaysUntilItExpires) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    FSim.SetAnswer(Path,
                   Xml(QStringLiteral("<error><code>100002</code><message></message></error>")));
    QString answer;
    // An error document still counts as a successful get, so success alone cannot decide what is
    // stored.
    ASSERT_TRUE(FClient->ApiGet(Path, answer, false));
    EXPECT_TRUE(answer.contains(u"<error>"));
    FNow += 4000;
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, false));
    FNow += 1;
    EXPECT_EQ(Read(), std::make_pair(u""_qs, true));  // the error answer, fetched again
}

TEST_F(HWD15CacheTest, AFailedGetNeitherRefreshesNorRemovesTheEntry) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    FNow += 3000;
    FSim.AddFault(Path, {TSimFault::ErrorStatus, 0, 503}, 2);
    QString answer;
    ASSERT_FALSE(FClient->ApiGet(Path, answer, false));
    Answer(QStringLiteral("2"));
    // The first entry is now exactly 4000 ms old. Had the failed get removed it, this read would
    // give "2"; had it renewed it, the read one millisecond later would still give "1".
    FNow += 1000;
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, false));
    FNow += 1;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, true));
}

TEST_F(HWD15CacheTest, UrlsThatDifferInLetterCaseAreTwoEntries) {
    const QString upper = QStringLiteral("api/test/STATUS");
    Answer(QStringLiteral("upper"), upper);
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    EXPECT_EQ(Read(upper), std::make_pair(u"upper"_qs, true));
    // Both entries are in place by now, so a key that ignored case would return "upper" here.
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, false));
    EXPECT_EQ(Read(upper), std::make_pair(u"upper"_qs, false));
}

TEST_F(HWD15CacheTest, TheLoginPageIsNeverReadFromTheCache) {
    FSim.ClearLog();
    ASSERT_TRUE(FClient->ApiGetToken());
    ASSERT_TRUE(FClient->ApiGetToken());
    EXPECT_EQ(Paths(), QStringList({u"html/login.htm"_qs, u"html/login.htm"_qs}));
}

TEST_F(HWD15CacheTest, AnEntryReadWithAnEmptySessionFetchesTheLoginPageFirst) {
    EXPECT_EQ(FClient->ApiGetEntry(Path, QStringLiteral("V"), true, false), u"1");
    // The router drops the session cookie with some answer.
    TSimReply drop = SimOkReply();
    drop.Headers.append({QByteArray("Set-Cookie"), QByteArray("SessionID=; path=/; Max-Age=0")});
    FSim.SetAnswerRaw(QStringLiteral("api/test/drop"), drop);
    QString answer;
    ASSERT_TRUE(FClient->ApiGet(QStringLiteral("api/test/drop"), answer, false));

    FSim.ClearLog();
    EXPECT_EQ(FClient->ApiGetEntry(Path, QStringLiteral("V"), true, false), u"1");
    // Only the login page is fetched: the value still comes from the entry, which outlived the
    // session.
    EXPECT_EQ(Paths(), QStringList({u"html/login.htm"_qs}));
    FSim.ClearLog();
    EXPECT_EQ(FClient->ApiGetEntry(Path, QStringLiteral("V"), true, false), u"1");
    EXPECT_TRUE(Paths().isEmpty());
}

TEST_F(HWD15CacheTest, AStaleSessionRepeatBypassesTheCache) {
    auto client = NewClient();
    // No entry could expire within the test, so a stored error answer would show as a count of 1
    // below.
    client->SetCacheTimeSec(60);
    FSim.SetAnswer(Path,
                   Xml(QStringLiteral("<error><code>125002</code><message></message></error>")));
    // A cookie error is an error answer: it is never stored, so the repeat must ask the router.
    EXPECT_EQ(client->ApiGetEntry(Path, QStringLiteral("code"), true, false), u"125002");
    EXPECT_EQ(FSim.RequestPaths().count(Path), 2);
}

}  // namespace
