// A hand-over message decoded and encoded again is the same message; lines encoded and decoded
// again are the same lines.
// Input: a message's text (no length header: the length is not the text's to get wrong).
#include "shell/ChannelFrame.h"

#include <QtEndian>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QByteArray payload(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    const std::optional<QStringList> lines = DecodeMacroText(payload);
    if (!lines) {
        return 0;
    }
    for (const QString& line : *lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n') && IsValidUtf16(line));
    }
    const QByteArray frame = EncodeMacroFrame(*lines);
    if (payload.size() > MaxMacroBytes) {
        return 0;
    }
    // Every line of a message no longer than the cap fits again.
    FUZZ_CHECK(frame.size() >= 4);
    FUZZ_CHECK(MacroFrameLength(frame.constData()) == quint32(frame.size() - 4));
    const QByteArray text = frame.mid(4);
    const std::optional<QStringList> again = DecodeMacroText(text);
    FUZZ_CHECK(again && *again == *lines);
    // A message already in the sender's own form comes back byte for byte.
    if (payload.isEmpty() || payload.endsWith("\r\n")) {
        const QByteArray canonical = QByteArray(payload).replace("\r\n", "");
        if (!canonical.contains('\r') && !canonical.contains('\n')) {
            FUZZ_CHECK(text == payload);
        }
    }
    return 0;
}
