/*
 * Checks size and number formatting, blank-text tests, text replacement, parameter lookup and
 * folder lookup. The larger tests hold a table of inputs and expected results and loop over it,
 * streaming the input into the failure message so that a failing row can be found. The folder
 * tests steer the code through environment variables, which belong to the whole process, so
 * TEnvGuard puts the old values back when its scope ends. One parameter test also needs that no
 * QCoreApplication exists when it begins.
 */
#include "common/CommonLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Named after the group separator, not the decimal sign: US English writes 1,024 and German writes
// 1.024. Passing them explicitly keeps the results independent of the machine's own locale.
const QLocale CommaLocale(QLocale::English, QLocale::UnitedStates);
const QLocale DotLocale(QLocale::German, QLocale::Germany);

// Sets or unsets one environment variable for the life of the object.
class TEnvGuard {
public:
    TEnvGuard(const char* AName, std::optional<QByteArray> AValue) : FName(AName) {
        // qgetenv gives an empty array both for an unset and for an empty variable, so the set
        // state is asked first. FOld stays nullopt for an unset variable. This must happen before
        // Apply overwrites the value.
        if (qEnvironmentVariableIsSet(AName)) {
            FOld = qgetenv(AName);
        }
        Apply(AValue);
    }
    // With FOld at nullopt this removes the variable again instead of leaving it behind as empty.
    ~TEnvGuard() { Apply(FOld); }

private:
    void Apply(const std::optional<QByteArray>& AValue) {
        if (AValue) {
            qputenv(FName, *AValue);
        } else {
            qunsetenv(FName);
        }
    }
    // Only the pointer is kept and the destructor still uses it, so the name must outlive the
    // guard. The tests pass string literals.
    const char* FName;
    std::optional<QByteArray> FOld;
};

}  // namespace

TEST(KByte1024, Table) {
    struct TCase {
        qint64 Count;
        bool Mb, Gb, NoBlank;
        const char* Expected;
    };
    // A larger unit starts only above 1024 of the smaller one: 1024 stays in bytes, 1025 becomes
    // KB. The expected numbers are the count divided by the unit, cut to a whole number, plus one
    // if the count is not a multiple of 1024. So 1048577 gives 1 + 1 = 2 MB, while 1049600 (1025 *
    // 1024) gives 1 MB. Negative counts give an empty text.
    const TCase cases[] = {
        // megabytes allowed, gigabytes not, with a blank
        {.Count = 0, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "0 B"},
        {.Count = 1, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "1 B"},
        {.Count = 1024, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "1024 B"},
        {.Count = 1025, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "2 KB"},
        {.Count = 2048, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "2 KB"},
        {.Count = 1048576, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "1,024 KB"},
        {.Count = 1048577, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "2 MB"},
        {.Count = 1049600, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "1 MB"},
        {.Count = 1073741824, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "1,024 MB"},
        {.Count = 1073741825, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "1,025 MB"},
        {.Count = 5000000000, .Mb = true, .Gb = false, .NoBlank = false, .Expected = "4,769 MB"},
        {.Count = -1, .Mb = true, .Gb = false, .NoBlank = false, .Expected = ""},
        {.Count = std::numeric_limits<qint64>::min(),
         .Mb = true,
         .Gb = true,
         .NoBlank = false,
         .Expected = ""},
        // gigabytes allowed
        {.Count = 1073741824, .Mb = true, .Gb = true, .NoBlank = false, .Expected = "1,024 MB"},
        {.Count = 1073741825, .Mb = true, .Gb = true, .NoBlank = false, .Expected = "2 GB"},
        {.Count = 1074790400, .Mb = true, .Gb = true, .NoBlank = false, .Expected = "1 GB"},
        {.Count = 5000000000, .Mb = true, .Gb = true, .NoBlank = false, .Expected = "5 GB"},
        {.Count = 1099511627776LL * 5,
         .Mb = true,
         .Gb = true,
         .NoBlank = false,
         .Expected = "5,120 GB"},
        // gigabytes without megabytes: kilobytes up to and including 1 GB
        {.Count = 1048577, .Mb = false, .Gb = true, .NoBlank = false, .Expected = "1,025 KB"},
        {.Count = 1073741824,
         .Mb = false,
         .Gb = true,
         .NoBlank = false,
         .Expected = "1,048,576 KB"},
        {.Count = 1073741825, .Mb = false, .Gb = true, .NoBlank = false, .Expected = "2 GB"},
        // neither
        {.Count = 5000000000,
         .Mb = false,
         .Gb = false,
         .NoBlank = false,
         .Expected = "4,882,813 KB"},
        // no blank
        {.Count = 2048, .Mb = true, .Gb = false, .NoBlank = true, .Expected = "2KB"},
        {.Count = 100, .Mb = true, .Gb = false, .NoBlank = true, .Expected = "100B"},
        {.Count = 5000000000, .Mb = true, .Gb = true, .NoBlank = true, .Expected = "5GB"},
    };
    // The result is turned into a std::string so that the comparison with the const char* is by
    // content and a failure prints readable text.
    for (const TCase& c : cases) {
        EXPECT_EQ(KByte1024(c.Count, c.Mb, c.Gb, c.NoBlank, CommaLocale).toStdString(), c.Expected)
            << c.Count << " mb=" << c.Mb << " gb=" << c.Gb << " noBlank=" << c.NoBlank;
    }
}

