// Whole numbers read as an independent, wider reading of the same rules says.
// Input: the text (UTF-8).
#include "common/IntText.h"

#include <limits>
#include <optional>

#include "fuzz/FuzzSupport.h"

namespace {

// The same rules in 128 bits, so overflow is seen rather than avoided.
std::optional<__int128> Reference(const QString& Text) {
    qsizetype I = 0;
    while (I < Text.size() && Text[I] == u' ') {
        ++I;
    }
    bool Negative = false;
    if (I < Text.size() && (Text[I] == u'-' || Text[I] == u'+')) {
        Negative = Text[I++] == u'-';
    }
    int Base = 10;
    const QStringView Rest = QStringView(Text).mid(I);
    if (Rest.startsWith(u'$') || Rest.startsWith(u'x') || Rest.startsWith(u'X')) {
        Base = 16;
        I += 1;
    } else if (Rest.startsWith(u"0x") || Rest.startsWith(u"0X")) {
        Base = 16;
        I += 2;
    }
    if (I >= Text.size()) {
        return std::nullopt;
    }
    __int128 Value = 0;
    for (; I < Text.size(); ++I) {
        const int D = QStringLiteral("0123456789abcdef").indexOf(Text[I].toLower());
        if (D < 0 || D >= Base || Text[I].unicode() > 0x7F) {
            return std::nullopt;
        }
        Value = Value * Base + D;
        if (Value > (__int128(1) << 64)) {
            return std::nullopt;
        }
    }
    return Negative ? -Value : Value;
}

template <typename T>
bool Fits(__int128 V) {
    return V >= std::numeric_limits<T>::min() && V <= std::numeric_limits<T>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const std::optional<__int128> Want = Reference(Text);

    qint64 V64 = 0;
    const bool Ok64 = TextToInt64(Text, V64);
    FUZZ_CHECK(Ok64 == (Want && Fits<qint64>(*Want)));
    FUZZ_CHECK(!Ok64 || V64 == *Want);

    qint32 V32 = 0;
    const bool Ok32 = TextToInt32(Text, V32);
    FUZZ_CHECK(Ok32 == (Want && Fits<qint32>(*Want)));
    FUZZ_CHECK(!Ok32 || V32 == *Want);

    // What is read is written back the same way.
    if (Ok64) {
        qint64 Again = 0;
        FUZZ_CHECK(TextToInt64(QString::number(V64), Again) && Again == V64);
    }
    return 0;
}
