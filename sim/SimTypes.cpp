/*
 * Gives the simulated router's routes their shared tools: reading headers, cookies and XML entries
 * out of a request, finding its session, and building replies. SimSessionOf goes through Cookie,
 * which in turn scans the headers. SimErrorReply and SimOkReply both end in SimXmlReply, so a
 * router error still travels with HTTP status 200 and its code only in the body.
 */
#include "sim/SimTypes.h"

#include <QCryptographicHash>

QByteArray TSimRequest::Header(const QByteArray& AName) const {
    for (const auto& header : Headers) {
        if (header.first.compare(AName, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return {};
}

// Tells a header sent with an empty value from one not sent, which Header answers alike.
bool TSimRequest::HasHeader(const QByteArray& AName) const {
    for (const auto& header : Headers) {
        if (header.first.compare(AName, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Goes through every Cookie header, and the first match wins. Header names ignore case, cookie
// names do not.
QByteArray TSimRequest::Cookie(const QByteArray& AName) const {
    for (const auto& header : Headers) {
        if (header.first.compare("Cookie", Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& pair : header.second.split(';')) {
            const QByteArray item = pair.trimmed();
            const qsizetype eq = item.indexOf('=');
            // Skips a pair without "=" or without a name. Only the first "=" divides: "a=b=c"
            // yields "b=c" for "a".
            if (eq > 0 && item.left(eq) == AName) {
                return item.mid(eq + 1);
            }
        }
    }
    return {};
}

// The pointer leads into the Sessions hash itself, so use it before anything is inserted or erased
// there.
TSimSession* SimSessionOf(const TSimRequest& ARequest, TSimState& AState) {
    const QString id = QString::fromLatin1(ARequest.Cookie("SessionID"));
    if (id.isEmpty()) {
        return nullptr;
    }
    const auto it = AState.Sessions.find(id);
    return it == AState.Sessions.end() ? nullptr : &it.value();
}

TSimReply SimXmlReply(const QString& AXml) {
    TSimReply reply;
    reply.Body = AXml.toUtf8();
    return reply;
}

TSimReply SimErrorReply(int ACode) {
    return SimXmlReply(
        QStringLiteral(
            R"(<?xml version="1.0" encoding="UTF-8"?><error><code>%1</code><message></message></error>)")
            .arg(ACode));
}

TSimReply SimOkReply() {
    return SimXmlReply(
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><response>OK</response>)"));
}

QString SimXmlEntry(const QString& AXml, const QString& AEntry) {
    const QString open = u'<' + AEntry + u'>';
    const qsizetype begin = AXml.indexOf(open);
    if (begin < 0) {
        return {};
    }
    // Searching from behind the opening tag keeps the length from going negative. For "<a>x</a>"
    // begin is 0, the tag takes 3 and end is 4, so one character is left.
    const qsizetype end = AXml.indexOf(QStringLiteral("</") + AEntry + u'>', begin + open.size());
    return end < 0 ? QString() : AXml.mid(begin + open.size(), end - begin - open.size());
}

QString SimSha256Base64(const QString& AText) {
    // Base64 is taken over the 64 hex digits, not the 32 raw bytes, so the result has 88
    // characters.
    const QByteArray hex =
        QCryptographicHash::hash(AText.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hex.toBase64());
}
