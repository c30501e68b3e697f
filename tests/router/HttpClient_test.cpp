#include "router/HttpClient.h"

#include <utility>

#include "support/RouterTestSupport.h"

namespace {

class HttpClient : public TRouterTest {
protected:
    void SetUp() override {
        TRouterTest::SetUp();
        Sim.SetAnswer(Path, Xml(QStringLiteral("<response><N>1</N></response>")));
    }

    QString Url() const { return QStringLiteral("http://") + Sim.HostPort() + u'/' + Path; }

    const QString Path = QStringLiteral("api/test/p1");
};

TEST_F(HttpClient, AMovedClientGoesOnAndTheOneMovedFromFailsEveryRequest) {
    THttpClient first;
    first.SetHeader("X-Test", "kept");
    ASSERT_TRUE(first.Get(Url()).Ok());

    THttpClient second(std::move(first));
    EXPECT_TRUE(second.Get(Url()).Ok());
    EXPECT_EQ(second.Header("x-test"), "kept");
    EXPECT_EQ(Last().Header("X-Test"), "kept");
    EXPECT_EQ(first.Get(Url()).Error, THttpError::Other);  // moved from, on purpose
    EXPECT_TRUE(first.Header("X-Test").isEmpty());

    THttpClient third;
    third = std::move(second);
    EXPECT_TRUE(third.Get(Url()).Ok());
    EXPECT_EQ(second.Post(Url(), "<request/>").Error, THttpError::Other);
    first.Abort();  // nothing to abort, and nothing breaks
    first.DropConnection();
    EXPECT_TRUE(first.Cookies().isEmpty());
}

}  // namespace
