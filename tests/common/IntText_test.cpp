/*
 * Checks the conversion of text to 32-bit and 64-bit integers, where a text that is malformed or
 * out of range yields the caller's default.
 */
#include "common/IntText.h"

#include <gtest/gtest.h>

TEST(IntText, Int32Table) {
    struct TCase {
        const char* Text;
        qint32 Expected;
    };
    // Leading blanks come first, then an optional sign, then an optional hex prefix: "-$10" is
    // minus 16. The smallest value is written as a subtraction because 2147483648 does not fit an
    // int.
    const TCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"-42", -42},
        {"+7", 7},
        {"$1F", 31},
        {"x1e", 30},
        {"X1E", 30},
        {"0x1E", 30},
        {"0X1e", 30},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"007", 7},
    };
    for (const TCase& c : cases) {
        // No row expects -99, so a rejected text cannot pass as a converted one.
        EXPECT_EQ(TextToInt32Def(QString::fromUtf8(c.Text), -99), c.Expected) << c.Text;
    }
}

TEST(IntText, Int32RejectsToDefault) {
    // Blanks are allowed in front but not behind, and a leading tab is not skipped. "$80000000" is
    // 2147483648, one above the maximum, and must not wrap to a negative number.
    const char* bad[] = {"",          " ",   "-",    "+",   "$",          "0x",
                         "42 ",       "4 2", "abc",  "1.5", "2147483648", "-2147483649",
                         "$80000000", "\t1", "0x-1", "--1", "false",      "１"};
    for (const char* text : bad) {
        EXPECT_EQ(TextToInt32Def(QString::fromUtf8(text), -99), -99) << text;
    }
}

TEST(IntText, Int64Range) {
    EXPECT_EQ(TextToInt64Def("9223372036854775807", 0), std::numeric_limits<qint64>::max());
    EXPECT_EQ(TextToInt64Def("-9223372036854775808", 0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(TextToInt64Def("9223372036854775808", -1), -1);
    EXPECT_EQ(TextToInt64Def("5000000000", 0), 5000000000LL);
    EXPECT_EQ(TextToInt32Def("5000000000", -1), -1);
}
