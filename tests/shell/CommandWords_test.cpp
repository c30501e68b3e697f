/*
 * Checks how command words such as "/M=NL" become a plan with a mode, a traffic file, a history
 * file and an end flag. A table of cases runs through one parameterised test, and plain tests
 * cover the history word. Two further helpers are tested on raw lists of words: the search for a
 * whole parameter, and the rewriting of relative file names to absolute ones. The functions are
 * called directly on literals, so the cases share no state and can run in any order.
 */
#include "shell/CommandWords.h"

#include <gtest/gtest.h>

#include "router/RouterCodes.h"

namespace {

// One row of the table. The rows name each field, so a new field must be declared in the order the
// designators use.
struct TPlanCase {
    // Becomes part of the test name, so it must be unique in the table and made of letters, digits
    // or underscores.
    const char* Label;
    QStringList Lines;
    // Empty where no mode is chosen: either no word names one, or the first "/M=" word has a value
    // that is not accepted.
    std::optional<int> Mode;
    QString Traffic;
    bool End;
};

class PlanCommandWordsTest : public ::testing::TestWithParam<TPlanCase> {};

TEST_P(PlanCommandWordsTest, Plans) {
    // All three results are compared in every row, so a word that wrongly touches another field
    // shows up too.
    const TPlanCase& c = GetParam();
    const TCommandPlan plan = PlanCommandWords(c.Lines);
    EXPECT_EQ(plan.Mode, c.Mode);
    EXPECT_EQ(plan.TrafficFile, c.Traffic);
    EXPECT_EQ(plan.End, c.End);
}

// Gives the rows a short, typed empty value to compare with plan.Mode.
const std::optional<int> None;

// Names and mode values match without regard to ASCII case but are never trimmed: "/m=hs" chooses
// a mode, "/M= HS" and "/M =HS" do not. The first word of a name decides even when its value is
// bad, so "/M=XX" followed by "/M=HS" leaves no mode. Only the first equals sign splits, so
// "/T=traffic=1.csv" gives "traffic=1.csv". The end word must stand bare: "/X=1" and "/X " do not
// count. The last argument turns each Label into a name like
// Table/PlanCommandWordsTest.Plans/NoLines.
INSTANTIATE_TEST_SUITE_P(
    Table, PlanCommandWordsTest,
    ::testing::Values(
        TPlanCase{.Label = "NoLines", .Lines = {}, .Mode = None, .Traffic = {}, .End = false},
        TPlanCase{.Label = "NameAndValueIgnoreCase",
                  .Lines = {"/m=hs"},
                  .Mode = ModeHighSpeed,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "HighSpeedPlus",
                  .Lines = {"/M=HSP"},
                  .Mode = ModeHighSpeedPlus,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "MixedCasePlus",
                  .Lines = {"/M=hSp"},
                  .Mode = ModeHighSpeedPlus,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "NoLimit",
                  .Lines = {"/M=NL"},
                  .Mode = ModeNoLimit,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "FirstModeLineCounts",
                  .Lines = {"/M=NL", "/M=HS"},
                  .Mode = ModeNoLimit,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "FirstModeLineCountsEvenWhenInvalid",
                  .Lines = {"/M=XX", "/M=HS"},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{
            .Label = "EmptyMode", .Lines = {"/M="}, .Mode = None, .Traffic = {}, .End = false},
        TPlanCase{.Label = "ModeValueNotTrimmed",
                  .Lines = {"/M= HS"},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "ModeNameNotTrimmed",
                  .Lines = {"/M =HS"},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{
            .Label = "BareModeWord", .Lines = {"/M"}, .Mode = None, .Traffic = {}, .End = false},
        TPlanCase{.Label = "NonAsciiLetterIsNoCaseMatch",
                  .Lines = {QString::fromUtf8("/M=Ｎl")},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{
            .Label = "EmptyTraffic", .Lines = {"/T="}, .Mode = None, .Traffic = {}, .End = false},
        TPlanCase{.Label = "TrafficSplitsAtFirstEquals",
                  .Lines = {"/T=traffic=1.csv"},
                  .Mode = None,
                  .Traffic = "traffic=1.csv",
                  .End = false},
        TPlanCase{.Label = "TrafficKeepsBlanks",
                  .Lines = {"/t= a.csv "},
                  .Mode = None,
                  .Traffic = " a.csv ",
                  .End = false},
        TPlanCase{.Label = "FirstTrafficLineCounts",
                  .Lines = {"/T=a.csv", "/T=b.csv"},
                  .Mode = None,
                  .Traffic = "a.csv",
                  .End = false},
        TPlanCase{.Label = "EndBare", .Lines = {"/X"}, .Mode = None, .Traffic = {}, .End = true},
        TPlanCase{
            .Label = "EndLowerCase", .Lines = {"/x"}, .Mode = None, .Traffic = {}, .End = true},
        TPlanCase{.Label = "EndWithValueIgnored",
                  .Lines = {"/X=1"},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "EndWithBlankIgnored",
                  .Lines = {"/X "},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "CloseIsNotLookedAt",
                  .Lines = {"/C"},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "UnknownWordsIgnored",
                  .Lines = {"/Q=1", "hello", "-x", "/MX=HS"},
                  .Mode = None,
                  .Traffic = {},
                  .End = false},
        TPlanCase{.Label = "AllInAnyOrder",
                  .Lines = {"/X", "/T=t.csv", "/M=NL"},
                  .Mode = ModeNoLimit,
                  .Traffic = "t.csv",
                  .End = true}),
    [](const ::testing::TestParamInfo<TPlanCase>& i) { return std::string(i.param.Label); });

// A plain test may reuse this suite name because the parameterised one is registered with the
// prefix "Table/".
TEST(PlanCommandWordsTest, TheHistoryFileIsAWordOfItsOwn) {
    // "/h=u.csv" comes first and wins over "/H=v.csv", the same rule as for the mode and traffic
    // words.
    EXPECT_EQ(PlanCommandWords({"/T=t.csv", "/h=u.csv", "/H=v.csv"}).HistoryFile, "u.csv");
    EXPECT_EQ(PlanCommandWords({"/T=t.csv", "/h=u.csv"}).TrafficFile, "t.csv");
    EXPECT_EQ(PlanCommandWords({"/H="}).HistoryFile, "");
    // Neither a longer name nor the bare word without an equals sign is taken for the history
    // word.
    EXPECT_EQ(PlanCommandWords({"/HX=u.csv", "/H"}).HistoryFile, "");
}

TEST(ParamKeyExistsInTest, WholeParameterWithoutAsciiCase) {
    // The match may be at any place in the list, here the second, and in either case.
    EXPECT_TRUE(ParamKeyExistsIn({"/M=HS", "/c"}, u"/C"));
    EXPECT_TRUE(ParamKeyExistsIn({"/C"}, u"/C"));
    // No prefix match and no trimming: a value, a further letter or a leading blank each make it
    // another parameter.
    EXPECT_FALSE(ParamKeyExistsIn({"/C=1", "/CX", " /C"}, u"/C"));
    EXPECT_FALSE(ParamKeyExistsIn({}, u"/C"));
}

TEST(AbsolutiseTrafficPathsTest, RewritesRelativeTrafficFilesOnly) {
    // The list in "want" answers this one entry by entry, so both must be changed together. In
    // "/t=sub/t=1.csv" the name ends at the first equals sign and the path is "sub/t=1.csv".
    const QStringList in = {"/T=traffic.csv",
                            "/t=sub/t=1.csv",
                            "/T=/abs/t.csv",
                            "/T=",
                            "/M=NL",
                            "/X",
                            "/TX=a.csv",
                            "data.csv",
                            QString::fromUtf8("/T=データ.csv"),
                            "/T=:/t.csv",
                            "/T=:t.csv",
                            "/h=usage.csv",
                            "/H=/abs/u.csv"};
    // The word keeps its own case, and an empty name stays empty instead of turning into the
    // folder. "/TX=a.csv" and the bare "data.csv" are not file words and pass through unchanged.
    const QStringList want = {
        "/T=/home/u/traffic.csv", "/t=/home/u/sub/t=1.csv", "/T=/abs/t.csv", "/T=", "/M=NL", "/X",
        "/TX=a.csv", "data.csv", QString::fromUtf8("/T=/home/u/データ.csv"),
        // Names Qt reads as resources are plain relative names here.
        "/T=/home/u/:/t.csv", "/T=/home/u/:t.csv", "/h=/home/u/usage.csv", "/H=/abs/u.csv"};
    EXPECT_EQ(AbsolutiseTrafficPaths(in, "/home/u"), want);
    // A folder that already ends in a slash must not give a doubled one: "/" and "t.csv" make
    // "/t.csv".
    EXPECT_EQ(AbsolutiseTrafficPaths({"/T=t.csv"}, "/"), QStringList{"/T=/t.csv"});
}

}  // namespace
