/*
 * Checks, down to the byte, how TSettingsFile reads and writes INI text. The larger tests are
 * tables: a loop puts a case's bytes at FPath, calls TSettingsFile, and compares the value
 * returned or the whole file with the case's expectation. Reads never fail towards the caller but
 * give the default passed in. Writes either change their own lines and nothing else, or throw
 * ESettingsWriteError and leave the file as it was. Reading and writing have to agree on which
 * line a name means, so the write tests also read their values back.
 */
#include "shell/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>
#include <optional>

#include "support/IniFileFixture.h"

namespace {

// U+FEFF in UTF-8. At the start of a file it is not part of the first line, so a "[S]" behind it
// is still a header, and a write leaves it in place.
const QByteArray Bom("\xEF\xBB\xBF");

// Byte strings that hold NUL bytes.
template <std::size_t N>
QByteArray Raw(const char (&AText)[N]) {
    // N counts the literal's closing NUL, hence N - 1: "[S\0]\nK=1\n" has N = 10 and gives 9
    // bytes. Building from a plain char pointer would stop at the first NUL and cut the case
    // short.
    return QByteArray(AText, qsizetype(N - 1));
}

class SettingsFileTest : public TIniFileFixture {
protected:
    // "<def>" tells a missing key from an empty one: "K=" reads as "", an absent K as "<def>".
    QString Read(const char* ASection, const char* AKey) const {
        return TSettingsFile(FPath).ReadString(ASection, AKey, "<def>");
    }
};

TEST_F(SettingsFileTest, MissingFileSectionOrKeyGivesDefaultsAndCreatesNothing) {
    TSettingsFile ini(FPath);
    EXPECT_EQ(ini.ReadString("TaskTray", "UpdateSec", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("TaskTray", "UpdateSec", 10), 10);
    EXPECT_EQ(ini.ReadInt64("Traffic", "W2Down", -7), -7);
    EXPECT_TRUE(ini.ReadBool("TaskTray", "SignalVisible", true));
    EXPECT_FALSE(ini.ReadBool("TaskTray", "SignalVisible", false));
    // Reading must not leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(FPath));

    // UpdateSec exists here, but under Other. A lookup that ignored section borders would return
    // 30 instead of the default 10.
    Put("[Other]\nUpdateSec=30\n[TaskTray]\nSignalVisible=0\n");
    EXPECT_EQ(ini.ReadInteger("Missing", "UpdateSec", 10), 10);
    EXPECT_EQ(ini.ReadInteger("TaskTray", "UpdateSec", 10), 10);

    // A folder in the file's place reads as no file.
    const TSettingsFile folder(FDir.path());
    EXPECT_EQ(folder.ReadInteger("TaskTray", "UpdateSec", 10), 10);
}

// Names match without regard to case, blanks around names and values are dropped, the first '='
// splits the line, and the first match wins. A line that holds a NUL or invalid UTF-8 is passed
// over as a whole, so a later good line with the same key counts.
TEST_F(SettingsFileTest, ReadsStringsTheConventionalWay) {
    struct TCase {
        const char* Name;
        QByteArray Content;
        const char* Section;
        const char* Key;
        const char* Expected;
    };
    // Some results need tracing. In "[S]\nA=1\n[s]\nK=2" the search for K ends with the first S,
    // so the second one's K is not seen and the default comes back. In "[S]\n[T\nK=1" the broken
    // header still closes S, which leaves K in no section. "[S]\rK=1" is a single line: a header
    // followed by ignored text, with no key in it.
    const TCase cases[] = {
        {.Name = "LF",
         .Content = "[TaskTray]\nUpdateSec=30\n",
         .Section = "TaskTray",
         .Key = "UpdateSec",
         .Expected = "30"},
        {.Name = "CR LF",
         .Content = "[TaskTray]\r\nUpdateSec=30\r\n",
         .Section = "TaskTray",
         .Key = "UpdateSec",
         .Expected = "30"},
        {.Name = "no final line end",
         .Content = "[S]\nK=v",
         .Section = "S",
         .Key = "K",
         .Expected = "v"},
        {.Name = "names ignore case",
         .Content = "[tasktray]\nupdatesec=30\n",
         .Section = "TaskTray",
         .Key = "UpdateSec",
         .Expected = "30"},
        {.Name = "non-ASCII names ignore case",
         .Content = "[Ärger]\nKÖR=1\n",
         .Section = "äRGER",
         .Key = "kör",
         .Expected = "1"},
        {.Name = "blanks and tabs trimmed",
         .Content = "  [ S ]\t\n \tK \t=\t a b \t\n",
         .Section = "S",
         .Key = "K",
         .Expected = "a b"},
        {.Name = "asked names trimmed",
         .Content = "[S]\nK=1\n",
         .Section = " S\t",
         .Key = "\tK ",
         .Expected = "1"},
        {.Name = "quotes are literal",
         .Content = "[S]\nK=\"a\"\n",
         .Section = "S",
         .Key = "K",
         .Expected = "\"a\""},
        {.Name = "first = splits",
         .Content = "[S]\nK=a=b\n",
         .Section = "S",
         .Key = "K",
         .Expected = "a=b"},
        {.Name = "empty value", .Content = "[S]\nK=\n", .Section = "S", .Key = "K", .Expected = ""},
        {.Name = "UTF-8 value",
         .Content = "[S]\nK=日本語\n",
         .Section = "S",
         .Key = "K",
         .Expected = "日本語"},
        {.Name = "BOM", .Content = Bom + "[S]\nK=1\n", .Section = "S", .Key = "K", .Expected = "1"},
        {.Name = "text after bracket",
         .Content = "[S] ; note\nK=1\n",
         .Section = "S",
         .Key = "K",
         .Expected = "1"},
        {.Name = "other section's key",
         .Content = "[A]\nK=1\n[B]\nX=2\n",
         .Section = "B",
         .Key = "K",
         .Expected = "<def>"},
        {.Name = "key before any section",
         .Content = "K=1\n[S]\nX=2\n",
         .Section = "S",
         .Key = "K",
         .Expected = "<def>"},
        {.Name = "comments are no keys",
         .Content = "[S]\n;K=1\n # K=2\nK=3\n",
         .Section = "S",
         .Key = "K",
         .Expected = "3"},
        {.Name = "duplicate key: first",
         .Content = "[S]\nK=1\nk=2\n",
         .Section = "S",
         .Key = "K",
         .Expected = "1"},
        {.Name = "duplicate section: first",
         .Content = "[S]\nA=1\n[s]\nK=2\n",
         .Section = "S",
         .Key = "K",
         .Expected = "<def>"},
        {.Name = "unclosed header ends section",
         .Content = "[S]\n[T\nK=1\n",
         .Section = "S",
         .Key = "K",
         .Expected = "<def>"},
        {.Name = "unclosed header names nothing",
         .Content = "[S\nK=1\n",
         .Section = "S",
         .Key = "K",
         .Expected = "<def>"},
        {.Name = "lone CR is no line end",
         .Content = "[S]\rK=1\n",
         .Section = "S",
         .Key = "K",
         .Expected = "<def>"},
        {.Name = "invalid UTF-8 line skipped",
         .Content = "[S]\nK=\xff\nK=2\n",
         .Section = "S",
         .Key = "K",
         .Expected = "2"},
        {.Name = "NUL line skipped",
         .Content = Raw("[S]\nK=a\0b\nK=2\n"),
         .Section = "S",
         .Key = "K",
         .Expected = "2"},
        {.Name = "NUL in header",
         .Content = Raw("[S\0]\nK=1\n"),
         .Section = "S",
         .Key = "K",
         .Expected = "<def>"},
    };
    for (const TCase& c : cases) {
        Put(c.Content);
        // Expected holds UTF-8 bytes, so it is decoded before the comparison.
        EXPECT_EQ(Read(c.Section, c.Key), QString::fromUtf8(c.Expected)) << c.Name;
    }
}

// A number counts only if the whole text parses and fits the type asked for; otherwise the default
// is returned, with no partial value, clamping or wrapping. "30s" thus gives 10 and not 30.
TEST_F(SettingsFileTest, ReadsNumbersAndBooleans) {
    struct TCase {
        const char* Value;
        qint32 Int32;  // default 10
        qint64 Int64;  // default -1
        // The same text read with both defaults. Equal results mean the text decided; true here
        // and false in the next field mean it was no usable number and the default came through.
        bool BoolDefTrue;
        bool BoolDefFalse;
    };
    // Hexadecimal may start with "0x", "$" or "x": "0x1E" is 16 + 14 = 30 and "$1f" is 16 + 15 =
    // 31. 2147483648 is one above the largest qint32, so ReadInteger falls back to 10 while
    // ReadInt64 returns it. ReadBool follows the 32-bit range too: that value gives the default,
    // whereas -2147483648 still fits and is true. Words such as "false" are not booleans here, so
    // with a default of true they read as true.
    const TCase cases[] = {
        {.Value = "30", .Int32 = 30, .Int64 = 30, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = "0", .Int32 = 0, .Int64 = 0, .BoolDefTrue = false, .BoolDefFalse = false},
        {.Value = "2", .Int32 = 2, .Int64 = 2, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = "-5", .Int32 = -5, .Int64 = -5, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = "+7", .Int32 = 7, .Int64 = 7, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = " 30 ", .Int32 = 30, .Int64 = 30, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = "0x1E", .Int32 = 30, .Int64 = 30, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = "$1f", .Int32 = 31, .Int64 = 31, .BoolDefTrue = true, .BoolDefFalse = true},
        {.Value = "x0", .Int32 = 0, .Int64 = 0, .BoolDefTrue = false, .BoolDefFalse = false},
        {.Value = "", .Int32 = 10, .Int64 = -1, .BoolDefTrue = true, .BoolDefFalse = false},
        {.Value = "abc", .Int32 = 10, .Int64 = -1, .BoolDefTrue = true, .BoolDefFalse = false},
        {.Value = "false", .Int32 = 10, .Int64 = -1, .BoolDefTrue = true, .BoolDefFalse = false},
        {.Value = "1.5", .Int32 = 10, .Int64 = -1, .BoolDefTrue = true, .BoolDefFalse = false},
        {.Value = "\"30\"", .Int32 = 10, .Int64 = -1, .BoolDefTrue = true, .BoolDefFalse = false},
        {.Value = "30s", .Int32 = 10, .Int64 = -1, .BoolDefTrue = true, .BoolDefFalse = false},
        {.Value = "2147483648",
         .Int32 = 10,
         .Int64 = 2147483648LL,
         .BoolDefTrue = true,
         .BoolDefFalse = false},
        {.Value = "-2147483648",
         .Int32 = std::numeric_limits<qint32>::min(),
         .Int64 = -2147483648LL,
         .BoolDefTrue = true,
         .BoolDefFalse = true},
        {.Value = "9223372036854775807",
         .Int32 = 10,
         .Int64 = std::numeric_limits<qint64>::max(),
         .BoolDefTrue = true,
         .BoolDefFalse = false},
        {.Value = "9223372036854775808",
         .Int32 = 10,
         .Int64 = -1,
         .BoolDefTrue = true,
         .BoolDefFalse = false},
    };
    for (const TCase& c : cases) {
        Put(QByteArray("[S]\nK=") + c.Value + "\n");
        const TSettingsFile ini(FPath);
        // The two integer defaults differ, 10 here and -1 below, so a fallback shows which method
        // it came from.
        EXPECT_EQ(ini.ReadInteger("S", "K", 10), c.Int32) << c.Value;
        EXPECT_EQ(ini.ReadInt64("S", "K", -1), c.Int64) << c.Value;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.BoolDefTrue) << c.Value;
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.BoolDefFalse) << c.Value;
    }
}

