#include <QLoggingCategory>
#include <QRegularExpression>

#include "support/RouterTestSupport.h"

namespace {

const QString LoginPage = QStringLiteral("html/login.htm");
const QString LoginPath = QStringLiteral("api/user/login");
const QString StatePath = QStringLiteral("api/user/state-login");
const QString LogoutPath = QStringLiteral("api/user/logout");
const QByteArray Declaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";

TEST(Hwd15Hash, Sha256Base64IsTheBase64OfTheLowercaseHexDigest) {
    EXPECT_EQ(
        SHA256Base64(QString()),
        u"ZTNiMGM0NDI5OGZjMWMxNDlhZmJmNGM4OTk2ZmI5MjQyN2FlNDFlNDY0OWI5MzRjYTQ5NTk5MWI3ODUyYjg1NQ=="_qs);
    EXPECT_EQ(
        SHA256Base64(u"abc"_qs),
        u"YmE3ODE2YmY4ZjAxY2ZlYTQxNDE0MGRlNWRhZTIyMjNiMDAzNjFhMzk2MTc3YTljYjQxMGZmNjFmMjAwMTVhZA=="_qs);
    // Against the simulator's own hash (Qt's), over UTF-8 and block boundaries.
    for (const QString& text : {u"日本語のパスワード"_qs, QString(55, u'a'), QString(56, u'a'),
                                QString(64, u'b'), QString(1000, u'c')}) {
        const QString hash = SHA256Base64(text);
        EXPECT_EQ(hash, SimSha256Base64(text)) << text.size();
        EXPECT_EQ(hash.size(), 88);
        EXPECT_TRUE(hash.endsWith(u"=="));
    }
}

class Hwd15Login : public TRouterTest {};

TEST_F(Hwd15Login, TheLoginHashCoversUserInnerHashAndToken) {
    // No token fetched yet: the hash covers the user name and the inner value alone.
    EXPECT_EQ(Client->CreateLoginPasword(u"admin"_qs, u"pw"_qs, QString()),
              SimSha256Base64(u"admin"_qs + SimSha256Base64(u"pw"_qs)));
    ASSERT_TRUE(Client->ApiGetToken());
    const QString session = Sim.LastToken();
    const struct {
        QString User, Password, Token, HashedToken;
    } cases[] = {
        {u"admin"_qs, u"pw"_qs, u"given"_qs, u"given"_qs},
        {u"admin"_qs, u"pw"_qs, QString(), session},
        {u"admin"_qs, QString(), QString(), session},
        {u"root"_qs, u"pw"_qs, QString(), session},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Client->CreateLoginPasword(c.User, c.Password, c.Token),
                  SimSha256Base64(c.User + SimSha256Base64(c.Password) + c.HashedToken));
    }
}

TEST_F(Hwd15Login, LoginPostsTheHashWithAFreshTokenAndTheRouterDecides) {
    const QString password = u"s3cret-Pässwort"_qs;
    Sim.SetAdminPassword(password);
    const struct {
        QString User, Password;
        bool Accepted;
    } cases[] = {
        {u"admin"_qs, password, true},
        {u"admin"_qs, u"wrong"_qs, false},
        {u"admin"_qs, QString(), false},
        {u"root"_qs, password, false},  // enters the hash only; the element stays "admin"
    };
    ASSERT_TRUE(Client->ApiGetToken());  // an existing session is replaced all the same
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User.toStdString() + "/" + c.Password.toStdString());
        Sim.ClearLog();
        EXPECT_EQ(Client->Login(c.User, c.Password), c.Accepted);
        ASSERT_EQ(Paths(), QStringList({LoginPage, LoginPath}));
        const QString token = Sim.LastToken();
        const TSimRequest post = Last();
        EXPECT_EQ(post.Method, "POST");
        EXPECT_EQ(post.Header("__RequestVerificationToken"), token.toUtf8());
        const QString hash = SimSha256Base64(c.User + SimSha256Base64(c.Password) + token);
        EXPECT_EQ(post.Body, Declaration + "<request><Username>admin</Username><Password>" +
                                 hash.toLatin1() +
                                 "</Password><password_type>4</password_type></request>");
        for (const TSimRequest& request : Sim.Requests()) {
            EXPECT_FALSE(request.Body.contains(password.toUtf8()));
            for (const auto& header : request.Headers) {
                EXPECT_FALSE(header.second.contains(password.toUtf8()));
            }
        }
    }
    Sim.WithState([&](TSimState& AState) { EXPECT_NE(AState.AdminPasswordHash, password); });
}

