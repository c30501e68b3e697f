/*
 * Encodes a device's bytes as Base64 in chunks, so that memory use does not grow with the input.
 * Base64EncodeStream reads a chunk, turns each group of three bytes into four characters in
 * TBase64Writer's buffer, and flushes once per chunk. The string form runs the same encoder into a
 * memory buffer.
 */
#include "common/CorvaneBase64.h"

#include <QBuffer>
#include <QByteArray>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Reading 3 * 4096 = 12288 bytes at a time keeps groups whole across chunks, so padding can arise
// only in the last one.
constexpr qint64 ChunkGroups = 4096;

// Collects encoded text and writes it out in large pieces; remembers a failed write so that
// encoding stops there and the count says what really reached the output.
class TBase64Writer {
public:
    TBase64Writer(QIODevice& AOutput, bool AOneBytePerChar)
        : FOutput(AOutput), FOneBytePerChar(AOneBytePerChar) {}

    // The zero byte after the character completes a little-endian UTF-16 unit: 'A' becomes 41 00.
    void Put(char c) {
        FPending += c;
        if (!FOneBytePerChar) {
            FPending += '\0';
        }
    }

    bool Flush() {
        if (FFailed || FPending.isEmpty()) {
            FPending.clear();
            return !FFailed;
        }
        // A short write still adds the bytes that went out, then counts as a failure; an error
        // result of -1 adds nothing.
        const qint64 written = FOutput.write(FPending);
        if (written > 0) {
            FWritten += written;
        }
        FFailed = written != FPending.size();
        FPending.clear();
        return !FFailed;
    }

    qint64 Written() const { return FWritten; }

private:
    QIODevice& FOutput;
    bool FOneBytePerChar;
    QByteArray FPending;
    qint64 FWritten = 0;
    bool FFailed = false;
};

}  // namespace

qint64 Base64EncodeStream(QIODevice& AInput, QIODevice& AOutput, bool AOneBytePerChar,
                          qint32 ALineLength) {
    // 78 becomes 76, and anything below 4 gives no line breaks.
    const qint32 lineChars = ALineLength / 4 * 4;
    TBase64Writer writer(AOutput, AOneBytePerChar);
    qint32 onLine = 0;
    bool more = true;
    while (more) {
        // A short read means the input is used up: the last group may then be partial.
        const QByteArray chunk = AInput.read(3 * ChunkGroups);
        more = chunk.size() == 3 * ChunkGroups;
        for (qsizetype at = 0; at < chunk.size(); at += 3) {
            const qsizetype n = qMin<qsizetype>(3, chunk.size() - at);
            const auto b0 = static_cast<quint8>(chunk[at]);
            const auto b1 = n > 1 ? static_cast<quint8>(chunk[at + 1]) : quint8(0);
            const auto b2 = n > 2 ? static_cast<quint8>(chunk[at + 2]) : quint8(0);
            if (lineChars > 0) {
                // The break is written only when another group follows, which keeps the last line
                // free of one.
                if (onLine >= lineChars) {
                    writer.Put('\r');
                    writer.Put('\n');
                    onLine = 0;
                }
                onLine += 4;
            }
            // The two bytes 4D 61 give the indexes 19, 22 and 4, then padding: "TWE=".
            writer.Put(Alphabet[b0 >> 2]);
            writer.Put(Alphabet[((b0 & 0x03) << 4) | (b1 >> 4)]);
            writer.Put(n > 1 ? Alphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : '=');
            writer.Put(n > 2 ? Alphabet[b2 & 0x3F] : '=');
        }
        if (!writer.Flush()) {
            break;
        }
    }
    return writer.Written();
}

QString Base64EncodeStreamToString(QIODevice& AInput) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    Base64EncodeStream(AInput, buffer, true, 0);
    return QString::fromLatin1(encoded);
}