// An update replaces the text from the value to the line's end and keeps what stands before it: "
// updatesec = 10  " becomes "  updatesec = 30", with the user's own spelling and spacing but
// without the trailing blanks. Names are written as asked for, trimmed, only when a new line or
// header is needed.
TEST_F(SettingsFileTest, WriteChangesOnlyItsKey) {
    struct TCase {
        const char* Name;
        std::optional<QByteArray> Before;  // nullopt: no file
        const char* Section;
        const char* Key;
        const char* Value;
        // The whole file is compared, so a changed comment, blank line or line end elsewhere fails
        // the case.
        QByteArray After;
    };
    // New lines take the line end the file already uses, and CR LF if it has none: "[A]" gains
    // "\r\nK=v\r\n", but "[A]\nx=1" gains "\nK=v\n". A new key goes behind the section's last line
    // that is neither blank nor comment, so "; about B" stays next to [B]. A new section is set
    // off by one blank line, unless the file is empty or already ends in one. With duplicates the
    // first is changed, because that is the one a read finds. An undecodable "K=\xff" is no match:
    // it stays, and a new K line follows it.
    const TCase cases[] = {
        {.Name = "new file",
         .Before = std::nullopt,
         .Section = "TaskTray",
         .Key = "UpdateSec",
         .Value = "30",
         .After = "[TaskTray]\r\nUpdateSec=30\r\n"},
        {.Name = "empty file",
         .Before = "",
         .Section = "S",
         .Key = "K",
         .Value = "v",
         .After = "[S]\r\nK=v\r\n"},
        {.Name = "BOM only",
         .Before = Bom,
         .Section = "S",
         .Key = "K",
         .Value = "v",
         .After = Bom + "[S]\r\nK=v\r\n"},
        {.Name = "update in place, LF",
         .Before =
             "; top\n[A]\nx=1\n\n[TaskTray]\nSignalVisible=1\nUpdateSec=10\nOther=z\n\n[B]\ny=2\n",
         .Section = "TaskTray",
         .Key = "UpdateSec",
         .Value = "30",
         .After =
             "; top\n[A]\nx=1\n\n[TaskTray]\nSignalVisible=1\nUpdateSec=30\nOther=z\n\n[B]\ny=2\n"},
        {.Name = "update in place, CR LF, hand spacing kept",
         .Before = "[tasktray]\r\n  updatesec = 10  \r\nZ=1\r\n",
         .Section = "TaskTray",
         .Key = "UpdateSec",
         .Value = "30",
         .After = "[tasktray]\r\n  updatesec = 30\r\nZ=1\r\n"},
        {.Name = "update empty value",
         .Before = "[S]\nK=\n[T]\n",
         .Section = "S",
         .Key = "K",
         .Value = "v",
         .After = "[S]\nK=v\n[T]\n"},
        {.Name = "update last line without line end",
         .Before = "[S]\nK=1",
         .Section = "S",
         .Key = "K",
         .Value = "22",
         .After = "[S]\nK=22"},
        {.Name = "update keeps BOM",
         .Before = Bom + "[S]\r\nK=1\r\n",
         .Section = "S",
         .Key = "K",
         .Value = "2",
         .After = Bom + "[S]\r\nK=2\r\n"},
        {.Name = "append key before blank and comment",
         .Before = "[A]\nx=1\n\n; about B\n[B]\ny=2\n",
         .Section = "a",
         .Key = "K",
         .Value = "v",
         .After = "[A]\nx=1\nK=v\n\n; about B\n[B]\ny=2\n"},
        {.Name = "append key, CR LF",
         .Before = "[A]\r\nx=1\r\n",
         .Section = "A",
         .Key = "K",
         .Value = "v",
         .After = "[A]\r\nx=1\r\nK=v\r\n"},
        {.Name = "append key to empty section",
         .Before = "[A]\n\n[B]\n",
         .Section = "A",
         .Key = "K",
         .Value = "v",
         .After = "[A]\nK=v\n\n[B]\n"},
        {.Name = "append key after line without line end",
         .Before = "[A]\nx=1",
         .Section = "A",
         .Key = "K",
         .Value = "v",
         .After = "[A]\nx=1\nK=v\n"},
        {.Name = "append key after lone header",
         .Before = "[A]",
         .Section = "A",
         .Key = "K",
         .Value = "v",
         .After = "[A]\r\nK=v\r\n"},
        {.Name = "append section, LF",
         .Before = "[A]\nx=1\n",
         .Section = "B",
         .Key = "K",
         .Value = "v",
         .After = "[A]\nx=1\n\n[B]\nK=v\n"},
        {.Name = "append section after line without line end",
         .Before = "[A]\nx=1",
         .Section = "B",
         .Key = "K",
         .Value = "v",
         .After = "[A]\nx=1\n\n[B]\nK=v\n"},
        {.Name = "append section after blank line, CR LF",
         .Before = "[A]\r\nx=1\r\n\r\n",
         .Section = "B",
         .Key = "K",
         .Value = "v",
         .After = "[A]\r\nx=1\r\n\r\n[B]\r\nK=v\r\n"},
        {.Name = "duplicate key: first updated",
         .Before = "[S]\nK=1\nk=2\n[s]\nK=3\n",
         .Section = "S",
         .Key = "K",
         .Value = "9",
         .After = "[S]\nK=9\nk=2\n[s]\nK=3\n"},
        {.Name = "duplicate section: first extended",
         .Before = "[S]\na=1\n[S]\nK=2\n",
         .Section = "S",
         .Key = "K",
         .Value = "9",
         .After = "[S]\na=1\nK=9\n[S]\nK=2\n"},
        {.Name = "unreadable key line kept",
         .Before = "[S]\nK=\xff\n",
         .Section = "S",
         .Key = "K",
         .Value = "v",
         .After = "[S]\nK=\xff\nK=v\n"},
        {.Name = "UTF-8 value",
         .Before = "[S]\nK=1\n",
         .Section = "S",
         .Key = "K",
         .Value = "日本語",
         .After = "[S]\nK=日本語\n"},
        {.Name = "names trimmed",
         .Before = "",
         .Section = " S ",
         .Key = "\tK",
         .Value = "v",
         .After = "[S]\r\nK=v\r\n"},
    };
    for (const TCase& c : cases) {
        // Clears the last case's result; without this the "new file" case, which puts nothing,
        // would start from old content.
        QFile::remove(FPath);
        if (c.Before) {
            Put(*c.Before);
        }
        TSettingsFile ini(FPath);
        ini.WriteString(c.Section, c.Key, QString::fromUtf8(c.Value));
        EXPECT_EQ(Get(), c.After) << c.Name;
        // Read through the object that wrote, so content it remembered from before the write would
        // show up here.
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<def>"), QString::fromUtf8(c.Value)) << c.Name;
    }
}

