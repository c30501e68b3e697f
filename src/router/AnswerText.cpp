#include "router/AnswerText.h"

#include "common/WellFormedText.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace {

std::optional<QString> DecodeAs(const QByteArray& body, const QByteArray& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    return WellFormedText(decoder.decode(body));
}

QString DecodeUtf8(const QByteArray& body) {
    return QStringDecoder(QStringDecoder::Utf8).decode(body);
}

// The encoding named by a byte-order mark, or by the XML declaration at the very start.
// Returns nullopt when the body is no XML document by these signs; an empty name when it is one
// but names no encoding.
std::optional<QByteArray> XmlDocumentEncoding(const QByteArray& body) {
    if (body.startsWith("\xEF\xBB\xBF")) {
        return QByteArray("UTF-8");
    }
    if (body.startsWith(QByteArray("\xFF\xFE\x00\x00", 4))) {
        return QByteArray("UTF-32LE");
    }
    if (body.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        return QByteArray("UTF-32BE");
    }
    if (body.startsWith("\xFF\xFE")) {
        return QByteArray("UTF-16LE");
    }
    if (body.startsWith("\xFE\xFF")) {
        return QByteArray("UTF-16BE");
    }
    if (!body.startsWith("<?xml")) {
        return std::nullopt;
    }
    const qsizetype end = body.indexOf("?>");
    const QByteArray declaration = body.left(end < 0 ? 200 : end);
    static const QRegularExpression encoding(
        QStringLiteral(R"(\sencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._:-]*)["'])"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(declaration));
    const QByteArray name = match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
    // "<?xml" in single bytes cannot start a UTF-16 or UTF-32 document without a mark.
    const QByteArray upper = name.toUpper();
    if (upper.startsWith("UTF-16") || upper.startsWith("UTF-32")) {
        return QByteArray("UTF-8");
    }
    return name;
}

bool IsXmlMediaType(const QByteArray& mediaType) {
    return mediaType == "text/xml" || mediaType == "application/xml" || mediaType.endsWith("+xml");
}

QByteArray CharsetParameter(const QList<QByteArray>& parts) {
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype eq = parameter.indexOf('=');
        if (eq > 0 && parameter.left(eq).trimmed().toLower() == "charset") {
            QByteArray value = parameter.mid(eq + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

}  // namespace

QString DecodeAnswerText(const QByteArray& body, const QByteArray& contentType) {
    if (const std::optional<QByteArray> xmlEncoding = XmlDocumentEncoding(body)) {
        return DecodeAs(body, *xmlEncoding).value_or(DecodeUtf8(body));
    }
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    if (IsXmlMediaType(mediaType)) {
        return DecodeUtf8(body);
    }
    return DecodeAs(body, CharsetParameter(parts)).value_or(QString::fromLatin1(body));
}
