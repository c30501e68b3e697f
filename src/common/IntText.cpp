/*
 * Turns text into 32-bit or 64-bit integers without ever overflowing on the way. All four public
 * functions end in Parse, which reads blanks, sign, base prefix and digits in that order and
 * checks the range digit by digit. The Def forms replace a failure with the caller's default.
 */
#include "common/IntText.h"

#include <limits>

namespace {

// Gives -1 for a character that is no digit of the base: 'a' is worth 10, so it fails in base 10.
int DigitValue(QChar AChar, int ABase) {
    const char16_t u = AChar.unicode();
    int v = -1;
    if (u >= '0' && u <= '9') {
        v = u - '0';
    } else if (u >= 'a' && u <= 'f') {
        v = u - 'a' + 10;
    } else if (u >= 'A' && u <= 'F') {
        v = u - 'A' + 10;
    }
    return v < ABase ? v : -1;
}

// Parses into a magnitude with a sign, refusing anything outside [min, max].
bool Parse(const QString& AText, qint64 AMin, qint64 AMax, qint64& varOut) {
    qsizetype i = 0;
    const qsizetype n = AText.size();
    while (i < n && AText[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (AText[i] == u'-' || AText[i] == u'+')) {
        negative = AText[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && AText[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (AText[i] == u'x' || AText[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && AText[i] == u'0' && (AText[i + 1] == u'x' || AText[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses text that ends before its digits, such as "", "-" or "0x".
    if (i >= n) {
        return false;
    }
    // The magnitude limit: one more than max is allowed for negative numbers at min.
    const quint64 limit = negative ? quint64(-(AMin + 1)) + 1 : quint64(AMax);
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(AText[i], base);
        if (d < 0) {
            return false;
        }
        // Tested before multiplying, so magnitude cannot wrap. For a limit of 2147483647 and
        // magnitude 214748364, a 7 passes, but an 8 leaves 2147483639 / 10 = 214748363 and is
        // refused.
        if (magnitude > (limit - quint64(d)) / quint64(base)) {
            return false;
        }
        magnitude = magnitude * quint64(base) + quint64(d);
    }
    // A magnitude of 2^63 does not fit qint64, so the minimum is assigned directly instead of by
    // negation.
    varOut = negative ? (magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
                             ? std::numeric_limits<qint64>::min()
                             : -qint64(magnitude))
                      : qint64(magnitude);
    return true;
}

}  // namespace

bool TextToInt32(const QString& AText, qint32& varValue) {
    qint64 v = 0;
    // On failure varValue keeps its old value; on success the range check makes the narrowing
    // below lossless.
    if (!Parse(AText, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v)) {
        return false;
    }
    varValue = qint32(v);
    return true;
}

bool TextToInt64(const QString& AText, qint64& varValue) {
    return Parse(AText, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                 varValue);
}

qint32 TextToInt32Def(const QString& AText, qint32 ADef) {
    qint32 v = 0;
    return TextToInt32(AText, v) ? v : ADef;
}

qint64 TextToInt64Def(const QString& AText, qint64 ADef) {
    qint64 v = 0;
    return TextToInt64(AText, v) ? v : ADef;
}
