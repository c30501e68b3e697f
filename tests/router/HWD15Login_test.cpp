/*
 * Checks the client's login against the router simulator: the nested password hash, the posted
 * request and its token, the choice between the hashed and the Base64 form, the logged-in test,
 * logout, and the request log's silence about secrets. The tests call FClient, let FSim answer by
 * its own rules or with a canned reply, and then compare the paths and bodies FSim recorded.
 * Expected hashes come from SimSha256Base64, so the client is not measured against itself. Where a
 * later call is measured, the recorded log is cleared first, or earlier requests would show in
 * Paths().
 */
#include <QLoggingCategory>
#include <QRegularExpression>

#include "support/RouterTestSupport.h"

namespace {

const QString LoginPath = QStringLiteral("api/user/login");
const QString StatePath = QStringLiteral("api/user/state-login");
const QString LogoutPath = QStringLiteral("api/user/logout");
// Posted bodies are compared byte for byte, so the blank before the closing mark counts too.
const QByteArray Declaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";

// The digest's 64 hex characters are encoded, not its 32 raw bytes: 64 bytes give 88 Base64
// characters ending in two padding signs, where 32 would give 44.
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
        // 55 bytes is the longest message whose padding still fits one 64-byte SHA-256 block, 56
        // spills into a second and 64 fills one exactly. In the Japanese text the byte count
        // differs from the character count.
        const QString hash = SHA256Base64(text);
        EXPECT_EQ(hash, SimSha256Base64(text)) << text.size();
        EXPECT_EQ(hash.size(), 88);
        EXPECT_TRUE(hash.endsWith(u"=="));
    }
}

class HWD15LoginTest : public TRouterFixture {};

TEST_F(HWD15LoginTest, TheLoginHashCoversUserInnerHashAndToken) {
    // No token fetched yet: the hash covers the user name and the inner value alone.
    EXPECT_EQ(FClient->CreateLoginPasword(u"admin"_qs, u"pw"_qs, QString()),
              SimSha256Base64(u"admin"_qs + SimSha256Base64(u"pw"_qs)));
    // From here on the client holds a token, and an empty token argument falls back to it.
    ASSERT_TRUE(FClient->ApiGetToken());
    const QString session = FSim.LastToken();
    struct TCase {
        // HashedToken is what must enter the outer hash: the Token argument, or the session's
        // token when that is empty.
        QString User, Password, Token, HashedToken;
    };
    const TCase cases[] = {
        {.User = u"admin"_qs,
         .Password = u"pw"_qs,
         .Token = u"given"_qs,
         .HashedToken = u"given"_qs},
        {.User = u"admin"_qs, .Password = u"pw"_qs, .Token = QString(), .HashedToken = session},
        {.User = u"admin"_qs, .Password = QString(), .Token = QString(), .HashedToken = session},
        {.User = u"root"_qs, .Password = u"pw"_qs, .Token = QString(), .HashedToken = session},
    };
    for (const auto& c : cases) {
        // The three parts are joined without separators. An empty password is hashed like any
        // other, so the inner value is still 88 characters long.
        EXPECT_EQ(FClient->CreateLoginPasword(c.User, c.Password, c.Token),
                  SimSha256Base64(c.User + SimSha256Base64(c.Password) + c.HashedToken));
    }
}

TEST_F(HWD15LoginTest, LoginPostsTheHashWithAFreshTokenAndTheRouterDecides) {
    const QString password = u"s3cret-Pässwort"_qs;
    FSim.SetAdminPassword(password);
    const struct {
        QString User, Password;
        bool Accepted;
    } cases[] = {
        {u"admin"_qs, password, true},
        {u"admin"_qs, u"wrong"_qs, false},
        {u"admin"_qs, QString(), false},
        {u"root"_qs, password, false},  // enters the hash only; the element stays "admin"
    };
    ASSERT_TRUE(FClient->ApiGetToken());  // an existing session is replaced all the same
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User.toStdString() + "/" + c.Password.toStdString());
        FSim.ClearLog();
        EXPECT_EQ(FClient->Login(c.User, c.Password), c.Accepted);
        // The login state names the password form before the POST.
        ASSERT_EQ(Paths(), QStringList({LoginPage, StatePath, LoginPath}));
        // The login page was read within this attempt, so the POST must carry that page's token,
        // in the header and inside the hash, and not the one fetched before the loop.
        const QString token = FSim.LastToken();
        const TSimRequest post = Last();
        EXPECT_EQ(post.Method, "POST");
        EXPECT_EQ(post.Header("__RequestVerificationToken"), token.toUtf8());
        const QString hash = SimSha256Base64(c.User + SimSha256Base64(c.Password) + token);
        EXPECT_EQ(post.Body, Declaration + "<request><Username>admin</Username><Password>" +
                                 hash.toLatin1() +
                                 "</Password><password_type>4</password_type></request>");
        // Searches the page and state reads as well as the POST, in bodies and header values, for
        // the router's real password in UTF-8.
        for (const TSimRequest& request : FSim.Requests()) {
            EXPECT_FALSE(request.Body.contains(password.toUtf8()));
            for (const auto& header : request.Headers) {
                EXPECT_FALSE(header.second.contains(password.toUtf8()));
            }
        }
    }
    FSim.WithState([&](TSimState& AState) { EXPECT_NE(AState.AdminPasswordHash, password); });
}