// Several keys in one save: each where WriteString would put it, in their order, or, when
// one is refused, none.
TEST_F(SettingsFileTest, SeveralKeysGoInOneSaveOrNone) {
    Put("; top\n[tasktray]\n  updatesec = 10  \nZ=1\n\n[B]\ny=2\n");
    TSettingsFile ini(FPath);
    // UpdateSec is changed where it stands. SignalVisible goes behind Z=1, and Last behind
    // SignalVisible, since by then that is the section's last line. The first New entry creates
    // the section; the second must find it there instead of adding another header.
    ini.WriteEntries({{"TaskTray", "SignalVisible", "1"},
                      {"TaskTray", "UpdateSec", "30"},
                      {"New", "A", "1"},
                      {" TaskTray ", "Last", "x"},
                      {"New", "B", "2"}});
    const QByteArray written =
        "; top\n[tasktray]\n  updatesec = 30\nZ=1\nSignalVisible=1\nLast=x\n\n[B]\ny=2\n\n"
        "[New]\nA=1\nB=2\n";
    EXPECT_EQ(Get(), written);

    // The first entry could be written by itself. It comes before the bad one so that saving entry
    // by entry would leave UpdateSec=60 behind and fail the comparison below.
    const QList<TSettingsEntry> refused = {{"TaskTray", "UpdateSec", "60"}, {"New", "K", "a\nb"}};
    EXPECT_THROW(ini.WriteEntries(refused), ESettingsWriteError);
    EXPECT_EQ(Get(), written);
    // An empty list is no error and changes nothing; for a file that does not exist it must not
    // create one either.
    ini.WriteEntries({});
    EXPECT_EQ(Get(), written);
    TSettingsFile none(FDir.filePath("None.ini"));
    none.WriteEntries({});
    EXPECT_FALSE(QFileInfo::exists(none.FileName()));
}

