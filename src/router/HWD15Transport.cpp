/*
 * Carries the router's API over HTTP: paths become URLs, request texts become ASCII bodies,
 * answers become text, and each transfer leaves its outcome in FLastFailure and FLastHttpStatus.
 * ApiGet and ApiPost sit on HttpGet and HttpPost and add the cache, the retries and the session.
 * Both return true once an answer has come, even one that reports an error; that error is then
 * found in FLastFailure. A session is a SessionID cookie, kept by the HTTP client, together with
 * FSessionToken, which ApiGetToken takes from the login page and SetTokenHeader puts into the
 * headers.
 */
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

#include "common/CommonLib.h"
#include "router/AnswerText.h"
#include "router/HWD15Utils.h"
#include "router/RouterLog.h"
#include "router/RouterPaths.h"

namespace {

// Ends with the opening quote of the attribute, so the token begins right behind the match. The
// page must write the tag exactly like this, blanks and order included.
const QString TokenMarker = QStringLiteral(R"(<meta name="csrf_token" content=")");
const QString XmlDeclaration = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
const QByteArray TokenHeader = "__RequestVerificationToken";

// What goes on the wire for a request text: blanks and control characters cut off both ends,
// and every character outside ASCII sent as "?".
TRouterFailureKind FailureKindOf(THttpError AError) {
    switch (AError) {
        case THttpError::None:
            return TRouterFailureKind::None;
        case THttpError::Connect:
            return TRouterFailureKind::NoConnection;
        case THttpError::Timeout:
            return TRouterFailureKind::Timeout;
        case THttpError::Status:
            return TRouterFailureKind::HttpStatus;
        case THttpError::TooLarge:
            return TRouterFailureKind::TooLarge;
        case THttpError::Aborted:
            return TRouterFailureKind::Aborted;
        case THttpError::Other:
            break;
    }
    // A failure without a kind of its own ends up here, as a broken answer.
    return TRouterFailureKind::Malformed;
}

// The user's words for a failure; one of the connection names the router by its host and says
// why, where the transfer could tell: "hwd15.home に接続できません (名前を解決できません)".
QString FailureText(TRouterFailureKind AKind, long AStatus, const QString& AHost = {},
                    const QString& ACause = {}) {
    switch (AKind) {
        case TRouterFailureKind::None:
            return {};
        case TRouterFailureKind::NoConnection:
            return ACause.isEmpty()
                       ? QCoreApplication::translate("HWD15Transport", "%1 に接続できません")
                             .arg(AHost)
                       //: %1 the router's host, %2 why (the name is unknown, refused, ...)
                       : QCoreApplication::translate("HWD15Transport", "%1 に接続できません (%2)")
                             .arg(AHost, ACause);
        case TRouterFailureKind::Timeout:
            return QCoreApplication::translate("HWD15Transport",
                                               "%1 の応答がありません (タイムアウト)")
                .arg(AHost);
        // The only text that uses AStatus; callers with another kind may pass 0.
        case TRouterFailureKind::HttpStatus:
            return QCoreApplication::translate("HWD15Transport", "HTTP ステータス %1").arg(AStatus);
        case TRouterFailureKind::RouterError:
            break;  // carries the router's code: see NoteRouterError
        case TRouterFailureKind::TooLarge:
            return QCoreApplication::translate("HWD15Transport", "応答が大きすぎます");
        case TRouterFailureKind::Malformed:
            return QCoreApplication::translate("HWD15Transport", "応答が途切れたか壊れています");
        case TRouterFailureKind::Aborted:
            return QCoreApplication::translate("HWD15Transport", "中断されました");
    }
    return {};
}

QByteArray WireBody(const QString& AText) {
    const QString text = TrimControl(AText);
    const qsizetype end = text.size();
    QByteArray body;
    // Enough for the longest case: each UTF-16 unit gives at most one byte.
    body.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        // "a😀b" has four units and goes out as the three bytes "a?b". A high surrogate without its
        // partner is not skipped over and gives a "?" by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < end && text[i + 1].isLowSurrogate()) {
            ++i;  // one character, one "?"
        }
        body.append(c < 128 ? char(c) : '?');
    }
    return body;
}

}  // namespace