TEST_F(HWD15LoginTest, LoginWithoutATokenPostsNothingAndAStaleAnswerIsNotRepeated) {
    // A page without a token ends the login after its first request: the state is not asked and
    // nothing is posted.
    TSimReply page;
    page.Body = "<html></html>";
    FSim.SetAnswerRaw(LoginPage, page);
    EXPECT_FALSE(FClient->Login(u"admin"_qs, u"admin"_qs));
    EXPECT_EQ(Paths(), QStringList({LoginPage}));

    // With the page's own answer back, the POST goes out and meets an error. Exactly three paths
    // show that the login gives up there instead of fetching another token and posting again.
    FSim.ClearAnswer(LoginPage);
    FSim.SetAnswer(LoginPath, Xml(u"<error><code>125002</code><message></message></error>"_qs));
    FSim.ClearLog();
    EXPECT_FALSE(FClient->Login(u"admin"_qs, u"admin"_qs));
    EXPECT_EQ(Paths(), QStringList({LoginPage, StatePath, LoginPath}));
}

// Older routers of the family take the password as Base64 ("password_type" 0); the login state
// tells which form, its tag in either letter case. Anything else keeps the hashed form.
TEST_F(HWD15LoginTest, TheLoginStateChoosesThePasswordForm) {
    const QString password = u"s3cret-Pässwort"_qs;
    FSim.SetAdminPassword(password);
    // The Base64 is taken over the UTF-8 bytes; the umlaut would give a different text in Latin-1.
    const QByteArray plain = password.toUtf8().toBase64();
    struct TCase {
        const char* Name;
        int RouterForm;                // what the simulated router takes
        std::optional<QString> State;  // a canned login state; none: the router's own
        const char* Form;              // the form posted
        // True where the posted form is the one the router takes. In the last case the canned
        // state makes the client post form 0 to a router set to 4, which refuses even the right
        // password.
        bool Accepted;
    };
    const TCase cases[] = {
        {.Name = "hashed", .RouterForm = 4, .State = {}, .Form = "4", .Accepted = true},
        {.Name = "plain", .RouterForm = 0, .State = {}, .Form = "0", .Accepted = true},
        {.Name = "tag in other case",
         .RouterForm = 0,
         .State = u"<response><State>-1</State><Password_Type>0</Password_Type></response>"_qs,
         .Form = "0",
         .Accepted = true},
        {.Name = "no form told",
         .RouterForm = 4,
         .State = u"<response><State>-1</State></response>"_qs,
         .Form = "4",
         .Accepted = true},
        {.Name = "state not answered",
         .RouterForm = 4,
         .State = ErrorAnswer,
         .Form = "4",
         .Accepted = true},
        {.Name = "form 0 against a hashing router",
         .RouterForm = 4,
         .State = u"<response><password_type>0</password_type></response>"_qs,
         .Form = "0",
         .Accepted = false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The router's form and a canned state both outlive a round, so each round sets the first
        // and either sets or clears the second.
        FSim.WithRouterState([&](TSimRouterState& s) { s.PasswordType = c.RouterForm; });
        if (c.State) {
            FSim.SetAnswer(StatePath, Xml(*c.State));
        } else {
            FSim.ClearAnswer(StatePath);
        }
        FSim.ClearLog();
        EXPECT_EQ(FClient->Login(u"admin"_qs, password), c.Accepted);
        ASSERT_EQ(Paths(), QStringList({LoginPage, StatePath, LoginPath}));
        const QByteArray body = Last().Body;
        EXPECT_TRUE(body.contains("<password_type>" + QByteArray(c.Form) + "</password_type>"))
            << body.constData();
        // Checks both directions: the Base64 password must be present for form 0 and absent for
        // form 4.
        EXPECT_EQ(body.contains("<Password>" + plain + "</Password>"), *c.Form == '0');
        EXPECT_FALSE(body.contains(password.toUtf8()));
    }
    // The plain form still has its password checked: a wrong one is refused.
    FSim.ClearAnswer(StatePath);
    FSim.WithRouterState([&](TSimRouterState& s) { s.PasswordType = 0; });
    EXPECT_FALSE(FClient->Login(u"admin"_qs, u"wrong"_qs));
}

TEST_F(HWD15LoginTest, LoginEnabledOnlyForTheStateTextZero) {
    const struct {
        const char* State;  // nullptr: no such entry
        bool Enabled;
    } cases[] = {{"0", true}, {"0 ", false}, {"-1", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // An empty State element and an absent one are separate cases, hence the null check. The
        // text is not trimmed, so "0 " does not count as logged in.
        FSim.SetAnswer(StatePath, Xml(c.State != nullptr
                                          ? QStringLiteral("<response><State>%1</State></response>")
                                                .arg(QString::fromUtf8(c.State))
                                          : u"<response></response>"_qs));
        EXPECT_EQ(FClient->LoginEnabled(), c.Enabled) << (c.State ? c.State : "none");
    }
    FSim.Stop();
    EXPECT_FALSE(FClient->LoginEnabled());
}

TEST_F(HWD15LoginTest, LogoutIsPostedOnlyWhenTheRouterSaysLoggedIn) {
    EXPECT_FALSE(FClient->Logout());
    EXPECT_FALSE(FSim.RequestPaths().contains(LogoutPath));

    ASSERT_TRUE(FClient->Login(u"admin"_qs, u"admin"_qs));
    EXPECT_TRUE(FClient->LoginEnabled());
    FSim.ClearLog();
    EXPECT_TRUE(FClient->Logout());
    // The state is asked before the POST, and the login page is not read again.
    EXPECT_EQ(Paths(), QStringList({StatePath, LogoutPath}));
    EXPECT_EQ(Last().Body, Declaration + "<request><Logout>1</Logout></request>");
    EXPECT_FALSE(FSim.LoggedIn());
    EXPECT_FALSE(FClient->LoginEnabled());

    // The router refuses the logout itself.
    ASSERT_TRUE(FClient->Login(u"admin"_qs, u"admin"_qs));
    FSim.SetAnswer(LogoutPath, Xml(u"<error><code>100003</code><message></message></error>"_qs));
    EXPECT_FALSE(FClient->Logout());
}

}  // namespace

namespace {

// Global because a Qt message handler is a plain function and cannot capture; the test empties it
// before use.
QStringList RouterLines;

// Replaces Qt's handler, so messages of other categories are dropped while it is installed. The
// category is wrapped in a QByteArray to compare its text, not its address.
void KeepRouterLines(QtMsgType, const QMessageLogContext& AContext, const QString& AText) {
    if (AContext.category != nullptr && QByteArray(AContext.category) == "roamlet.router") {
        RouterLines.append(AText);
    }
}

}  // namespace

TEST_F(HWD15LoginTest, TheRequestLogNamesEachRequestButNeverTheSecrets) {
    const QString password = QStringLiteral("s3cret-Pa55");
    FSim.SetAdminPassword(password);
    RouterLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("roamlet.router.info=true"));
    const QtMessageHandler previous = qInstallMessageHandler(KeepRouterLines);
    EXPECT_TRUE(FClient->Login(QStringLiteral("admin"), password));
    // Handler and filter rules are put back before the first ASSERT, which could otherwise leave
    // the test with both still changed.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    ASSERT_FALSE(RouterLines.isEmpty());
    EXPECT_TRUE(RouterLines.first().startsWith(u"GET /html/login.htm 200"_qs))
        << RouterLines.first().toStdString();
    EXPECT_TRUE(RouterLines.contains(QRegularExpression(u"^POST /api/user/login 200 \\d+ ms$"_qs)))
        << RouterLines.join('\n').toStdString();
    const TSimRequest post = FSim.Requests().constLast();
    QStringList secrets = {password, SimSha256Base64(password),
                           QString::fromUtf8(post.Header("__RequestVerificationToken"))};
    secrets << QString::fromUtf8(post.Cookie("SessionID"));
    // Takes the text between the opening tag and the next "</": from "<Password>AB</Password>" it
    // yields "AB".
    const QString hashed =
        QString::fromUtf8(post.Body).section("<Password>", 1).section("</", 0, 0);
    secrets << hashed;
    for (const QString& secret : secrets) {
        // Any text contains the empty string, so a secret that was not found must stop the test
        // here rather than look like a leak.
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(RouterLines.join('\n').contains(secret)) << secret.toStdString();
    }
}
