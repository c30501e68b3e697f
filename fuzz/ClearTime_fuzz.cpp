// The router's clear date reads as a date-time, or as the zero date-time with ok false; a date
// that reads is read again the same from its own writing.
// Input: the text (UTF-8).
#include "router/ClearTime.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    bool Ok = true;
    const QDateTime When = ParseClearTime(Text, &Ok);
    FUZZ_CHECK(When.isValid());
    if (!Ok) {
        FUZZ_CHECK(When == ZeroDateTime());
        return 0;
    }
    FUZZ_CHECK(When.timeSpec() == Qt::LocalTime);
    const QString Written = When.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
    bool Again = false;
    FUZZ_CHECK(ParseClearTime(Written, &Again) == When && Again);
    FUZZ_CHECK(Text.contains(QString::number(When.date().year())));
    return 0;
}