TEST_F(SettingsFileTest, AValueOrNameStartingWithU_FEFFIsReadBackWhole) {
    // Only the file's first bytes can be a byte-order mark; anywhere else U+FEFF is text.
    const QString mark(QChar(0xFEFF));
    TSettingsFile ini(FPath);
    ini.WriteString("S", "K", mark + "1");
    // Here the mark begins both the name and the value. A UTF-8 decoder that drops a leading mark,
    // applied to a line or to part of one, would lose it.
    ini.WriteString("S", mark + "N", mark);
    EXPECT_EQ(ini.ReadString("S", "K", "<def>"), mark + "1");
    EXPECT_EQ(ini.ReadString("S", mark + "N", "<def>"), mark);
    // The mark belongs to the name, so plain "N" is a different key and stays unknown.
    EXPECT_EQ(ini.ReadString("S", "N", "<def>"), "<def>");
}

TEST_F(SettingsFileTest, TypedWritesUseTheirTextForms) {
    TSettingsFile ini(FPath);
    ini.WriteBool("S", "On", true);
    ini.WriteBool("S", "Off", false);
    ini.WriteInteger("S", "Neg", -5);
    // The smallest value has no positive counterpart in its type, so code that negates first and
    // then prints digits would overflow.
    ini.WriteInteger("S", "Min32", std::numeric_limits<qint32>::min());
    ini.WriteInt64("S", "Big", 5000000000LL);
    ini.WriteInt64("S", "Min64", std::numeric_limits<qint64>::min());
    // Every key is new, so the lines stand in the order of the calls, under a single header.
    EXPECT_EQ(Get(),
              "[S]\r\nOn=1\r\nOff=0\r\nNeg=-5\r\nMin32=-2147483648\r\nBig=5000000000\r\n"
              "Min64=-9223372036854775808\r\n");
    // The defaults passed from here on differ from the stored values, so a read that failed could
    // not pass for a good one.
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_EQ(ini.ReadInteger("S", "Min32", 0), std::numeric_limits<qint32>::min());
    EXPECT_EQ(ini.ReadInt64("S", "Big", 0), 5000000000LL);
    EXPECT_EQ(ini.ReadInt64("S", "Min64", 0), std::numeric_limits<qint64>::min());
}