// Adds a slash only when neither side has one and neither is empty: "host" and "api" give
// "host/api". It removes none, so "host/" and "/api" keep both.
QString THWD15::JoinSlush(const QString& AFirst, const QString& ASecond) {
    if (!AFirst.isEmpty() && !AFirst.endsWith(u'/') && !ASecond.isEmpty() &&
        !ASecond.startsWith(u'/')) {
        return AFirst + u'/' + ASecond;
    }
    return AFirst + ASecond;
}

QString THWD15::ApiUrl(const QString& AApiPath) const {
    return JoinSlush(FProtcol + FHostName, AApiPath);
}

bool THWD15::EmptySessionID() const {
    const QList<TCookie> cookies = FIdHttp.Cookies();
    for (auto it = cookies.crbegin(); it != cookies.crend(); ++it) {
        // A SessionID cookie with an empty value does not count, so the search goes on past it to
        // any other of that name.
        if (it->Name.compare(u"SessionID", Qt::CaseInsensitive) == 0 && !it->Value.isEmpty()) {
            return false;
        }
    }
    return true;
}

bool THWD15::EmptySessionToken() const {
    return FSessionToken.isEmpty();
}

// Both halves are needed: a token without its cookie, or a cookie without a token, makes ApiPost
// fetch a new pair.
bool THWD15::EmptySession() const {
    return EmptySessionID() || EmptySessionToken();
}

void THWD15::SetTokenHeader() {
    // The header stays in the client's set and goes out with later GETs too. An empty token
    // removes it, so call this after each change of FSessionToken and before the request that
    // relies on it.
    FIdHttp.SetHeader(TokenHeader, FSessionToken.toUtf8());
}

// Runs after each transfer, good or bad, so a success also wipes the failure of the request before
// it. NoteRouterError has to come later, or its finding would be overwritten.
void THWD15::NoteOutcome(const char* AMethod, const QString& AUrl, const THttpResult& AResult,
                         qint64 AElapsedMs) {
    FLastFailure.Kind = FailureKindOf(AResult.Error);
    FLastHttpStatus = AResult.Status;
    FLastFailure.Text = FailureText(FLastFailure.Kind, AResult.Status, FHostName, AResult.Cause);
    // The path only: never a body, a header, the cookie or the token.
    const QString path = AUrl.mid(FProtcol.size() + FHostName.size());
    if (AResult.Ok()) {
        qCInfo(RouterLog).noquote() << AMethod << path << AResult.Status << AElapsedMs << "ms";
    } else {
        qCInfo(RouterLog).noquote() << AMethod << path << AResult.Status << AElapsedMs << "ms"
                                    << "failed:" << AResult.ErrorText;
    }
}

void THWD15::NoteRouterError(const QString& AAnswer) {
    QString code;
    QString message;
    // An answer without an error leaves FLastFailure as NoteOutcome set it.
    if (IsXmlError(AAnswer, code, message)) {
        FLastFailure.Kind = TRouterFailureKind::RouterError;
        FLastFailure.Text =
            code.isEmpty()
                ? QCoreApplication::translate("HWD15Transport", "ルータがエラーを返しました")
                : QCoreApplication::translate("HWD15Transport", "ルータのエラー %1").arg(code);
    }
}

bool THWD15::HttpGet(const QString& AUrl, QString& varText) {
    // Checked for each transfer, so the second try in ApiGet and the repeat in ApiPost cannot
    // start once the time is up.
    if (DeadlinePassed()) {
        return false;
    }
    try {
        QElapsedTimer took;
        took.start();
        const THttpResult result = FIdHttp.Get(AUrl);
        NoteOutcome("GET", AUrl, result, took.elapsed());
        if (!result.Ok()) {
            return false;
        }
        varText = DecodeAnswerText(result.Body, result.ContentType);
        return true;
    } catch (...) {
        // NoteOutcome may already have recorded a success when decoding throws; without this the
        // caller would get false with no failure to show.
        FLastFailure = {TRouterFailureKind::Malformed,
                        FailureText(TRouterFailureKind::Malformed, 0)};
        return false;
    }
}