TEST(KByte1024, GroupingFollowsLocaleButNotInBytes) {
    EXPECT_EQ(KByte1024(1048576, true, false, false, DotLocale), "1.024 KB");
    // Counts shown in bytes reach 1024 at most and are written without a separator in either
    // locale.
    EXPECT_EQ(KByte1024(1024, true, false, false, DotLocale), "1024 B");
    // Locales with other digit shapes or group sizes still give ASCII digits in threes.
    EXPECT_EQ(KByte1024(1073741824, false, false, false, QLocale(QLocale::Hindi, QLocale::India)),
              "1,048,576 KB");
}

TEST(IntToCommaStr, Table) {
    struct TCase {
        qint64 Value;
        const char* Comma;
        const char* Dot;
    };
    // The sign does not count as a digit when grouping, so -999 stays without a separator. The
    // smallest qint64 has a magnitude one above the largest, so it cannot be negated within the
    // type; its row covers that edge.
    const TCase cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {-1234, "-1,234", "-1.234"},
        {-999, "-999", "-999"},
        {1234567, "1,234,567", "1.234.567"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807",
         "9.223.372.036.854.775.807"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808",
         "-9.223.372.036.854.775.808"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IntToCommaStr(c.Value, CommaLocale).toStdString(), c.Comma) << c.Value;
        EXPECT_EQ(IntToCommaStr(c.Value, DotLocale).toStdString(), c.Dot) << c.Value;
    }
}

TEST(IntToCommaStr, SystemLocaleGroupsEvenForC) {
    // The C locale omits group separators by default; grouping must not depend on that.
    const QString sep = QLocale::system().groupSeparator();
    // With an empty separator the expectations below would ask for plain digits, so the test stops
    // here instead.
    ASSERT_FALSE(sep.isEmpty());
    // Leaving out the locale argument must give the same separator as the system locale.
    EXPECT_EQ(IntToCommaStr(1234567), "1" + sep + "234" + sep + "567");
    EXPECT_EQ(KByte1024(1048576, true, false, false), "1" + sep + "024 KB");
}

TEST(StrIsNull, Table) {
    struct TCase {
        const char16_t* Text;
        bool Trim;
        bool IsNull;
    };
    // Trimming removes blanks and control characters up to U+0020, among them \x01 and \x1F. It
    // keeps \x7F, the no-break space and the ideographic space, so a text of just these is not
    // null. QString::trimmed() draws the line elsewhere: it keeps \x01 and strips U+00A0 and
    // U+3000.
    const TCase cases[] = {
        {u"", false, true},
        {u"", true, true},
        {u" \t \t", true, true},
        {u" \t \t", false, false},
        {u"\r\n\x01\x1F ", true, true},
        {u"\x7F", true, false},
        {u"\u3000", true, false},
        {u"\u00A0", true, false},
        {u"  x  ", true, false},
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(StrIsNull(text, c.Trim), c.IsNull) << text.toStdString() << " trim=" << c.Trim;
        // StrIsNotNull must be the exact opposite of StrIsNull for the same trim flag.
        EXPECT_EQ(StrIsNotNull(text, c.Trim), !c.IsNull) << text.toStdString();
    }
}

