/*
 * Picks the encoding of an answer body and decodes it to text. DecodeAnswerText asks the body
 * first, through XmlDocumentEncoding; only when that gives nullopt does the Content-Type count,
 * its media type before its charset. DecodeAs gives nullopt for an empty name and for one Qt has
 * no decoder for, so each caller adds its own fallback. Nothing is kept between calls.
 */
#include "router/AnswerText.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

#include "common/WellFormedText.h"

namespace {

std::optional<QString> DecodeAs(const QByteArray& ABody, const QByteArray& AName) {
    if (AName.isEmpty()) {
        return std::nullopt;
    }
    QStringDecoder decoder(AName.constData());
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    return WellFormedText(decoder.decode(ABody));
}

QString DecodeUtf8(const QByteArray& ABody) {
    return QStringDecoder(QStringDecoder::Utf8).decode(ABody);
}

// The encoding named by a byte-order mark, or by the XML declaration at the very start.
// Returns nullopt when the body is no XML document by these signs; an empty name when it is one
// but names no encoding.
std::optional<QByteArray> XmlDocumentEncoding(const QByteArray& ABody) {
    if (ABody.startsWith("\xEF\xBB\xBF")) {
        return QByteArray("UTF-8");
    }
    // Must come before the UTF-16LE test: this mark begins with the same FF FE and would be taken
    // for it. The length 4 is given because the zero bytes would otherwise end the literal early.
    if (ABody.startsWith(QByteArray("\xFF\xFE\x00\x00", 4))) {
        return QByteArray("UTF-32LE");
    }
    if (ABody.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        return QByteArray("UTF-32BE");
    }
    if (ABody.startsWith("\xFF\xFE")) {
        return QByteArray("UTF-16LE");
    }
    if (ABody.startsWith("\xFE\xFF")) {
        return QByteArray("UTF-16BE");
    }
    if (!ABody.startsWith("<?xml")) {
        return std::nullopt;
    }
    const qsizetype end = ABody.indexOf("?>");
    // A declaration that is never closed is searched in its first 200 bytes only.
    const QByteArray declaration = ABody.left(end < 0 ? 200 : end);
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

bool IsXmlMediaType(const QByteArray& AMediaType) {
    return AMediaType == "text/xml" || AMediaType == "application/xml" ||
           AMediaType.endsWith("+xml");
}

QByteArray CharsetParameter(const QList<QByteArray>& AParts) {
    // Part 0 is the media type, so parameters start at 1. For text/html; Charset="utf-8" the name
    // matches in any case and the value comes back as utf-8, without its quotes.
    for (qsizetype i = 1; i < AParts.size(); ++i) {
        const QByteArray parameter = AParts[i].trimmed();
        const qsizetype eq = parameter.indexOf('=');
        if (eq > 0 && parameter.left(eq).trimmed().toLower() == "charset") {
            QByteArray value = parameter.mid(eq + 1).trimmed();
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

}  // namespace

QString DecodeAnswerText(const QByteArray& ABody, const QByteArray& AContentType) {
    // An empty name still enters this branch: DecodeAs turns it down and the body is read as
    // UTF-8, whatever the Content-Type says.
    if (const std::optional<QByteArray> xmlEncoding = XmlDocumentEncoding(ABody)) {
        return DecodeAs(ABody, *xmlEncoding).value_or(DecodeUtf8(ABody));
    }
    const QList<QByteArray> parts = AContentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    if (IsXmlMediaType(mediaType)) {
        return DecodeUtf8(ABody);
    }
    return DecodeAs(ABody, CharsetParameter(parts)).value_or(QString::fromLatin1(ABody));
}
