#include "support/RouterTestSupport.h"

namespace {

const QString Path = QStringLiteral("api/test/status");

class Hwd15Cache : public TRouterTest {
protected:
    void SetUp() override {
        TRouterTest::SetUp();
        Answer(QStringLiteral("1"));
        ASSERT_TRUE(Client->ApiGetToken());
    }

    void Answer(const QString& AValue, const QString& APath = Path) {
        Sim.SetAnswer(APath, Xml(QStringLiteral("<response><V>%1</V></response>").arg(AValue)));
    }

    // The value read through the cache, and whether the router was asked for it.
    std::pair<QString, bool> Read(const QString& APath = Path) {
        Sim.ClearLog();
        QString answer;
        const bool ok = Client->ApiGet(APath, answer, true);
        return {ok ? THWD15::ReadXmlEntry(answer, QStringLiteral("V")) : QStringLiteral("failed"),
                !Sim.Requests().isEmpty()};
    }
};

TEST_F(Hwd15Cache, AnEntryLivesForCacheTimeSecondsOnTheClientsClock) {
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
        ASSERT_TRUE(client->ApiGet(Path, answer, false));
        Now += c.LaterMs;
        Sim.ClearLog();
        ASSERT_TRUE(client->ApiGet(Path, answer, true));
        EXPECT_EQ(Sim.Requests().isEmpty(), c.Served)
            << c.CacheTimeSec << " s, " << c.LaterMs << " ms later";
    }
}

TEST_F(Hwd15Cache, AReadThatFindsAnExpiredEntryAsksAndStoresAgain) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    Answer(QStringLiteral("2"));
    Now += 4001;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, true));
    Now += 4000;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, false));
}

TEST_F(Hwd15Cache, EveryGoodGetRefreshesTheEntryEvenWithoutCacheReading) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    Now += 10000;  // expired, but still in the list
    Answer(QStringLiteral("2"));
    QString answer;
    ASSERT_TRUE(Client->ApiGet(Path, answer, false));
    Now += 4000;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, false));
}

TEST_F(Hwd15Cache, ErrorAnswersAreNotStoredAndTheOlderEntryStaysUntilItExpires) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    Sim.SetAnswer(Path,
                  Xml(QStringLiteral("<error><code>100002</code><message></message></error>")));
    QString answer;
    ASSERT_TRUE(Client->ApiGet(Path, answer, false));
    EXPECT_TRUE(answer.contains(u"<error>"));
    Now += 4000;
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, false));
    Now += 1;
    EXPECT_EQ(Read(), std::make_pair(u""_qs, true));  // the error answer, fetched again
}

TEST_F(Hwd15Cache, AFailedGetNeitherRefreshesNorRemovesTheEntry) {
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    Now += 3000;
    Sim.AddFault(Path, {TSimFault::ErrorStatus, 0, 503}, 2);
    QString answer;
    ASSERT_FALSE(Client->ApiGet(Path, answer, false));
    Answer(QStringLiteral("2"));
    Now += 1000;
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, false));
    Now += 1;
    EXPECT_EQ(Read(), std::make_pair(u"2"_qs, true));
}

TEST_F(Hwd15Cache, UrlsThatDifferInLetterCaseAreTwoEntries) {
    const QString upper = QStringLiteral("api/test/STATUS");
    Answer(QStringLiteral("upper"), upper);
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, true));
    EXPECT_EQ(Read(upper), std::make_pair(u"upper"_qs, true));
    EXPECT_EQ(Read(), std::make_pair(u"1"_qs, false));
    EXPECT_EQ(Read(upper), std::make_pair(u"upper"_qs, false));
}

TEST_F(Hwd15Cache, TheLoginPageIsNeverReadFromTheCache) {
    Sim.ClearLog();
    ASSERT_TRUE(Client->ApiGetToken());
    ASSERT_TRUE(Client->ApiGetToken());
    EXPECT_EQ(Paths(), QStringList({u"html/login.htm"_qs, u"html/login.htm"_qs}));
}

TEST_F(Hwd15Cache, AnEntryReadWithAnEmptySessionFetchesTheLoginPageFirst) {
    EXPECT_EQ(Client->ApiGetEntry(Path, QStringLiteral("V"), true, false), u"1");
    // The router drops the session cookie with some answer.
    TSimReply drop = SimOkReply();
    drop.Headers.append({QByteArray("Set-Cookie"), QByteArray("SessionID=; path=/; Max-Age=0")});
    Sim.SetAnswerRaw(QStringLiteral("api/test/drop"), drop);
    QString answer;
    ASSERT_TRUE(Client->ApiGet(QStringLiteral("api/test/drop"), answer, false));

    Sim.ClearLog();
    EXPECT_EQ(Client->ApiGetEntry(Path, QStringLiteral("V"), true, false), u"1");
    EXPECT_EQ(Paths(), QStringList({u"html/login.htm"_qs}));
    Sim.ClearLog();
    EXPECT_EQ(Client->ApiGetEntry(Path, QStringLiteral("V"), true, false), u"1");
    EXPECT_TRUE(Paths().isEmpty());
}

TEST_F(Hwd15Cache, AStaleSessionRepeatBypassesTheCache) {
    auto client = NewClient();
    client->SetCacheTimeSec(60);
    Sim.SetAnswer(Path,
                  Xml(QStringLiteral("<error><code>125002</code><message></message></error>")));
    // A cookie error is an error answer: it is never stored, so the repeat must ask the router.
    EXPECT_EQ(client->ApiGetEntry(Path, QStringLiteral("code"), true, false), u"125002");
    EXPECT_EQ(Sim.RequestPaths().count(Path), 2);
}

}  // namespace
