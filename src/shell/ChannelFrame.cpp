/*
 * Turns lists of lines into length-prefixed messages and message text back into lines. Encoding
 * joins the lines with CR LF and puts the byte count in front; decoding checks the bytes behind
 * that header and splits them again. Nothing here keeps state or touches a socket, so the caller
 * gathers the four header bytes, then the announced payload.
 */
#include "shell/ChannelFrame.h"

#include <QStringDecoder>
#include <QtEndian>

#include "shell/RuntimeDir.h"

namespace {

// An empty result stands for "too long" and nothing else: even empty text gives a frame of four
// zero bytes.
QByteArray Framed(const QByteArray& AText, qsizetype AMaxBytes) {
    if (AText.size() > AMaxBytes) {
        return {};
    }
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(AText.size()), frame.data());
    return frame + AText;
}

}  // namespace

QByteArray EncodeMacroFrame(const QStringList& ALines) {
    QByteArray text;
    for (const QString& line : ALines) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return Framed(text, MaxMacroBytes);
}

bool IsStatusRequest(const QStringList& ALines) {
    return ALines == QStringList{StatusRequestLine};
}

bool IsStatusFollowRequest(const QStringList& ALines) {
    return ALines == QStringList{StatusFollowLine};
}

QByteArray EncodeAnswerFrame(const QByteArray& AText) {
    return Framed(AText, MaxStatusAnswerBytes);
}

quint32 MacroFrameLength(const char* AHeader) {
    return qFromBigEndian<quint32>(AHeader);
}

std::optional<QStringList> DecodeMacroText(const QByteArray& APayload) {
    if (APayload.contains('\0')) {
        return std::nullopt;
    }
    // A leading U+FEFF is part of the first line, not a byte-order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // The QString type matters: decode() returns a proxy that converts only on assignment, so
    // hasError() would have nothing to report before that.
    const QString text = decoder.decode(APayload);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return SplitMacroLines(text);
}

QStringList SplitMacroLines(QStringView AText) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < AText.size()) {
        const QChar c = AText[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(AText.mid(start, i - start).toString());
        // CR LF counts as one break, but LF CR as two: "a\n\rb" gives "a", an empty line and "b".
        i += (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < AText.size()) {
        lines.append(AText.mid(start).toString());
    }
    return lines;
}

QString ChannelSocketPath(const QString& ARuntimeDir, const QString& ATopic) {
    return ARuntimeDir + u'/' + RuntimeFileName(ATopic, QStringLiteral(".sock"));
}
