#include "shell/CommandWords.h"

#include <gtest/gtest.h>

namespace {

struct TPlanCase {
    const char* Label;
    QStringList Lines;
    std::optional<int> Mode;
    QString Traffic;
    bool End;
};

class PlanCommandWordsTest : public ::testing::TestWithParam<TPlanCase> {};

TEST_P(PlanCommandWordsTest, Plans) {
    const TPlanCase& c = GetParam();
    const TCommandPlan plan = PlanCommandWords(c.Lines);
    EXPECT_EQ(plan.Mode, c.Mode);
    EXPECT_EQ(plan.TrafficFile, c.Traffic);
    EXPECT_EQ(plan.End, c.End);
}

const std::optional<int> None;

INSTANTIATE_TEST_SUITE_P(
    Table, PlanCommandWordsTest,
    ::testing::Values(
        TPlanCase{"NoLines", {}, None, {}, false},
        TPlanCase{"NameAndValueIgnoreCase", {"/m=hs"}, 0, {}, false},
        TPlanCase{"HighSpeedPlus", {"/M=HSP"}, 1, {}, false},
        TPlanCase{"MixedCasePlus", {"/M=hSp"}, 1, {}, false},
        TPlanCase{"NoLimit", {"/M=NL"}, 2, {}, false},
        TPlanCase{"FirstModeLineCounts", {"/M=NL", "/M=HS"}, 2, {}, false},
        TPlanCase{"FirstModeLineCountsEvenWhenInvalid", {"/M=XX", "/M=HS"}, None, {}, false},
        TPlanCase{"EmptyMode", {"/M="}, None, {}, false},
        TPlanCase{"ModeValueNotTrimmed", {"/M= HS"}, None, {}, false},
        TPlanCase{"ModeNameNotTrimmed", {"/M =HS"}, None, {}, false},
        TPlanCase{"BareModeWord", {"/M"}, None, {}, false},
        TPlanCase{"NonAsciiLetterIsNoCaseMatch", {QString::fromUtf8("/M=Ｎl")}, None, {}, false},
        TPlanCase{"EmptyTraffic", {"/T="}, None, {}, false},
        TPlanCase{"TrafficSplitsAtFirstEquals", {"/T=traffic=1.csv"}, None, "traffic=1.csv", false},
        TPlanCase{"TrafficKeepsBlanks", {"/t= a.csv "}, None, " a.csv ", false},
        TPlanCase{"FirstTrafficLineCounts", {"/T=a.csv", "/T=b.csv"}, None, "a.csv", false},
        TPlanCase{"EndBare", {"/X"}, None, {}, true},
        TPlanCase{"EndLowerCase", {"/x"}, None, {}, true},
        TPlanCase{"EndWithValueIgnored", {"/X=1"}, None, {}, false},
        TPlanCase{"EndWithBlankIgnored", {"/X "}, None, {}, false},
        TPlanCase{"CloseIsNotLookedAt", {"/C"}, None, {}, false},
        TPlanCase{"UnknownWordsIgnored", {"/Q=1", "hello", "-x", "/MX=HS"}, None, {}, false},
        TPlanCase{"AllInAnyOrder", {"/X", "/T=t.csv", "/M=NL"}, 2, "t.csv", true}),
    [](const ::testing::TestParamInfo<TPlanCase>& i) { return std::string(i.param.Label); });

TEST(PlanCommandWordsTest, TheHistoryFileIsAWordOfItsOwn) {
    EXPECT_EQ(PlanCommandWords({"/T=t.csv", "/h=u.csv", "/H=v.csv"}).HistoryFile, "u.csv");
    EXPECT_EQ(PlanCommandWords({"/T=t.csv", "/h=u.csv"}).TrafficFile, "t.csv");
    EXPECT_EQ(PlanCommandWords({"/H="}).HistoryFile, "");
    EXPECT_EQ(PlanCommandWords({"/HX=u.csv", "/H"}).HistoryFile, "");
}

TEST(ParamKeyExistsInTest, WholeParameterWithoutAsciiCase) {
    EXPECT_TRUE(ParamKeyExistsIn({"/M=HS", "/c"}, u"/C"));
    EXPECT_TRUE(ParamKeyExistsIn({"/C"}, u"/C"));
    EXPECT_FALSE(ParamKeyExistsIn({"/C=1", "/CX", " /C"}, u"/C"));
    EXPECT_FALSE(ParamKeyExistsIn({}, u"/C"));
}

TEST(AbsolutiseTrafficPathsTest, RewritesRelativeTrafficFilesOnly) {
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
    const QStringList want = {
        "/T=/home/u/traffic.csv", "/t=/home/u/sub/t=1.csv", "/T=/abs/t.csv", "/T=", "/M=NL", "/X",
        "/TX=a.csv", "data.csv", QString::fromUtf8("/T=/home/u/データ.csv"),
        // Names Qt reads as resources are plain relative names here.
        "/T=/home/u/:/t.csv", "/T=/home/u/:t.csv", "/h=/home/u/usage.csv", "/H=/abs/u.csv"};
    EXPECT_EQ(AbsolutiseTrafficPaths(in, "/home/u"), want);
    EXPECT_EQ(AbsolutiseTrafficPaths({"/T=t.csv"}, "/"), QStringList{"/T=/t.csv"});
}

}  // namespace
