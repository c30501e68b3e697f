/*
 * Pins down how THWD15's static helpers read the router's XML answers and put its addresses
 * together. Elements are found by plain text search, not by a parser, and the number readers
 * return the caller's default for text they cannot take. The two error checks tell a router error
 * from a normal answer, and cookie errors from other errors. The tests are tables of input and
 * expected result and need neither a connection nor a client object.
 */
#include <gtest/gtest.h>

#include "router/HWD15Utils.h"

namespace {

struct TEntryCase {
    const char* Xml;
    const char* Entry;
    const char* Expected;
};

// The opening tag must match letter for letter, and the text runs from there to the next closing
// tag of that name. For "<a><a>x</a></a>" this gives "<a>x", as the inner closing tag comes first.
// An element that is absent, unclosed or empty gives an empty string, so a caller cannot tell
// these apart.
TEST(Hwd15Xml, ReadXmlEntryFindsTheFirstElementByPlainSearch) {
    const TEntryCase cases[] = {
        {"<r><code>1</code><code>2</code></r>", "code", "1"},
        {"</code><code>7</code>", "code", "7"},                    // stray closing tag first
        {"<a><a>x</a></a>", "a", "<a>x"},                          // nested in its own name
        {"<code>1", "code", ""},                                   // never closed
        {"<code></code>", "code", ""},                             // no text
        {"<Code>1</Code>", "code", ""},                            // other letter case
        {"<code id=\"1\">1</code>", "code", ""},                   // attributes
        {"<code/>", "code", ""},                                   // self-closing
        {"<m> a &amp; <b>b</b> </m>", "m", " a &amp; <b>b</b> "},  // raw, untrimmed
        {"", "code", ""},
    };
    for (const TEntryCase& c : cases) {
        EXPECT_EQ(THWD15::ReadXmlEntry(QString::fromUtf8(c.Xml), QString::fromUtf8(c.Entry)),
                  QString::fromUtf8(c.Expected))
            << c.Xml;
    }
}

// Spaces before the number are accepted, spaces after it are not. Both "$1F" and "0x10" are read
// as hexadecimal, giving 31 and 16. A value one past the 32-bit maximum, 2147483648, gives the
// default and does not wrap round.
TEST(Hwd15Xml, ReadXmlEntryIntReadsWholeNumbersOrGivesTheDefault) {
    const struct {
        const char* Text;
        qint32 Expected;
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"42 ", -1},
        {"", -1},
        {"-7", -7},
        {"+7", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483648", -2147483647 - 1},
        {"4.5", -1},
        {"abc", -1},
    };
    for (const auto& c : cases) {
        const QString xml = QStringLiteral("<v>%1</v>").arg(QString::fromUtf8(c.Text));
        // The default of -1 appears in no Text of the table, so a result of -1 can only mean that
        // the text was refused.
        EXPECT_EQ(THWD15::ReadXmlEntryInt(xml, QStringLiteral("v"), -1), c.Expected) << c.Text;
    }
    // An element that isn't there gives the default as well, here 5.
    EXPECT_EQ(THWD15::ReadXmlEntryInt(QStringLiteral("<w>1</w>"), QStringLiteral("v"), 5), 5);
}

TEST(Hwd15Xml, ReadXmlEntryInt64ReadsCountersBeyond32Bits) {
    // 12345678901 is more than 32 bits can hold, even unsigned (4294967295).
    EXPECT_EQ(
        THWD15::ReadXmlEntryInt64(QStringLiteral("<n>12345678901</n>"), QStringLiteral("n"), 0),
        Q_INT64_C(12345678901));
    // One more than the largest signed 64-bit number, so the default comes back.
    EXPECT_EQ(THWD15::ReadXmlEntryInt64(QStringLiteral("<n>9223372036854775808</n>"),
                                        QStringLiteral("n"), -1),
              -1);
    EXPECT_EQ(THWD15::ReadXmlEntryInt64(QStringLiteral("<n></n>"), QStringLiteral("n"), 0), 0);
}

// An empty answer counts as an error, and so does an <error> tag after other content, even when it
// is never closed.
TEST(Hwd15Xml, IsXmlErrorTellsErrorAnswersAndTheirCodes) {
    struct TCase {
        const char* Xml;
        bool Error;
        const char* Code;  // after the call, starting from "old"
        const char* Message;
    };
    const TCase cases[] = {
        {.Xml = "", .Error = true, .Code = "", .Message = ""},
        {.Xml = "<error><code>108006</code><message>bad</message></error>",
         .Error = true,
         .Code = "108006",
         .Message = "bad"},
        {.Xml = "<error><message>m</message></error>", .Error = true, .Code = "", .Message = "m"},
        {.Xml = "<response><State>0</State></response>",
         .Error = false,
         .Code = "old",
         .Message = "old"},
        {.Xml = "<response>OK</response><error>", .Error = true, .Code = "", .Message = ""},
    };
    for (const auto& c : cases) {
        // Starting from "old" shows what the call does to its output arguments. On an error both
        // are overwritten, with an empty string where the element is absent; for a normal answer
        // both keep what they held.
        QString code = QStringLiteral("old");
        QString message = QStringLiteral("old");
        EXPECT_EQ(THWD15::IsXmlError(QString::fromUtf8(c.Xml), code, message), c.Error) << c.Xml;
        EXPECT_EQ(code, QString::fromUtf8(c.Code)) << c.Xml;
        EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.Xml;
    }
}

// Both ends of the range count, and their neighbours 124999 and 125010 do not. The code must also
// stand in an <error> answer: 125002 inside <response> is no cookie error.
TEST(Hwd15Xml, IsCookieErrorCoversCodes125000To125009) {
    const struct {
        const char* Xml;
        bool Expected;
    } cases[] = {
        {"<error><code>125000</code></error>", true},
        {"<error><code>125009</code></error>", true},
        {"<error><code>125002</code></error>", true},
        {"<error><code>124999</code></error>", false},
        {"<error><code>125010</code></error>", false},
        {"<error><code>abc</code></error>", false},
        {"<error></error>", false},
        {"<response><code>125002</code></response>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(THWD15::IsCookieError(QString::fromUtf8(c.Xml)), c.Expected) << c.Xml;
    }
}

TEST(Hwd15Xml, JoinSlushPutsOneSlashOnlyWhereNeitherPieceHasOne) {
    const struct {
        const char* First;
        const char* Second;
        const char* Expected;
    } cases[] = {
        {"http://h", "api/x", "http://h/api/x"},
        {"http://h/", "api/x", "http://h/api/x"},
        {"http://h", "/api/x", "http://h/api/x"},
        {"http://h/", "/api/x", "http://h//api/x"},
        {"http://h", "", "http://h"},
        {"", "api/x", "api/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(THWD15::JoinSlush(QString::fromUtf8(c.First), QString::fromUtf8(c.Second)),
                  QString::fromUtf8(c.Expected));
    }
}

}  // namespace