// Makes a single attempt, and varText is touched only on success.
bool THWD15::HttpPost(const QString& AUrl, const QString& ABody, QString& varText) {
    if (DeadlinePassed()) {
        return false;
    }
    try {
        QElapsedTimer took;
        took.start();
        const THttpResult result = FIdHttp.Post(AUrl, WireBody(ABody));
        NoteOutcome("POST", AUrl, result, took.elapsed());
        if (!result.Ok()) {
            return false;
        }
        varText = DecodeAnswerText(result.Body, result.ContentType);
        return true;
    } catch (...) {
        FLastFailure = {TRouterFailureKind::Malformed,
                        FailureText(TRouterFailureKind::Malformed, 0)};
        return false;
    }
}

// Any failure on the way leaves the old FSessionToken in place. The cache is passed over because
// the page has to come from the router: its answer brings the session cookie that belongs to the
// token.
bool THWD15::ApiGetToken() {
    QString page;
    if (!ApiGet(LoginPagePath, page, false)) {
        return false;
    }
    const qsizetype marker = page.indexOf(TokenMarker);
    if (marker < 0) {
        return false;
    }
    const qsizetype begin = marker + TokenMarker.size();
    const qsizetype end = page.indexOf(u'"', begin);
    // No closing quote or nothing between the quotes: content="" has end equal to begin.
    if (end < 0 || end == begin) {
        return false;
    }
    const QString token = page.mid(begin, end - begin);
    // The token goes into a request header: a line break in it would let the page add headers.
    const bool printable = std::all_of(token.cbegin(), token.cend(), [](QChar AChar) {
        return AChar.unicode() >= 0x20 && AChar.unicode() != 0x7f;
    });
    if (!printable) {
        return false;
    }
    FSessionToken = token;
    return true;
}

bool THWD15::ApiGet(const QString& AApiPath, QString& varResponseXml, bool AUseCache) {
    const QString url = ApiUrl(AApiPath);
    if (AUseCache && CacheRead(url, varResponseXml)) {
        // Only answers without an error are written to the cache, so a hit also clears the failure
        // of an earlier request.
        FLastFailure = {};
        return true;
    }
    QString answer;
    // One more try after any failed transfer. An error reported inside an answer is not a failed
    // transfer and is not tried again; after Abort() the second try fails at once as well.
    if (!HttpGet(url, answer) && !HttpGet(url, answer)) {
        return false;
    }
    varResponseXml = answer;
    QString code;
    QString message;
    if (!IsXmlError(answer, code, message)) {
        // Written even when AUseCache is false, so a forced read refreshes what later cached reads
        // get. Error answers are kept out, or they would be served again until they expire.
        CacheWrite(url, answer);
    } else {
        NoteRouterError(answer);
    }
    return true;
}

// Adds only what is missing, so a finished request passes through unchanged; ApiPost relies on
// this when it hands its completed text to itself. "<Control>1</Control>" gets the request element
// first and then the declaration in front.
QString THWD15::CompleteRequest(const QString& APostXml) {
    QString text = APostXml;
    if (!text.contains(u"<request>")) {
        text = QStringLiteral("<request>") + text + QStringLiteral("</request>");
    }
    if (!text.contains(u"<?xml")) {
        text = XmlDeclaration + text;
    }
    return text;
}

bool THWD15::ApiPost(const QString& AApiPath, const QString& APostXml, QString& varResponseXml,
                     bool AUpdateSession) {
    if (AUpdateSession || EmptySession()) {
        // The result is not checked: if no new token can be had, the post goes out with the one at
        // hand and the router decides.
        ApiGetToken();
    }
    const QString url = ApiUrl(AApiPath);
    const QString request = CompleteRequest(APostXml);
    // Must follow ApiGetToken, or the post would carry the token of the old session.
    SetTokenHeader();
    QString answer;
    // Not repeated after a failed transfer, unlike a GET: the router may have acted on the post
    // although its answer was lost.
    if (!HttpPost(url, request, answer)) {
        return false;
    }
    varResponseXml = answer;
    // The router turned the session down: fetch a new one and post once more. The repeat runs with
    // AUpdateSession true, which skips this branch, so there is no third post; a second refusal
    // goes to NoteRouterError like other errors.
    if (!AUpdateSession && IsCookieError(answer)) {
        return ApiPost(AApiPath, request, varResponseXml, true);
    }
    NoteRouterError(answer);
    return true;
}
