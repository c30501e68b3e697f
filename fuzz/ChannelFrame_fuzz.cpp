// A hand-over message decoded and encoded again is the same message; lines encoded and decoded
// again are the same lines.
// Input: a message's text (no length header: the length is not the text's to get wrong).
#include "shell/ChannelFrame.h"

#include <QtEndian>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArray Payload(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const std::optional<QStringList> Lines = DecodeMacroText(Payload);
    if (!Lines) {
        return 0;
    }
    for (const QString& Line : *Lines) {
        FUZZ_CHECK(!Line.contains(u'\r') && !Line.contains(u'\n') && IsValidUtf16(Line));
    }
    const QByteArray Frame = EncodeMacroFrame(*Lines);
    if (Payload.size() > MaxMacroBytes) {
        return 0;
    }
    // Every line of a message no longer than the cap fits again.
    FUZZ_CHECK(Frame.size() >= 4);
    FUZZ_CHECK(MacroFrameLength(Frame.constData()) == quint32(Frame.size() - 4));
    const QByteArray Text = Frame.mid(4);
    const std::optional<QStringList> Again = DecodeMacroText(Text);
    FUZZ_CHECK(Again && *Again == *Lines);
    // A message already in the sender's own form comes back byte for byte.
    if (Payload.isEmpty() || Payload.endsWith("\r\n")) {
        const QByteArray Canonical = QByteArray(Payload).replace("\r\n", "");
        if (!Canonical.contains('\r') && !Canonical.contains('\n')) {
            FUZZ_CHECK(Text == Payload);
        }
    }
    return 0;
}
