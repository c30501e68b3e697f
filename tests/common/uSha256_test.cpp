/*
 * Checks TSha256 against known digests, Qt's implementation and the system's sha256sum. A new
 * object is ready for use: Load may be called any number of times, Final ends the message, and
 * then GetDigest gives upper-case hex and GetTable the eight words. Init starts a new message on
 * the same object. How the data is split over the Load calls must not change the digest.
 */
#include "common/uSha256.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "support/RandomBytes.h"

namespace {

QString Digest(const QByteArray& AData) {
    TSha256 sha;
    // Load takes a 32-bit length, so one call cannot carry 4 GiB or more. An empty array is passed
    // on as a call with length 0.
    sha.Load(AData.constData(), static_cast<quint32>(AData.size()));
    sha.Final();
    return sha.GetDigest();
}

// Loads the data in pieces of random sizes (zero-length pieces included).
QString DigestInPieces(const QByteArray& AData, QRandomGenerator& ARandom) {
    TSha256 sha;
    qsizetype at = 0;
    while (at < AData.size()) {
        // bounded(0, 150) draws 0 to 149, so a piece may stay within a 64-byte block or cross its
        // end. A draw of 0 loads nothing and leaves the position as it is, and the loop simply
        // draws again. For empty data the loop is skipped and Final runs without any Load.
        const qsizetype piece = qMin<qsizetype>(ARandom.bounded(0, 150), AData.size() - at);
        sha.Load(AData.constData() + at, static_cast<quint32>(piece));
        at += piece;
    }
    sha.Final();
    return sha.GetDigest();
}

}  // namespace

TEST(Sha256, StandardVectors) {
    struct TCase {
        QByteArray Message;
        const char* Digest;
    };
    // The third message has 56 bytes. With the padding byte and the 8-byte length that makes 65,
    // one more than a block holds, so the padding needs a second block.
    const TCase cases[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "CF5B16A778AF8380036CE59E7B0492370B249B11E8F07A51AFAC45037AFEE9D1"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Digest(c.Message).toStdString(), c.Digest) << c.Message.constData();
    }
}

TEST(Sha256, OneMillionA) {
    const QByteArray chunk(1000, 'a');
    TSha256 sha;
    // 1000 loads of 1000 bytes. As 1000 is 15 * 64 + 40, a partly filled block has to be carried
    // from one call to the next.
    for (int i = 0; i < 1000; ++i) {
        sha.Load(chunk.constData(), static_cast<quint32>(chunk.size()));
    }
    sha.Final();
    EXPECT_EQ(sha.GetDigest(), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");
}

TEST(Sha256, TableAndDigestAgreeAndInitStartsOver) {
    TSha256 sha;
    sha.Load("abc", 3);
    sha.Final();
    const TSHA256Table table = sha.GetTable();
    // The words hold the digest in order: H[0] is its first eight hex digits and H[7] its last
    // eight.
    EXPECT_EQ(table.H[0], 0xBA7816BFu);
    EXPECT_EQ(table.H[7], 0xF20015ADu);

    // After Init nothing of "abc" may remain, so finishing at once must give the digest of the
    // empty message.
    sha.Init();
    sha.Final();
    EXPECT_EQ(sha.GetDigest(), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

TEST(Sha256, BlockBoundaryLengthsAndPieces) {
    // A fixed seed gives the same sequence on each run, so a failure here repeats without a
    // printed seed.
    QRandomGenerator random(20240611);
    // 55 bytes plus 1 padding byte and the 8-byte length fill one block exactly, while 56 need a
    // second. 119 and 120 are the same edge one block later.
    for (const int size : {55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129}) {
        const QByteArray data = RandomBytes(size, random);
        // toHex() writes lower case and GetDigest upper case, hence toUpper().
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex())
                .toUpper();
        EXPECT_EQ(Digest(data), expected) << size;
        EXPECT_EQ(DigestInPieces(data, random), expected) << size;
    }
}

// Exposes the bit counter so that messages beyond 2^32 bits can be checked without loading them.
class TSha256Probe : public TSha256 {
public:
    void SetBitCount(quint32 AHigh, quint32 ALow) {
        m_dwHNumBits = AHigh;
        m_dwLNumBits = ALow;
    }
    quint32 HighBits() const { return m_dwHNumBits; }
    quint32 LowBits() const { return m_dwLNumBits; }
};

TEST(Sha256, BitCountCarriesIntoHighWord) {
    TSha256Probe sha;
    // Eight bits short of 2^32, so the single byte loaded next wraps the low word to 0 and carries
    // 1 into the high word. The two bytes after that add 16 to the low word alone. No digest is
    // checked, since the counter was set without data.
    sha.SetBitCount(0, 0xFFFFFFF8u);
    sha.Load("x", 1);
    EXPECT_EQ(sha.HighBits(), 1u);
    EXPECT_EQ(sha.LowBits(), 0u);
    sha.Load("yz", 2);
    EXPECT_EQ(sha.HighBits(), 1u);
    EXPECT_EQ(sha.LowBits(), 16u);
}

// Cross-checks against the system's sha256sum on random data of many lengths, loaded in pieces.
TEST(Sha256, MatchesSha256sum) {
    // The one generator also decides the piece sizes, so repeating a failure from the printed seed
    // needs the same sizes in the same order.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QList<qsizetype> sizes;
    for (qsizetype size = 0; size <= 300; ++size) {
        sizes << size;
    }
    sizes << 1000 << 4096 << 4097 << 65535 << 100003;

    QStringList files;
    QList<QString> ours;
    for (const qsizetype size : sizes) {
        const QByteArray data = RandomBytes(size, random);
        const QString name = QStringLiteral("%1.bin").arg(size);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
        // Closing writes out buffered data before sha256sum reads the file.
        file.close();
        files << name;
        ours << DigestInPieces(data, random);
    }

    QProcess process;
    // Lets the bare file names be passed as arguments.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("sha256sum"), files);
    ASSERT_TRUE(process.waitForFinished(60000)) << "sha256sum did not run";
    ASSERT_EQ(process.exitCode(), 0);
    // Without trimmed() the line feed at the end would add an empty element, and the count below
    // would be one too high.
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), files.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line starts with the digest, 32 bytes as 64 lower-case hex digits, followed by the
        // file name. Lines come in argument order, so one index fits lines, ours and sizes.
        const QByteArray expected = lines[i].left(64).toUpper();
        EXPECT_EQ(ours[i].toStdString(), expected.toStdString())
            << "size " << sizes[i] << " seed " << seed;
    }
}
