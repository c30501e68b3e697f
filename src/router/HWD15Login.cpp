#include <QBuffer>
#include <QRegularExpression>

#include <string.h>

#include "common/CorvaneBase64.h"
#include "common/uSha256.h"
#include "router/HWD15Utils.h"
#include "router/RouterPaths.h"

QString SHA256Base64(const QString& AText) {
    QByteArray bytes = AText.toUtf8();
    TSha256 sha;
    sha.Load(bytes.constData(), quint32(bytes.size()));
    sha.Final();
    // The text may be a password: leave no copy of it behind in freed memory.
    explicit_bzero(bytes.data(), size_t(bytes.size()));
    QByteArray hex = sha.GetDigest().toLower().toLatin1();
    QBuffer input(&hex);
    input.open(QIODevice::ReadOnly);
    return Base64EncodeStreamToString(input);
}

QString THWD15::CreateLoginPasword(const QString& AUsername, const QString& APassword,
                                   const QString& ASessionToken) const {
    const QString token = ASessionToken.isEmpty() ? FSessionToken : ASessionToken;
    return SHA256Base64(AUsername + SHA256Base64(APassword) + token);
}

bool THWD15::PlainPasswordForm() {
    // Models write the tag in either case.
    static const QRegularExpression passwordType(
        QStringLiteral("<password_type>\\s*(-?\\d+)\\s*</password_type>"),
        QRegularExpression::CaseInsensitiveOption);
    const QString state = ApiGetEntry(StateLoginPath, QString(), false, false);
    const QRegularExpressionMatch match = passwordType.match(state);
    return match.hasMatch() && match.captured(1) == u"0";
}

bool THWD15::Login(const QString& AUsername, const QString& APassword) {
    // Always a fresh token and session cookie for the hash and the request.
    if (!ApiGetToken()) {
        return false;
    }
    // Older routers of the family take the password as Base64 (form 0); the hashed form 4 is
    // what the HWD15 and any router that does not tell expects.
    QString body;
    if (PlainPasswordForm()) {
        QByteArray bytes = APassword.toUtf8();
        body = QStringLiteral("<Username>admin</Username><Password>") +
               QString::fromLatin1(bytes.toBase64()) +
               QStringLiteral("</Password><password_type>0</password_type>");
        explicit_bzero(bytes.data(), size_t(bytes.size()));
    } else {
        body = QStringLiteral("<Username>admin</Username><Password>") +
               CreateLoginPasword(AUsername, APassword, QString()) +
               QStringLiteral("</Password><password_type>4</password_type>");
    }
    SetTokenHeader();
    QString answer;
    if (!HttpPost(ApiUrl(LoginPath), CompleteRequest(body), answer)) {
        return false;
    }
    QString code;
    QString message;
    return !IsXmlError(answer, code, message);
}

bool THWD15::LoginEnabled() {
    return ApiGetEntry(StateLoginPath, QStringLiteral("State"), false, false) == u"0";
}

bool THWD15::Logout() {
    if (!LoginEnabled()) {
        return false;
    }
    QString answer;
    if (!ApiPost(LogoutPath, QStringLiteral("<Logout>1</Logout>"), answer, false)) {
        return false;
    }
    QString code;
    QString message;
    return !IsXmlError(answer, code, message);
}
