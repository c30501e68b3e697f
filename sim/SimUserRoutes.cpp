/*
 * Plays the login side of the simulated router: the login page, the login itself, the login state
 * and the logout. Fetching the page creates a session and hands its id out as the SessionID
 * cookie; the other routes find the session again by that cookie through SimSessionOf. Login sets
 * the session's LoggedIn flag, StateLogin reports it and Logout clears it, so a client has to
 * fetch the page before it can log in.
 */
#include <QRandomGenerator>

#include "router/RouterPaths.h"
#include "sim/SimTypes.h"

namespace {

// Two lowercase hex digits per byte: RandomHex(16) gives 32 characters. The array starts
// uninitialized because the loop fills every byte.
QString RandomHex(int ABytes) {
    QByteArray bytes(ABytes, Qt::Uninitialized);
    for (char& b : bytes) {
        b = char(QRandomGenerator::global()->bounded(256));
    }
    return QString::fromLatin1(bytes.toHex());
}

// A new session and token with every fetch of the login page. The page names the token twice,
// as the router's does; only the first one is good.
TSimReply LoginPage(const TSimRequest&, TSimState& AState) {
    const QString sessionId = RandomHex(16);
    const QString token = RandomHex(16);
    // Like a router, forget old sessions rather than keep every one ever opened.
    while (AState.Sessions.size() >= 64) {
        // QHash keeps no order of insertion, so which session goes is arbitrary. Making room
        // before the insert keeps the total at 64 or fewer.
        AState.Sessions.erase(AState.Sessions.begin());
    }
    AState.Sessions.insert(sessionId, TSimSession{token, false});
    AState.LastToken = token;
    TSimReply reply;
    reply.ContentType = "text/html; charset=UTF-8";
    reply.Body = QStringLiteral(
                     "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\">\n"
                     "<meta name=\"csrf_token\" content=\"%1\">\n"
                     "<meta name=\"csrf_token\" content=\"%2\">\n"
                     "<title>login</title></head><body></body></html>\n")
                     .arg(token, RandomHex(16))
                     .toUtf8();
    reply.Headers.append(
        {"Set-Cookie", ("SessionID=" + sessionId + "; path=/; HttpOnly").toUtf8()});
    return reply;
}

// Checks the user name first, then the password form, then session and password together. A wrong
// name therefore answers 108001 even without a session, while the later failures share 108006.
TSimReply Login(const TSimRequest& ARequest, TSimState& AState) {
    TSimSession* session = SimSessionOf(ARequest, AState);
    const QString body = QString::fromUtf8(ARequest.Body);
    if (SimXmlEntry(body, QStringLiteral("Username")) != u"admin") {
        return SimErrorReply(108001);
    }
    const int form = AState.Router.PasswordType;
    // The client must use the form that StateLogin reports; a Base64 login is refused while
    // PasswordType is 4.
    if (SimXmlEntry(body, QStringLiteral("password_type")) != QString::number(form)) {
        return SimErrorReply(108006);
    }
    const QString token = QString::fromLatin1(ARequest.Header("__RequestVerificationToken"));
    // Form 0 compares the stored Base64 text directly. Any other form hashes "admin", the stored
    // password hash and the token from the request header, joined in that order, so the client
    // must join them the same way.
    const QString expected =
        form == 0 ? AState.AdminPasswordBase64
                  : SimSha256Base64(QStringLiteral("admin") + AState.AdminPasswordHash + token);
    if (session == nullptr || SimXmlEntry(body, QStringLiteral("Password")) != expected) {
        return SimErrorReply(108006);
    }
    session->LoggedIn = true;
    return SimOkReply();
}

// Answers without a session too: State is then "-1" and Username empty. A logged-in session gets
// "0" and "admin".
TSimReply StateLogin(const TSimRequest& ARequest, TSimState& AState) {
    const TSimSession* session = SimSessionOf(ARequest, AState);
    const bool loggedIn = session != nullptr && session->LoggedIn;
    return SimXmlReply(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                      "<response><State>%1</State><Username>%2</Username>"
                                      "<password_type>%3</password_type></response>")
                           .arg(loggedIn ? QStringLiteral("0") : QStringLiteral("-1"),
                                loggedIn ? QStringLiteral("admin") : QString(),
                                QString::number(AState.Router.PasswordType)));
}

TSimReply Logout(const TSimRequest& ARequest, TSimState& AState) {
    TSimSession* session = SimSessionOf(ARequest, AState);
    if (ARequest.Method != "POST" || session == nullptr || !session->LoggedIn) {
        return SimErrorReply(100003);
    }
    // Only the flag is cleared. The session stays in the hash, so the same cookie can log in
    // again.
    session->LoggedIn = false;
    return SimOkReply();
}

}  // namespace

void RegisterUserRoutes(TSimRoutes& ARoutes) {
    ARoutes.insert(LoginPagePath, &LoginPage);
    ARoutes.insert(LoginPath, &Login);
    ARoutes.insert(StateLoginPath, &StateLogin);
    ARoutes.insert(LogoutPath, &Logout);
}
