// Whole numbers read as an independent, wider reading of the same rules says.
// Input: the text (UTF-8).
#include "common/IntText.h"

#include <limits>
#include <optional>

#include "fuzz/FuzzSupport.h"

namespace {

// The same rules in 128 bits, so overflow is seen rather than avoided.
std::optional<__int128> Reference(const QString& AText) {
    qsizetype i = 0;
    // Only spaces are skipped: a leading tab reaches the digit loop and makes the text no number.
    while (i < AText.size() && AText[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < AText.size() && (AText[i] == u'-' || AText[i] == u'+')) {
        // The index moves past either sign, but only once, so "--5" fails at its second minus.
        negative = AText[i++] == u'-';
    }
    int base = 10;
    const QStringView rest = QStringView(AText).mid(i);
    // The prefix comes after the sign: "-$10" is -16.
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
        base = 16;
        i += 1;
    } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the blanks, sign and prefix, as in "", "-" or "0x".
    if (i >= AText.size()) {
        return std::nullopt;
    }
    __int128 value = 0;
    for (; i < AText.size(); ++i) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(AText[i].toLower());
        if (digit < 0 || digit >= base || AText[i].unicode() > 0x7F) {
            return std::nullopt;
        }
        value = value * base + digit;
        // Before each step the value is at most 2^64, so the next multiplication stays far inside
        // 128 bits. Anything larger fits neither tested type, even negated, so refusing it here
        // loses nothing.
        if (value > (__int128(1) << 64)) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

template <typename T>
bool Fits(__int128 AValue) {
    return AValue >= std::numeric_limits<T>::min() && AValue <= std::numeric_limits<T>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    const std::optional<__int128> want = Reference(text);

    qint64 v64 = 0;
    const bool ok64 = TextToInt64(text, v64);
    // Checked both ways: the reader must accept every number in range and refuse all else.
    FUZZ_CHECK(ok64 == (want && Fits<qint64>(*want)));
    FUZZ_CHECK(!ok64 || v64 == *want);

    qint32 v32 = 0;
    // 2147483648 passes the 64-bit reading but must be refused here.
    const bool ok32 = TextToInt32(text, v32);
    FUZZ_CHECK(ok32 == (want && Fits<qint32>(*want)));
    FUZZ_CHECK(!ok32 || v32 == *want);

    // What is read is written back the same way.
    if (ok64) {
        qint64 again = 0;
        FUZZ_CHECK(TextToInt64(QString::number(v64), again) && again == v64);
    }
    return 0;
}