TEST_F(SettingsFileTest, WriteKeepsPermissions) {
    Put("[S]\nK=1\n");
    // Mode 0640. Qt on Unix reports the current user's rights next to the owner's, so both sets
    // are named for the equality check to hold.
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(FPath, perms));
    TSettingsFile(FPath).WriteInteger("S", "K", 2);
    EXPECT_EQ(Get(), "[S]\nK=2\n");
    // A save that puts a new file in the old one's place has to carry the mode over, or the new
    // file's default mode would show here.
    EXPECT_EQ(QFile::permissions(FPath), perms);
}

// Puts the folder's permissions back so the temporary folder can be removed.
class TPermissionGuard {
public:
    // Records the permissions as they are now, so the guard has to be made before they are
    // changed.
    explicit TPermissionGuard(QString APath)
        : FPath(std::move(APath)), FPerms(QFile::permissions(FPath)) {}
    // Runs on an early return from a failed ASSERT as well, which a plain call at the end of the
    // block would not.
    ~TPermissionGuard() { QFile::setPermissions(FPath, FPerms); }

private:
    // Must stay declared before FPerms. Members are initialised in declaration order, and FPerms
    // is read through this path after APath has been moved from.
    QString FPath;
    QFileDevice::Permissions FPerms;
};

// Expects the write to throw ESettingsWriteError with the file's path at the front of its message,
// and what() to hold the same text in UTF-8. An exception of another type is not caught here and
// fails the test by itself.
void ExpectRefused(TSettingsFile& AIni, const QString& ASection, const QString& AKey,
                   const QString& AValue, const char* AName) {
    const QString expected = AIni.FileName() + " に書き込めません";
    try {
        AIni.WriteString(ASection, AKey, AValue);
        // Reached only if WriteString returned normally.
        ADD_FAILURE() << AName << ": write not refused";
    } catch (const ESettingsWriteError& e) {
        EXPECT_EQ(e.Message(), expected) << AName;
        EXPECT_EQ(std::string(e.what()), expected.toStdString()) << AName;
    }
}

