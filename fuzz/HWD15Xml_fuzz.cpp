// What the answer reader finds is always text of the answer itself.
// Input: the entry name, a line feed, the answer.
#include "common/IntText.h"
#include "fuzz/FuzzSupport.h"
#include "router/HWD15Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::vector<QByteArray> fields = SplitFields(AData, ASize, 2);
    const QString entry = QString::fromUtf8(fields[0]);
    const QString xml = QString::fromUtf8(fields[1]);

    const QString found = THWD15::ReadXmlEntry(xml, entry);
    FUZZ_CHECK(xml.contains(found));
    if (!found.isEmpty()) {
        FUZZ_CHECK(xml.contains(u'<' + entry + u'>' + found + QStringLiteral("</") + entry + u'>'));
    }

    // The number read is the entry's own, or the default when the entry is no number.
    const qint32 fallback = qint32(ASize);
    qint32 parsed = 0;
    const qint32 number = THWD15::ReadXmlEntryInt(xml, entry, fallback);
    FUZZ_CHECK(TextToInt32(found, parsed) ? number == parsed : number == fallback);

    QString code;
    QString message;
    if (THWD15::IsXmlError(xml, code, message)) {
        FUZZ_CHECK(xml.contains(code) && xml.contains(message));
    }

    QStringList values;
    const bool any = THWD15::ReadXmlValues(xml, values);
    FUZZ_CHECK(any == !values.isEmpty());
    for (const QString& line : values) {
        const qsizetype eq = line.indexOf(u'=');
        FUZZ_CHECK(eq > 0);
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        FUZZ_CHECK(!value.isEmpty() && !value.contains(u'<'));
        FUZZ_CHECK(xml.contains(u'<' + name + u'>'));
        FUZZ_CHECK(xml.contains(u'>' + value + QStringLiteral("</")));
    }
    return 0;
}
