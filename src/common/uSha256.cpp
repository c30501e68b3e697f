/*
 * Computes SHA-256 over data fed in pieces of any size. Load counts the bits and gathers bytes in
 * a 64-byte block, and each full block goes through Generate, which mixes it into the eight state
 * words. Final feeds the padding and the length through Load as well, so the last block takes the
 * same path. The digest is meaningful only after Final, and a new message needs Init first.
 */
#include "common/uSha256.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint32 K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr quint32 H0[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value.
constexpr quint32 Rotr(quint32 x, int n) {
    return (x >> n) | (x << (32 - n));
}
constexpr quint32 BigSigma0(quint32 x) {
    return Rotr(x, 2) ^ Rotr(x, 13) ^ Rotr(x, 22);
}
constexpr quint32 BigSigma1(quint32 x) {
    return Rotr(x, 6) ^ Rotr(x, 11) ^ Rotr(x, 25);
}
constexpr quint32 SmallSigma0(quint32 x) {
    return Rotr(x, 7) ^ Rotr(x, 18) ^ (x >> 3);
}
constexpr quint32 SmallSigma1(quint32 x) {
    return Rotr(x, 17) ^ Rotr(x, 19) ^ (x >> 10);
}
constexpr quint32 Ch(quint32 x, quint32 y, quint32 z) {
    return (x & y) ^ (~x & z);
}
constexpr quint32 Maj(quint32 x, quint32 y, quint32 z) {
    return (x & y) ^ (x & z) ^ (y & z);
}

}  // namespace

TSha256::TSha256() {
    Init();
}

void TSha256::Init() {
    std::memcpy(m_dwH, H0, sizeof(m_dwH));
    m_dwLNumBits = 0;
    m_dwHNumBits = 0;
    std::memset(m_aBlock, 0, sizeof(m_aBlock));
    m_nNumChr = 0;
}

void TSha256::Load(const void* pBuffer, quint32 dwSIze) {
    if (dwSIze == 0) {
        return;
    }
    // 64-bit bit count in two words: 8 * size added to the low word with carry, the bits of
    // size that the shift pushes out of the low word go to the high word.
    const quint32 addBits = dwSIze << 3;
    const quint32 low = m_dwLNumBits + addBits;
    // A sum smaller than before has wrapped: 0xFFFFFFF8 + 8 gives 0 and carries 1 into the high
    // word.
    if (low < m_dwLNumBits) {
        ++m_dwHNumBits;
    }
    m_dwLNumBits = low;
    // For 2^29 bytes the shift by 3 leaves 0 in addBits, and this adds the lost 1.
    m_dwHNumBits += dwSIze >> 29;

    const auto* bytes = static_cast<const quint8*>(pBuffer);
    while (dwSIze > 0) {
        // With 60 bytes held and 10 given, 4 complete the block and 6 start the next. Between
        // calls m_nNumChr stays below 64.
        const quint32 take = qMin<quint32>(dwSIze, 64 - m_nNumChr);
        std::memcpy(m_aBlock + m_nNumChr, bytes, take);
        m_nNumChr += take;
        bytes += take;
        dwSIze -= take;
        if (m_nNumChr == 64) {
            Generate();
            m_nNumChr = 0;
        }
    }
}

void TSha256::Final() {
    // The length is saved first, because Load counts the padding bytes too.
    const quint32 high = m_dwHNumBits;
    const quint32 low = m_dwLNumBits;
    const quint8 one = 0x80;
    const quint8 zero = 0;
    Load(&one, 1);
    // Leaves exactly 8 bytes for the length. A 3-byte message gets 52 zeros after the 0x80; a
    // 60-byte one fills its block and pads on to 56 in the next.
    while (m_nNumChr != 56) {
        Load(&zero, 1);
    }
    const quint32 lengthWords[2] = {ReverseEndian(high), ReverseEndian(low)};
    // These 8 bytes complete the block, so Load runs Generate one last time.
    Load(lengthWords, sizeof(lengthWords));
}

QString TSha256::GetDigest() const {
    QString digest;
    digest.reserve(64);
    for (const quint32 word : m_dwH) {
        // Padding each word to 8 digits keeps its leading zeros, and with them the fixed length of
        // 64.
        digest += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0')).toUpper();
    }
    return digest;
}

TSHA256Table TSha256::GetTable() const {
    TSHA256Table table;
    // The words are copied in host order, not as big-endian bytes.
    std::memcpy(table.H, m_dwH, sizeof(table.H));
    return table;
}

void TSha256::Generate() {
    quint32 w[64];
    for (int t = 0; t < 16; ++t) {
        quint32 word;
        // Copying avoids an unaligned read; the bytes 61 62 63 80 then become the word 0x61626380.
        std::memcpy(&word, m_aBlock + 4 * t, 4);
        w[t] = ReverseEndian(word);
    }
    for (int t = 16; t < 64; ++t) {
        // The sums here and in the rounds rely on unsigned wrap-around modulo 2^32.
        w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
    }
    quint32 a = m_dwH[0], b = m_dwH[1], c = m_dwH[2], d = m_dwH[3];
    quint32 e = m_dwH[4], f = m_dwH[5], g = m_dwH[6], h = m_dwH[7];
    for (int t = 0; t < 64; ++t) {
        const quint32 t1 = h + BigSigma1(e) + Ch(e, f, g) + K[t] + w[t];
        const quint32 t2 = BigSigma0(a) + Maj(a, b, c);
        // Shifting from h down lets each variable take its neighbour's old value; e has to use d
        // before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the previous state chains the blocks, so their order matters.
    m_dwH[0] += a;
    m_dwH[1] += b;
    m_dwH[2] += c;
    m_dwH[3] += d;
    m_dwH[4] += e;
    m_dwH[5] += f;
    m_dwH[6] += g;
    m_dwH[7] += h;
}

// Message words are big-endian; this turns them into host order and back on any host.
quint32 TSha256::ReverseEndian(quint32 AValue) {
    return qFromBigEndian(AValue);
}