TEST_F(SettingsFileTest, RefusedWriteThrowsAndLeavesFileAlone) {
    const QByteArray original("[S]\r\nK=1\r\n");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther;
    // The execute bits let the folder still be entered, so the file in it can be read and
    // compared; creating, renaming and removing entries are what the missing write bits forbid.
    const auto readOnlyFolder = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                QFileDevice::ExeGroup | QFileDevice::ExeOther;
    TSettingsFile ini(FPath);
    {
        SCOPED_TRACE("read-only file");
        Put(original);
        ASSERT_TRUE(QFile::setPermissions(FPath, readOnly));
        // On Unix a read-only file can still be replaced by renaming another over it if the folder
        // is writable, so this refusal does not follow from how files are saved and needs a case
        // of its own.
        ExpectRefused(ini, "S", "K", "2", "read-only file");
        EXPECT_EQ(Get(), original);
        // Makes the file writable again, so that the next block's refusal comes from the folder
        // alone.
        ASSERT_TRUE(QFile::setPermissions(FPath, readOnly | QFileDevice::WriteOwner));
    }
    {
        SCOPED_TRACE("read-only folder");
        // Made before the folder is locked and gone at the end of this block, so the blocks below
        // work in a writable folder again.
        const TPermissionGuard guard(FDir.path());
        ASSERT_TRUE(QFile::setPermissions(FDir.path(), readOnlyFolder));
        ExpectRefused(ini, "S", "K", "2", "read-only folder, file there");
        EXPECT_EQ(Get(), original);
        TSettingsFile other(FDir.filePath("New.ini"));
        ExpectRefused(other, "S", "K", "2", "read-only folder, no file");
        EXPECT_FALSE(QFileInfo::exists(other.FileName()));
    }
    {
        SCOPED_TRACE("missing folder");
        TSettingsFile missing(FDir.filePath("Roamlet/Roamlet.ini"));
        ExpectRefused(missing, "S", "K", "2", "missing folder");
        // A write does not create missing parent folders, not even when it fails.
        EXPECT_FALSE(QFileInfo::exists(FDir.filePath("Roamlet")));
    }
    {
        SCOPED_TRACE("folder in the file's place");
        TSettingsFile folder(FDir.path());
        ExpectRefused(folder, "S", "K", "2", "folder as file");
    }
    // Text that would break the file's lines or could not be read back as written.
    struct TCase {
        const char* Name;
        QString Section;
        QString Key;
        QString Value;
    };
    // Written unchecked, the section "S]\nK=v\n[S" would turn into a header, a forged key line and
    // another header. The key "K=x" would give "K=x=v", which reads back as K with the value
    // "x=v"; "[K]=v" would read as a header and ";K=v" as a comment. "S]x" would end at its first
    // bracket and name S. The key " " is empty once trimmed. A lone surrogate has no UTF-8 form,
    // so it could not come back unchanged.
    const TCase cases[] = {
        {.Name = "LF in value", .Section = "S", .Key = "K", .Value = "a\nb"},
        {.Name = "CR in value", .Section = "S", .Key = "K", .Value = "a\rb"},
        {.Name = "NUL in value", .Section = "S", .Key = "K", .Value = QString("a") + QChar(u'\0')},
        {.Name = "line break in key", .Section = "S", .Key = "K\n[T]", .Value = "v"},
        {.Name = "line break in section", .Section = "S]\nK=v\n[S", .Key = "K", .Value = "v"},
        {.Name = "= in key", .Section = "S", .Key = "K=x", .Value = "v"},
        {.Name = "] in section", .Section = "S]x", .Key = "K", .Value = "v"},
        {.Name = "key like a header", .Section = "S", .Key = "[K]", .Value = "v"},
        {.Name = "key like a comment", .Section = "S", .Key = ";K", .Value = "v"},
        {.Name = "empty key", .Section = "S", .Key = " ", .Value = "v"},
        {.Name = "empty section", .Section = "", .Key = "K", .Value = "v"},
        {.Name = "lone surrogate in key",
         .Section = "S",
         .Key = QString(QChar(0xDB0D)),
         .Value = "v"},
        {.Name = "lone surrogate in section",
         .Section = QString(QChar(0xDC00)) + "S",
         .Key = "K",
         .Value = "v"},
        {.Name = "lone surrogate in value",
         .Section = "S",
         .Key = "K",
         .Value = "a" + QString(QChar(0xD800))},
    };
    for (const TCase& c : cases) {
        ExpectRefused(ini, c.Section, c.Key, c.Value, c.Name);
    }
    // One check after the loop is enough: no case restores the file, so damage done by an earlier
    // one would still be there.
    EXPECT_EQ(Get(), original);
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // would be noticed.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Roamlet.ini"})
        << "a refused write leaves no stray file";
}

