#include "app/CommandLineHelp.h"

#include <gtest/gtest.h>

// Which "--" words are taken, and the line that refuses the first one that is not.
TEST(CommandLineHelp, OnlyTheListedDashWordsAreTaken) {
    struct TCase {
        QStringList Params;
        const char* Refusal;  // empty: taken
    };
    const TCase cases[] = {
        {.Params = {}, .Refusal = ""},
        {.Params = {"/M=NL", "/T=--x.csv", "/X"}, .Refusal = ""},
        {.Params = {"--status"}, .Refusal = ""},
        {.Params = {"--status=json", "--follow"}, .Refusal = ""},
        // A template is the word after --format, whatever it looks like.
        {.Params = {"--status", "--format", "--{text}"}, .Refusal = ""},
        {.Params = {"--status=waybar"},
         .Refusal = "roamlet: unknown option --status=waybar; see roamlet --help\n"},
        {.Params = {"--Status"},
         .Refusal = "roamlet: unknown option --Status; see roamlet --help\n"},
        {.Params = {"/M=NL", "--"}, .Refusal = "roamlet: unknown option --; see roamlet --help\n"},
        {.Params = {"--follow"},
         .Refusal = "roamlet: option --follow needs --status; see roamlet --help\n"},
        {.Params = {"--status", "--verbose", "--Help"},
         .Refusal = "roamlet: unknown option --verbose; see roamlet --help\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params.join(u' ').toStdString());
        EXPECT_EQ(RefusedOptionText(c.Params).value_or(QString()), QString::fromUtf8(c.Refusal));
    }
}
