/*
 * Checks the Base64 stream encoder against fixed vectors, Qt's own encoder and the system's base64
 * program. Helpers wrap byte arrays in QBuffer objects and run them through either the
 * stream-to-stream or the stream-to-string function. The tests cover padding, stream positions,
 * line breaks, two-byte output and large inputs. Where the stream version is used, most tests also
 * compare the returned count with the bytes that arrived.
 */
#include "common/CorvaneBase64.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "support/RandomBytes.h"

namespace {

// Keeps the output next to the count the encoder returned, so that a test can compare the two.
struct TEncoded {
    QByteArray Bytes;
    qint64 Result;
};

TEncoded Encode(const QByteArray& AInput, bool AOneBytePerChar, qint32 ALineLength) {
    // QBuffer works on a QByteArray that it can modify, so the constant input is copied first. The
    // copy has to live as long as the buffer.
    QByteArray in = AInput;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    TEncoded out;
    QBuffer sink(&out.Bytes);
    sink.open(QIODevice::WriteOnly);
    out.Result = Base64EncodeStream(source, sink, AOneBytePerChar, ALineLength);
    return out;
}

QString EncodeToString(const QByteArray& AInput) {
    QByteArray in = AInput;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    return Base64EncodeStreamToString(source);
}

// The system's base64 with the given wrap width, lines ended by CR LF and no break at the end.
QByteArray SystemBase64(const QByteArray& AInput, int AWrap) {
    QProcess process;
    process.start(QStringLiteral("base64"), {QStringLiteral("-w"), QString::number(AWrap)});
    if (!process.waitForStarted()) {
        // Parentheses and blanks do not occur in Base64, so this text cannot match real output,
        // and the failed comparison shows the reason.
        return "(base64 did not start)";
    }
    process.write(AInput);
    // base64 reads until its input ends. Without closing the channel it would keep waiting and the
    // call below would run into its timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return "(base64 failed)";
    }
    QByteArray text = process.readAllStandardOutput();
    // With a wrap width base64 ends its output with a line feed, with width 0 it does not. It is
    // removed before the replacement so that no CR LF is left at the end.
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    return text.replace("\n", "\r\n");
}

}  // namespace

TEST(Base64, Rfc4648Vectors) {
    struct TCase {
        const char* Input;
        const char* Expected;
    };
    // The lengths 0 to 6 take the input through each remainder modulo 3: one byte left over gives
    // "==", two give "=", none gives no padding.
    const TCase cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(EncodeToString(c.Input).toStdString(), c.Expected) << c.Input;
        const TEncoded out = Encode(c.Input, true, 0);
        EXPECT_EQ(out.Bytes, c.Expected) << c.Input;
        EXPECT_EQ(out.Result, out.Bytes.size()) << c.Input;
    }
    // Every byte value, through all 64 characters of the alphabet.
    QByteArray all;
    // 256 bytes are 85 groups of three and one byte left over, so the end is padded too.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(EncodeToString(all).toLatin1(), all.toBase64());
}

TEST(Base64, SixtyFourBytesGiveEightyEightCharacters) {
    const QString text = EncodeToString(QByteArray(64, '\x5A'));
    // 64 bytes are 21 full groups and one byte, which makes 22 groups of 4 characters, or 88, the
    // last two being padding.
    EXPECT_EQ(text.size(), 88);
    EXPECT_TRUE(text.endsWith("==")) << text.toStdString();
}

TEST(Base64, ReadsFromCurrentPositionAndWritesAtOutputPosition) {
    QByteArray in = "skipfoobar";
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    source.seek(4);
    EXPECT_EQ(Base64EncodeStreamToString(source), "Zm9vYmFy");
    EXPECT_TRUE(source.atEnd());
    // The stream is not rewound, so a second call finds nothing left and returns an empty text.
    EXPECT_EQ(Base64EncodeStreamToString(source), "");

    // Output that already holds data: the count is only what this call wrote.
    source.seek(4);
    QByteArray out = "prefix:";
    QBuffer sink(&out);
    sink.open(QIODevice::ReadWrite);
    // A buffer opens at position 0, where the new text would overwrite the prefix.
    sink.seek(out.size());
    EXPECT_EQ(Base64EncodeStream(source, sink, true, 0), 8);
    EXPECT_EQ(out, "prefix:Zm9vYmFy");
}