// Damaged or oversized input must neither crash the reader nor yield a half-read number: a value
// of "3" followed by a NUL gives 10, not 3. Damage also stays local, so a good line behind a
// megabyte of junk is still found.
TEST_F(SettingsFileTest, HostileContentGivesDefaults) {
    const QByteArray megabyte(1 << 20, 'a');
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i) {
        // 131 is odd, so each run of 256 steps goes through all 256 byte values once, and 4096
        // bytes make 16 such runs. NULs, line ends and invalid UTF-8 are all in it, and it is the
        // same on every run, so a failure can be repeated.
        binary[i] = char((i * 131 + 7) % 256);
    }
    struct TCase {
        const char* Name;
        QByteArray Content;
        qint32 Expected;  // UpdateSec, default 10
    };
    const TCase cases[] = {
        {"NUL in value", Raw("[TaskTray]\nUpdateSec=3\0\n"), 10},
        {"NUL-only file", QByteArray(1000, '\0'), 10},
        {"invalid UTF-8 in value", "[TaskTray]\nUpdateSec=\xc3\x28\n", 10},
        {"invalid UTF-8 in key", "[TaskTray]\nUpdate\xffSec=3\n", 10},
        {"overlong UTF-8 in section", "[TaskTra\xc0\xb9]\nUpdateSec=3\n", 10},
        {"unclosed header", "[TaskTray\nUpdateSec=30\n", 10},
        {"bracket alone", "[\n]\n=\nUpdateSec=30\n", 10},
        {"binary", binary, 10},
        {"1 MB line before the key", "[TaskTray]\n" + megabyte + "\nUpdateSec=30\n", 30},
        {"1 MB key", "[TaskTray]\n" + megabyte + "=1\nUpdateSec=30\n", 30},
        {"1 MB value", "[TaskTray]\nUpdateSec=" + megabyte + "\n", 10},
        {"1 MB header", "[" + megabyte + "\nUpdateSec=30\n", 10},
    };
    for (const TCase& c : cases) {
        Put(c.Content);
        EXPECT_EQ(TSettingsFile(FPath).ReadInteger("TaskTray", "UpdateSec", 10), c.Expected)
            << c.Name;
    }
}