TEST(StrReplace, Table) {
    struct TCase {
        const char* Text;
        const char* OldPattern;
        const char* NewPattern;
        // With All false only the leftmost match is replaced. With CaseSensitive false the match
        // ignores case, but text that is not replaced keeps its own case, as "%Version%" does in
        // the fifth row.
        bool CaseSensitive, All;
        const char* Expected;
    };
    // An empty pattern matches nothing and leaves the text as it is. An empty replacement deletes
    // the match.
    const TCase cases[] = {
        {.Text = "v=%VERSION%, %VERSION%",
         .OldPattern = "%VERSION%",
         .NewPattern = "1.0",
         .CaseSensitive = true,
         .All = true,
         .Expected = "v=1.0, 1.0"},
        {.Text = "v=%VERSION%, %VERSION%",
         .OldPattern = "%VERSION%",
         .NewPattern = "1.0",
         .CaseSensitive = true,
         .All = false,
         .Expected = "v=1.0, %VERSION%"},
        {.Text = "v=%version%",
         .OldPattern = "%VERSION%",
         .NewPattern = "1.0",
         .CaseSensitive = true,
         .All = true,
         .Expected = "v=%version%"},
        {.Text = "v=%version% %Version%",
         .OldPattern = "%VERSION%",
         .NewPattern = "1.0",
         .CaseSensitive = false,
         .All = true,
         .Expected = "v=1.0 1.0"},
        {.Text = "v=%version% %Version%",
         .OldPattern = "%VERSION%",
         .NewPattern = "1.0",
         .CaseSensitive = false,
         .All = false,
         .Expected = "v=1.0 %Version%"},
        // replaced text is not scanned again, scanning goes left to right
        {.Text = "aaa",
         .OldPattern = "a",
         .NewPattern = "aa",
         .CaseSensitive = true,
         .All = true,
         .Expected = "aaaaaa"},
        {.Text = "aaaa",
         .OldPattern = "aa",
         .NewPattern = "a",
         .CaseSensitive = true,
         .All = true,
         .Expected = "aa"},
        {.Text = "abab",
         .OldPattern = "ab",
         .NewPattern = "b",
         .CaseSensitive = true,
         .All = true,
         .Expected = "bb"},
        {.Text = "xyz",
         .OldPattern = "",
         .NewPattern = "-",
         .CaseSensitive = true,
         .All = true,
         .Expected = "xyz"},
        {.Text = "",
         .OldPattern = "a",
         .NewPattern = "b",
         .CaseSensitive = true,
         .All = true,
         .Expected = ""},
        {.Text = "abc",
         .OldPattern = "abc",
         .NewPattern = "",
         .CaseSensitive = true,
         .All = true,
         .Expected = ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(
            StrReplace(c.Text, c.OldPattern, c.NewPattern, c.CaseSensitive, c.All).toStdString(),
            c.Expected)
            << c.Text << " / " << c.OldPattern;
    }
}

TEST(ParamKeyExists, Table) {
    struct TCase {
        QStringList Params;
        bool Expected;
    };
    // The key must equal a whole parameter apart from case. Nothing is trimmed, and a value after
    // the key, as in "/C=1", makes it a different parameter. The position in the list does not
    // matter.
    const TCase cases[] = {
        {{"/c"}, true},    {{"/C"}, true},   {{"/M=NL", "/c"}, true}, {{"/c", "/M=NL"}, true},
        {{"/C=1"}, false}, {{"/CX"}, false}, {{" /C"}, false},        {{"/C "}, false},
        {{"C"}, false},    {{}, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ParamKeyExists("/C", c.Params), c.Expected) << c.Params.join(' ').toStdString();
    }
    // Only A to Z fold: other letters must match exactly.
    EXPECT_TRUE(ParamKeyExists("/ÄX", {"/Äx"}));
    EXPECT_FALSE(ParamKeyExists("/ÄX", {"/äX"}));
    EXPECT_FALSE(ParamKeyExists("/K", {"/\u212A"}));  // Kelvin sign folds to k in Unicode
}

TEST(ParamKeyExists, ApplicationArgumentsSkipTheProgramPath) {
    EXPECT_FALSE(ParamKeyExists("/C"));  // no application object yet
    // QCoreApplication takes argc by reference and keeps using argv, so these locals are declared
    // before the object and outlive it. The arguments are arrays because argv needs writable char
    // pointers.
    int argc = 3;
    char arg0[] = "/C";
    char arg1[] = "/T=x";
    char arg2[] = "/x";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    QCoreApplication app(argc, argv);
    // "/C" stands only in argv[0], the place of the program path, so it must not be found. "/x" in
    // argv[2] is found by the next check, ignoring case.
    EXPECT_FALSE(ParamKeyExists("/C"));
    EXPECT_TRUE(ParamKeyExists("/X"));
}

TEST(GetSpecialFolder, AppDataFromEnvironment) {
    struct TCase {
        std::optional<QByteArray> ConfigHome;
        std::optional<QByteArray> Home;
        const char* Expected;
    };
    // XDG_CONFIG_HOME counts only if it is an absolute path; unset, empty or relative values fall
    // back to HOME plus "/.config". HOME must be absolute as well, or the result is empty. A
    // trailing slash is dropped, except from the root "/" itself.
    const TCase cases[] = {
        {"/tmp/cfg", "/home/u", "/tmp/cfg"},
        {"/tmp/cfg/", "/home/u", "/tmp/cfg"},
        {"/", "/home/u", "/"},
        {"", "/home/u", "/home/u/.config"},
        {std::nullopt, "/home/u/", "/home/u/.config"},
        {"relative/cfg", "/home/u", "/home/u/.config"},
        {std::nullopt, std::nullopt, ""},
        {"", "", ""},
        {"", "relative", ""},
    };
    for (const TCase& c : cases) {
        // Both guards end with each pass, so every row starts from the original environment. They
        // need names: an unnamed temporary would restore the variable at the end of its own
        // statement.
        TEnvGuard config("XDG_CONFIG_HOME", c.ConfigHome);
        TEnvGuard home("HOME", c.Home);
        EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA).toStdString(), c.Expected)
            << c.ConfigHome.value_or("(unset)").constData() << " "
            << c.Home.value_or("(unset)").constData();
    }
    // The guards are gone by now, so this has to hold whatever the real environment contains.
    EXPECT_EQ(GetSpecialFolder(0x05), "");
}

