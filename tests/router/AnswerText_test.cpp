#include "router/AnswerText.h"

#include <gtest/gtest.h>

namespace {

TEST(AnswerText, DecodesByTheDocumentOrTheMediaType) {
    const struct {
        const char* What;
        QByteArray Body;
        const char* ContentType;
        QString Expected;
    } cases[] = {
        {"no charset: byte for byte", "caf\xE9", "text/html", u"café"_qs},
        {"charset parameter", "caf\xC3\xA9", "text/html; charset=UTF-8", u"café"_qs},
        {"quoted charset", "caf\xC3\xA9", "text/plain; charset=\"utf-8\"", u"café"_qs},
        {"Japanese charset", "\x93\xFA\x96\x7B", "text/plain; charset=Shift_JIS", u"日本"_qs},
        {"unknown charset: byte for byte", "caf\xE9", "text/plain; charset=x-none", u"café"_qs},
        {"XML type without declaration", "<a>caf\xC3\xA9</a>", "application/xml",
         u"<a>café</a>"_qs},
        {"+xml type", "<a>\xC3\xA9</a>", "application/soap+xml; charset=ISO-8859-1",
         u"<a>é</a>"_qs},
        {"XML labelled text/html", "<?xml version=\"1.0\"?><a>\xE6\x97\xA5</a>", "text/html",
         u"<?xml version=\"1.0\"?><a>日</a>"_qs},
        {"XML declaration names Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>",
         "text/html; charset=UTF-8", u"<?xml version='1.0' encoding='ISO-8859-1'?><a>é</a>"_qs},
        {"XML declaration names an unknown encoding",
         "<?xml version=\"1.0\" encoding=\"x-no\"?><a>\xC3\xA9</a>", "text/xml",
         u"<?xml version=\"1.0\" encoding=\"x-no\"?><a>é</a>"_qs},
        {"UTF-16 named, single bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
         "text/xml", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"_qs},
        {"UTF-8 mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", "text/plain", u"<a>é</a>"_qs},
        {"UTF-16LE mark", QByteArray("\xFF\xFE<\0a\0>\0", 8), "text/html", u"<a>"_qs},
        {"invalid UTF-8 in XML", "<?xml version=\"1.0\"?><a>\xFF</a><b>ok</b>", "text/html",
         u"<?xml version=\"1.0\"?><a>\uFFFD</a><b>ok</b>"_qs},
        {"UTF-16LE lone surrogate",
         QByteArray("\xFF\xFE"
                    "a\0"
                    "\x00\xD8"
                    "b\0",
                    8),
         "text/html", u"a\uFFFDb"_qs},
        {"UTF-16BE swapped pair", QByteArray("\xFE\xFF\xDC\x00\xD8\x00", 6), "text/html",
         u"\uFFFD\uFFFD"_qs},
        {"UTF-32LE surrogate code point", QByteArray("\xFF\xFE\0\0\x00\xD8\0\0", 8), "text/html",
         u"\uFFFD"_qs},
        {"charset UTF-16 on a lone surrogate", QByteArray("\x00\xDC", 2),
         "text/plain; charset=UTF-16LE", u"\uFFFD"_qs},
        {"empty", "", "text/html", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeAnswerText(c.Body, c.ContentType), c.Expected) << c.What;
    }
}

}  // namespace
