#include "shell/ChannelFrame.h"

#include "shell/RuntimeDir.h"

#include <QStringDecoder>
#include <QtEndian>

QByteArray EncodeMacroFrame(const QStringList& Lines) {
    QByteArray Text;
    for (const QString& Line : Lines) {
        Text += Line.toUtf8();
        Text += "\r\n";
    }
    if (Text.size() > MaxMacroBytes) {
        return {};
    }
    QByteArray Frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(Text.size()), Frame.data());
    return Frame + Text;
}

quint32 MacroFrameLength(const char* Header) {
    return qFromBigEndian<quint32>(Header);
}

std::optional<QStringList> DecodeMacroText(const QByteArray& Payload) {
    if (Payload.contains('\0')) {
        return std::nullopt;
    }
    // A leading U+FEFF is part of the first line, not a byte-order mark to drop.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString Text = Decoder.decode(Payload);
    if (Decoder.hasError()) {
        return std::nullopt;
    }
    return SplitMacroLines(Text);
}

QStringList SplitMacroLines(QStringView Text) {
    QStringList Lines;
    qsizetype Start = 0;
    qsizetype I = 0;
    while (I < Text.size()) {
        const QChar C = Text[I];
        if (C != u'\r' && C != u'\n') {
            ++I;
            continue;
        }
        Lines.append(Text.mid(Start, I - Start).toString());
        I += (C == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ? 2 : 1;
        Start = I;
    }
    if (Start < Text.size()) {
        Lines.append(Text.mid(Start).toString());
    }
    return Lines;
}

QString ChannelSocketPath(const QString& RuntimeDir, const QString& Topic) {
    return RuntimeDir + u'/' + RuntimeFileName(Topic, QStringLiteral(".sock"));
}