TEST(GetFolder_UserApp, CreatesOnlyWhenAsked) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // Points the lookup at the temporary folder, so the real configuration folder is not touched.
    // Declared after base, the guard restores the variable before the folder is deleted.
    TEnvGuard config("XDG_CONFIG_HOME", base.path().toLocal8Bit());
    const QString expected = base.path() + "/Roamlet";

    EXPECT_EQ(GetFolder_UserApp("Roamlet", false), expected);
    // The path is returned without the flag too, but nothing may appear on disk.
    EXPECT_FALSE(QFileInfo::exists(expected));

    // "Roamlet" does not exist at this point, so one call has to create both levels.
    EXPECT_EQ(GetFolder_UserApp("Roamlet/deeper", true), expected + "/deeper");
    EXPECT_TRUE(QFileInfo(expected + "/deeper").isDir());

    // An existing folder is left as it is, contents included.
    QFile marker(expected + "/deeper/keep");
    // The empty file shows whether the second call below keeps the folder or makes it anew.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(GetFolder_UserApp("Roamlet/deeper", true), expected + "/deeper");
    EXPECT_TRUE(QFileInfo::exists(expected + "/deeper/keep"));
}

TEST(GetFolder_UserApp, MissingBaseCreatesParentsAndLinkCountsAsFolder) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // Neither "not" nor "yet" exists, so the call has to create the base folder before the
    // application's own.
    TEnvGuard config("XDG_CONFIG_HOME", (base.path() + "/not/yet").toLocal8Bit());
    EXPECT_EQ(GetFolder_UserApp("Roamlet", true), base.path() + "/not/yet/Roamlet");
    EXPECT_TRUE(QFileInfo(base.path() + "/not/yet/Roamlet").isDir());

    ASSERT_TRUE(QDir(base.path()).mkdir("target"));
    // The link can be made only because the earlier call created "not/yet".
    ASSERT_TRUE(QFile::link(base.path() + "/target", base.path() + "/not/yet/Linked"));
    EXPECT_EQ(GetFolder_UserApp("Linked", true), base.path() + "/not/yet/Linked");
    // The link must still be a link: a call that asks for creation accepts it as the folder and
    // does not replace it.
    EXPECT_TRUE(QFileInfo(base.path() + "/not/yet/Linked").isSymLink());
}

TEST(GetFolder_UserApp, UndeterminedBaseGivesDelimiterAndName) {
    TEnvGuard config("XDG_CONFIG_HOME", std::nullopt);
    TEnvGuard home("HOME", std::nullopt);
    // The base is empty here, so only the delimiter and the name remain. The flag stays false
    // because this path lies directly under the file system root.
    EXPECT_EQ(GetFolder_UserApp("Roamlet", false), "/Roamlet");
}
