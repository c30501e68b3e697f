// The router's clear date reads as a date-time, or as the zero date-time with ok false; a date
// that reads is read again the same from its own writing.
// Input: the text (UTF-8).
#include "router/ClearTime.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    bool ok = true;
    const QDateTime when = ParseClearTime(text, &ok);
    FUZZ_CHECK(when.isValid());
    if (!ok) {
        FUZZ_CHECK(when == ZeroDateTime());
        return 0;
    }
    FUZZ_CHECK(when.timeSpec() == Qt::LocalTime);
    const QString written = when.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
    bool again = false;
    FUZZ_CHECK(ParseClearTime(written, &again) == when && again);
    FUZZ_CHECK(text.contains(QString::number(when.date().year())));
    return 0;
}
