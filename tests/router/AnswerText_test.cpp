/*
 * Runs DecodeAnswerText over a table of bodies and Content-Type values and compares the text it
 * gives. The rows settle which hint about the encoding wins when several are present or none is
 * usable, and what becomes of bytes that are invalid in the chosen encoding. Each row stands
 * alone, and its What text names it in a failure.
 */
#include "router/AnswerText.h"

#include <gtest/gtest.h>

namespace {

TEST(AnswerText, DecodesByTheDocumentOrTheMediaType) {
    struct TCase {
        const char* What;
        // A literal with zero bytes in it is passed with its length, since QByteArray would
        // otherwise stop at the first zero.
        QByteArray Body;
        const char* ContentType;
        QString Expected;
    };
    // A byte order mark decides even for text/plain and is not part of the text. XML, known by its
    // type or by its opening declaration, follows the encoding it declares, so ISO-8859-1 there
    // beats charset=UTF-8 in the header; with none or an unknown one it is UTF-8, whatever the
    // header says. Other text follows the charset parameter, else each byte becomes one character.
    // The UTF-32LE mark begins with the UTF-16LE one, so the longer must be tried first: as
    // UTF-16LE that row would give a NUL, U+FFFD and a NUL instead of one U+FFFD.
    const TCase cases[] = {
        {.What = "no charset: byte for byte",
         .Body = "caf\xE9",
         .ContentType = "text/html",
         .Expected = u"café"_qs},
        {.What = "charset parameter",
         .Body = "caf\xC3\xA9",
         .ContentType = "text/html; charset=UTF-8",
         .Expected = u"café"_qs},
        {.What = "quoted charset",
         .Body = "caf\xC3\xA9",
         .ContentType = "text/plain; charset=\"utf-8\"",
         .Expected = u"café"_qs},
        {.What = "Japanese charset",
         .Body = "\x93\xFA\x96\x7B",
         .ContentType = "text/plain; charset=Shift_JIS",
         .Expected = u"日本"_qs},
        {.What = "unknown charset: byte for byte",
         .Body = "caf\xE9",
         .ContentType = "text/plain; charset=x-none",
         .Expected = u"café"_qs},
        {.What = "XML type without declaration",
         .Body = "<a>caf\xC3\xA9</a>",
         .ContentType = "application/xml",
         .Expected = u"<a>café</a>"_qs},
        {.What = "+xml type",
         .Body = "<a>\xC3\xA9</a>",
         .ContentType = "application/soap+xml; charset=ISO-8859-1",
         .Expected = u"<a>é</a>"_qs},
        {.What = "XML labelled text/html",
         .Body = "<?xml version=\"1.0\"?><a>\xE6\x97\xA5</a>",
         .ContentType = "text/html",
         .Expected = u"<?xml version=\"1.0\"?><a>日</a>"_qs},
        {.What = "XML declaration names Latin-1",
         .Body = "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>",
         .ContentType = "text/html; charset=UTF-8",
         .Expected = u"<?xml version='1.0' encoding='ISO-8859-1'?><a>é</a>"_qs},
        {.What = "XML declaration names an unknown encoding",
         .Body = "<?xml version=\"1.0\" encoding=\"x-no\"?><a>\xC3\xA9</a>",
         .ContentType = "text/xml",
         .Expected = u"<?xml version=\"1.0\" encoding=\"x-no\"?><a>é</a>"_qs},
        {.What = "UTF-16 named, single bytes",
         .Body = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
         .ContentType = "text/xml",
         .Expected = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"_qs},
        {.What = "UTF-8 mark",
         .Body = "\xEF\xBB\xBF<a>\xC3\xA9</a>",
         .ContentType = "text/plain",
         .Expected = u"<a>é</a>"_qs},
        {.What = "UTF-16LE mark",
         .Body = QByteArray("\xFF\xFE<\0a\0>\0", 8),
         .ContentType = "text/html",
         .Expected = u"<a>"_qs},
        {.What = "invalid UTF-8 in XML",
         .Body = "<?xml version=\"1.0\"?><a>\xFF</a><b>ok</b>",
         .ContentType = "text/html",
         .Expected = u"<?xml version=\"1.0\"?><a>\uFFFD</a><b>ok</b>"_qs},
        {.What = "UTF-16LE lone surrogate",
         .Body = QByteArray("\xFF\xFE"
                            "a\0"
                            "\x00\xD8"
                            "b\0",
                            8),
         .ContentType = "text/html",
         .Expected = u"a\uFFFDb"_qs},
        {.What = "UTF-16BE swapped pair",
         .Body = QByteArray("\xFE\xFF\xDC\x00\xD8\x00", 6),
         .ContentType = "text/html",
         .Expected = u"\uFFFD\uFFFD"_qs},
        {.What = "UTF-32LE surrogate code point",
         .Body = QByteArray("\xFF\xFE\0\0\x00\xD8\0\0", 8),
         .ContentType = "text/html",
         .Expected = u"\uFFFD"_qs},
        {.What = "charset UTF-16 on a lone surrogate",
         .Body = QByteArray("\x00\xDC", 2),
         .ContentType = "text/plain; charset=UTF-16LE",
         .Expected = u"\uFFFD"_qs},
        {.What = "empty", .Body = "", .ContentType = "text/html", .Expected = QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeAnswerText(c.Body, c.ContentType), c.Expected) << c.What;
    }
}

}  // namespace
