// What the answer reader finds is always text of the answer itself.
// Input: the entry name, a line feed, the answer.
#include "common/IntText.h"
#include "fuzz/FuzzSupport.h"
#include "router/HWD15Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<QByteArray> F = SplitFields(Data, Size, 2);
    const QString Entry = QString::fromUtf8(F[0]);
    const QString Xml = QString::fromUtf8(F[1]);

    const QString Found = THWD15::ReadXmlEntry(Xml, Entry);
    FUZZ_CHECK(Xml.contains(Found));
    if (!Found.isEmpty()) {
        FUZZ_CHECK(Xml.contains(u'<' + Entry + u'>' + Found + QStringLiteral("</") + Entry + u'>'));
    }

    // The number read is the entry's own, or the default when the entry is no number.
    const qint32 Def = qint32(Size);
    qint32 Parsed = 0;
    const qint32 Int = THWD15::ReadXmlEntryInt(Xml, Entry, Def);
    FUZZ_CHECK(TextToInt32(Found, Parsed) ? Int == Parsed : Int == Def);

    QString Code;
    QString Message;
    if (THWD15::IsXmlError(Xml, Code, Message)) {
        FUZZ_CHECK(Xml.contains(Code) && Xml.contains(Message));
    }

    QStringList Values;
    const bool Any = THWD15::ReadXmlValues(Xml, Values);
    FUZZ_CHECK(Any == !Values.isEmpty());
    for (const QString& Line : Values) {
        const qsizetype Eq = Line.indexOf(u'=');
        FUZZ_CHECK(Eq > 0);
        const QString Name = Line.left(Eq);
        const QString Value = Line.mid(Eq + 1);
        FUZZ_CHECK(!Value.isEmpty() && !Value.contains(u'<'));
        FUZZ_CHECK(Xml.contains(u'<' + Name + u'>'));
        FUZZ_CHECK(Xml.contains(u'>' + Value + QStringLiteral("</")));
    }
    return 0;
}