TEST_F(Hwd15Login, LoginWithoutATokenPostsNothingAndAStaleAnswerIsNotRepeated) {
    TSimReply page;
    page.Body = "<html></html>";
    Sim.SetAnswerRaw(LoginPage, page);
    EXPECT_FALSE(Client->Login(u"admin"_qs, u"admin"_qs));
    EXPECT_EQ(Paths(), QStringList({LoginPage}));

    Sim.ClearAnswer(LoginPage);
    Sim.SetAnswer(LoginPath, Xml(u"<error><code>125002</code><message></message></error>"_qs));
    Sim.ClearLog();
    EXPECT_FALSE(Client->Login(u"admin"_qs, u"admin"_qs));
    EXPECT_EQ(Paths(), QStringList({LoginPage, LoginPath}));
}

TEST_F(Hwd15Login, LoginEnabledOnlyForTheStateTextZero) {
    const struct {
        const char* State;  // nullptr: no such entry
        bool Enabled;
    } cases[] = {{"0", true}, {"0 ", false}, {"-1", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        Sim.SetAnswer(StatePath, Xml(c.State != nullptr
                                         ? QStringLiteral("<response><State>%1</State></response>")
                                               .arg(QString::fromUtf8(c.State))
                                         : u"<response></response>"_qs));
        EXPECT_EQ(Client->LoginEnabled(), c.Enabled) << (c.State ? c.State : "none");
    }
    Sim.Stop();
    EXPECT_FALSE(Client->LoginEnabled());
}

TEST_F(Hwd15Login, LogoutIsPostedOnlyWhenTheRouterSaysLoggedIn) {
    EXPECT_FALSE(Client->Logout());
    EXPECT_FALSE(Sim.RequestPaths().contains(LogoutPath));

    ASSERT_TRUE(Client->Login(u"admin"_qs, u"admin"_qs));
    EXPECT_TRUE(Client->LoginEnabled());
    Sim.ClearLog();
    EXPECT_TRUE(Client->Logout());
    EXPECT_EQ(Paths(), QStringList({StatePath, LogoutPath}));
    EXPECT_EQ(Last().Body, Declaration + "<request><Logout>1</Logout></request>");
    EXPECT_FALSE(Sim.LoggedIn());
    EXPECT_FALSE(Client->LoginEnabled());

    // The router refuses the logout itself.
    ASSERT_TRUE(Client->Login(u"admin"_qs, u"admin"_qs));
    Sim.SetAnswer(LogoutPath, Xml(u"<error><code>100003</code><message></message></error>"_qs));
    EXPECT_FALSE(Client->Logout());
}

}  // namespace

namespace {

QStringList RouterLines;

void KeepRouterLines(QtMsgType, const QMessageLogContext& AContext, const QString& AText) {
    if (AContext.category != nullptr && QByteArray(AContext.category) == "roamlet.router") {
        RouterLines.append(AText);
    }
}

}  // namespace

TEST_F(Hwd15Login, TheRequestLogNamesEachRequestButNeverTheSecrets) {
    const QString password = QStringLiteral("s3cret-Pa55");
    Sim.SetAdminPassword(password);
    RouterLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("roamlet.router.info=true"));
    const QtMessageHandler previous = qInstallMessageHandler(KeepRouterLines);
    EXPECT_TRUE(Client->Login(QStringLiteral("admin"), password));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    ASSERT_FALSE(RouterLines.isEmpty());
    EXPECT_TRUE(RouterLines.first().startsWith(u"GET /html/login.htm 200"_qs))
        << RouterLines.first().toStdString();
    EXPECT_TRUE(RouterLines.contains(QRegularExpression(u"^POST /api/user/login 200 \\d+ ms$"_qs)))
        << RouterLines.join('\n').toStdString();
    const TSimRequest post = Sim.Requests().constLast();
    QStringList secrets = {password, SimSha256Base64(password),
                           QString::fromUtf8(post.Header("__RequestVerificationToken"))};
    secrets << QString::fromUtf8(post.Cookie("SessionID"));
    const QString hashed =
        QString::fromUtf8(post.Body).section("<Password>", 1).section("</", 0, 0);
    secrets << hashed;
    for (const QString& secret : secrets) {
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(RouterLines.join('\n').contains(secret)) << secret.toStdString();
    }
}