TEST(Base64, LineLengths) {
    const QByteArray sixty(60, '\x01');
    const QString sixtyText = QString::fromLatin1(sixty.toBase64());  // 80 characters
    struct TCase {
        qint32 LineLength;
        QList<int> LineSizes;
    };
    // The length is rounded down to a multiple of 4, so that no group of four is split: 79 gives
    // 76, and 6 gives 4. Below 4, negative values included, the text stays on one line. 60 bytes
    // give 80 characters, hence 76 + 4 for the usual width.
    const TCase cases[] = {
        {76, {76, 4}},
        {77, {76, 4}},
        {79, {76, 4}},
        {80, {80}},
        {81, {80}},
        {6, QList<int>(20, 4)},
        {8, QList<int>(10, 8)},
        {4, QList<int>(20, 4)},
        {3, {80}},
        {1, {80}},
        {0, {80}},
        {-4, {80}},
        {-100, {80}},
    };
    for (const TCase& c : cases) {
        const TEncoded out = Encode(sixty, true, c.LineLength);
        const QList<QByteArray> lines = out.Bytes.split('\n');
        QList<int> sizes;
        QByteArray joined;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            // Every line but the last ends in CR LF, the last in nothing.
            if (i + 1 < lines.size()) {
                EXPECT_TRUE(line.endsWith('\r')) << c.LineLength;
                line.chop(1);
            }
            // With the expected CR cut off, another one in the line would be a stray, also in the
            // last line.
            EXPECT_FALSE(line.contains('\r')) << c.LineLength;
            sizes << line.size();
            joined += line;
        }
        EXPECT_EQ(sizes, c.LineSizes) << "line length " << c.LineLength;
        EXPECT_EQ(QString::fromLatin1(joined), sixtyText) << c.LineLength;
        // The count includes the line breaks: for length 76 it is 80 + 2 = 82.
        EXPECT_EQ(out.Result, out.Bytes.size()) << c.LineLength;
    }
    // Input that fills the last line exactly gets no line break after it.
    EXPECT_EQ(Encode(QByteArray(57, 'x'), true, 76).Bytes.size(), 76);
}

TEST(Base64, TwoBytesPerCharacterIsUtf16Le) {
    struct TCase {
        QByteArray Input;
        qint32 LineLength;
        const char* Text;
    };
    const TCase cases[] = {
        {"", 0, ""},
        {"f", 0, "Zg=="},
        {"foobar", 0, "Zm9vYmFy"},
        {"foobar", 4, "Zm9v\r\nYmFy"},
    };
    for (const TCase& c : cases) {
        const TEncoded out = Encode(c.Input, false, c.LineLength);
        const QString expected = QString::fromLatin1(c.Text);
        // Takes the bytes as they lie in memory, which is UTF-16LE on a little-endian machine. The
        // line break is widened to two bytes per character like the rest.
        const QByteArray utf16le(reinterpret_cast<const char*>(expected.utf16()),
                                 expected.size() * 2);
        EXPECT_EQ(out.Bytes, utf16le) << c.Text;
        // The result counts bytes, not characters: "Zm9v", CR LF and "YmFy" are 10 characters and
        // give 20.
        EXPECT_EQ(out.Result, 2 * expected.size()) << c.Text;
    }
}

// Cross-checks against the system's base64 on random data, also across the reader's chunk size.
TEST(Base64, MatchesSystemBase64) {
    // The seed changes with each run and is printed on failure, so that the same data can be
    // produced again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QList<qsizetype> sizes;
    for (qsizetype size = 0; size <= 20; ++size) {
        sizes << size;
    }
    // 57 bytes fill one line of 76 exactly. 12288 is a multiple of 3, so its neighbours test a
    // leftover of one or two bytes next to that size.
    sizes << 56 << 57 << 58 << 12287 << 12288 << 12289 << 24577 << 100000;
    for (const qsizetype size : sizes) {
        const QByteArray data = RandomBytes(size, random);
        // base64 wraps at the exact width, while the encoder rounds down to a multiple of 4, so
        // only widths that are such multiples can be compared.
        for (const int wrap : {0, 4, 76}) {
            EXPECT_EQ(Encode(data, true, wrap).Bytes, SystemBase64(data, wrap))
                << "size " << size << " wrap " << wrap << " seed " << seed;
        }
    }
}