TEST_F(SettingsFileTest, LargeGarbageFileIsReadAndKeptWhole) {
    // About 50 MB of lines of every broken kind, with the section at the very end.
    const QByteArray junk = QByteArray("K=v\n[x\n") + Raw("\0\0=\xff\xfe\n") +
                            QByteArray(200, 'z') + "\n[TaskTray\n\r\r\n;c\n";
    QByteArray content;
    // The loop stops less than one piece of junk past 50 MB, so this much room spares it from
    // growing the buffer.
    content.reserve(50 * 1024 * 1024 + junk.size());
    while (content.size() < 50 * 1024 * 1024) {
        content += junk;
    }
    content += "[TaskTray]\nUpdateSec=30\n";
    Put(content);
    TSettingsFile ini(FPath);
    // The unclosed "[TaskTray" in every piece of junk must not count as the section, or the search
    // would end there without UpdateSec and return 10.
    EXPECT_EQ(ini.ReadInteger("TaskTray", "UpdateSec", 10), 30);
    EXPECT_TRUE(ini.ReadBool("TaskTray", "SignalVisible", true));
    // "[x" is never closed, so it names no section, though K=v lines are plentiful.
    EXPECT_EQ(ini.ReadString("x", "K", "<def>"), "<def>");

    ini.WriteBool("TaskTray", "SignalVisible", false);
    const QByteArray after = Get();
    // Compared inside EXPECT_TRUE and reported by size, because EXPECT_EQ would print both 50 MB
    // texts on failure.
    EXPECT_TRUE(after == content + "SignalVisible=0\n") << "size " << after.size();
}

}  // namespace
