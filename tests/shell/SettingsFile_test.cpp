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

const QByteArray Bom("\xEF\xBB\xBF");

// Byte strings that hold NUL bytes.
template <std::size_t N>
QByteArray Raw(const char (&AText)[N]) {
    return QByteArray(AText, qsizetype(N - 1));
}

class SettingsFileTest : public TIniFileFixture {
protected:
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
    EXPECT_FALSE(QFileInfo::exists(FPath));

    Put("[Other]\nUpdateSec=30\n[TaskTray]\nSignalVisible=0\n");
    EXPECT_EQ(ini.ReadInteger("Missing", "UpdateSec", 10), 10);
    EXPECT_EQ(ini.ReadInteger("TaskTray", "UpdateSec", 10), 10);

    // A folder in the file's place reads as no file.
    const TSettingsFile folder(FDir.path());
    EXPECT_EQ(folder.ReadInteger("TaskTray", "UpdateSec", 10), 10);
}

TEST_F(SettingsFileTest, ReadsStringsTheConventionalWay) {
    struct TCase {
        const char* Name;
        QByteArray Content;
        const char* Section;
        const char* Key;
        const char* Expected;
    };
    const TCase cases[] = {
        {"LF", "[TaskTray]\nUpdateSec=30\n", "TaskTray", "UpdateSec", "30"},
        {"CR LF", "[TaskTray]\r\nUpdateSec=30\r\n", "TaskTray", "UpdateSec", "30"},
        {"no final line end", "[S]\nK=v", "S", "K", "v"},
        {"names ignore case", "[tasktray]\nupdatesec=30\n", "TaskTray", "UpdateSec", "30"},
        {"non-ASCII names ignore case", "[Ärger]\nKÖR=1\n", "äRGER", "kör", "1"},
        {"blanks and tabs trimmed", "  [ S ]\t\n \tK \t=\t a b \t\n", "S", "K", "a b"},
        {"asked names trimmed", "[S]\nK=1\n", " S\t", "\tK ", "1"},
        {"quotes are literal", "[S]\nK=\"a\"\n", "S", "K", "\"a\""},
        {"first = splits", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"empty value", "[S]\nK=\n", "S", "K", ""},
        {"UTF-8 value", "[S]\nK=日本語\n", "S", "K", "日本語"},
        {"BOM", Bom + "[S]\nK=1\n", "S", "K", "1"},
        {"text after bracket", "[S] ; note\nK=1\n", "S", "K", "1"},
        {"other section's key", "[A]\nK=1\n[B]\nX=2\n", "B", "K", "<def>"},
        {"key before any section", "K=1\n[S]\nX=2\n", "S", "K", "<def>"},
        {"comments are no keys", "[S]\n;K=1\n # K=2\nK=3\n", "S", "K", "3"},
        {"duplicate key: first", "[S]\nK=1\nk=2\n", "S", "K", "1"},
        {"duplicate section: first", "[S]\nA=1\n[s]\nK=2\n", "S", "K", "<def>"},
        {"unclosed header ends section", "[S]\n[T\nK=1\n", "S", "K", "<def>"},
        {"unclosed header names nothing", "[S\nK=1\n", "S", "K", "<def>"},
        {"lone CR is no line end", "[S]\rK=1\n", "S", "K", "<def>"},
        {"invalid UTF-8 line skipped", "[S]\nK=\xff\nK=2\n", "S", "K", "2"},
        {"NUL line skipped", Raw("[S]\nK=a\0b\nK=2\n"), "S", "K", "2"},
        {"NUL in header", Raw("[S\0]\nK=1\n"), "S", "K", "<def>"},
    };
    for (const TCase& c : cases) {
        Put(c.Content);
        EXPECT_EQ(Read(c.Section, c.Key), QString::fromUtf8(c.Expected)) << c.Name;
    }
}

TEST_F(SettingsFileTest, ReadsNumbersAndBooleans) {
    struct TCase {
        const char* Value;
        qint32 Int32;  // default 10
        qint64 Int64;  // default -1
        bool BoolDefTrue;
        bool BoolDefFalse;
    };
    const TCase cases[] = {
        {"30", 30, 30, true, true},
        {"0", 0, 0, false, false},
        {"2", 2, 2, true, true},
        {"-5", -5, -5, true, true},
        {"+7", 7, 7, true, true},
        {" 30 ", 30, 30, true, true},
        {"0x1E", 30, 30, true, true},
        {"$1f", 31, 31, true, true},
        {"x0", 0, 0, false, false},
        {"", 10, -1, true, false},
        {"abc", 10, -1, true, false},
        {"false", 10, -1, true, false},
        {"1.5", 10, -1, true, false},
        {"\"30\"", 10, -1, true, false},
        {"30s", 10, -1, true, false},
        {"2147483648", 10, 2147483648LL, true, false},
        {"-2147483648", std::numeric_limits<qint32>::min(), -2147483648LL, true, true},
        {"9223372036854775807", 10, std::numeric_limits<qint64>::max(), true, false},
        {"9223372036854775808", 10, -1, true, false},
    };
    for (const TCase& c : cases) {
        Put(QByteArray("[S]\nK=") + c.Value + "\n");
        const TSettingsFile ini(FPath);
        EXPECT_EQ(ini.ReadInteger("S", "K", 10), c.Int32) << c.Value;
        EXPECT_EQ(ini.ReadInt64("S", "K", -1), c.Int64) << c.Value;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.BoolDefTrue) << c.Value;
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.BoolDefFalse) << c.Value;
    }
}

TEST_F(SettingsFileTest, WriteChangesOnlyItsKey) {
    struct TCase {
        const char* Name;
        std::optional<QByteArray> Before;  // nullopt: no file
        const char* Section;
        const char* Key;
        const char* Value;
        QByteArray After;
    };
    const TCase cases[] = {
        {"new file", std::nullopt, "TaskTray", "UpdateSec", "30", "[TaskTray]\r\nUpdateSec=30\r\n"},
        {"empty file", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"BOM only", Bom, "S", "K", "v", Bom + "[S]\r\nK=v\r\n"},
        {"update in place, LF",
         "; top\n[A]\nx=1\n\n[TaskTray]\nSignalVisible=1\nUpdateSec=10\nOther=z\n\n[B]\ny=2\n",
         "TaskTray", "UpdateSec", "30",
         "; top\n[A]\nx=1\n\n[TaskTray]\nSignalVisible=1\nUpdateSec=30\nOther=z\n\n[B]\ny=2\n"},
        {"update in place, CR LF, hand spacing kept", "[tasktray]\r\n  updatesec = 10  \r\nZ=1\r\n",
         "TaskTray", "UpdateSec", "30", "[tasktray]\r\n  updatesec = 30\r\nZ=1\r\n"},
        {"update empty value", "[S]\nK=\n[T]\n", "S", "K", "v", "[S]\nK=v\n[T]\n"},
        {"update last line without line end", "[S]\nK=1", "S", "K", "22", "[S]\nK=22"},
        {"update keeps BOM", Bom + "[S]\r\nK=1\r\n", "S", "K", "2", Bom + "[S]\r\nK=2\r\n"},
        {"append key before blank and comment", "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "a", "K", "v",
         "[A]\nx=1\nK=v\n\n; about B\n[B]\ny=2\n"},
        {"append key, CR LF", "[A]\r\nx=1\r\n", "A", "K", "v", "[A]\r\nx=1\r\nK=v\r\n"},
        {"append key to empty section", "[A]\n\n[B]\n", "A", "K", "v", "[A]\nK=v\n\n[B]\n"},
        {"append key after line without line end", "[A]\nx=1", "A", "K", "v", "[A]\nx=1\nK=v\n"},
        {"append key after lone header", "[A]", "A", "K", "v", "[A]\r\nK=v\r\n"},
        {"append section, LF", "[A]\nx=1\n", "B", "K", "v", "[A]\nx=1\n\n[B]\nK=v\n"},
        {"append section after line without line end", "[A]\nx=1", "B", "K", "v",
         "[A]\nx=1\n\n[B]\nK=v\n"},
        {"append section after blank line, CR LF", "[A]\r\nx=1\r\n\r\n", "B", "K", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nK=v\r\n"},
        {"duplicate key: first updated", "[S]\nK=1\nk=2\n[s]\nK=3\n", "S", "K", "9",
         "[S]\nK=9\nk=2\n[s]\nK=3\n"},
        {"duplicate section: first extended", "[S]\na=1\n[S]\nK=2\n", "S", "K", "9",
         "[S]\na=1\nK=9\n[S]\nK=2\n"},
        {"unreadable key line kept", "[S]\nK=\xff\n", "S", "K", "v", "[S]\nK=\xff\nK=v\n"},
        {"UTF-8 value", "[S]\nK=1\n", "S", "K", "日本語", "[S]\nK=日本語\n"},
        {"names trimmed", "", " S ", "\tK", "v", "[S]\r\nK=v\r\n"},
    };
    for (const TCase& c : cases) {
        QFile::remove(FPath);
        if (c.Before) {
            Put(*c.Before);
        }
        TSettingsFile ini(FPath);
        ini.WriteString(c.Section, c.Key, QString::fromUtf8(c.Value));
        EXPECT_EQ(Get(), c.After) << c.Name;
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<def>"), QString::fromUtf8(c.Value)) << c.Name;
    }
}

// Several keys in one save: each where WriteString would put it, in their order, or, when
// one is refused, none.
TEST_F(SettingsFileTest, SeveralKeysGoInOneSaveOrNone) {
    Put("; top\n[tasktray]\n  updatesec = 10  \nZ=1\n\n[B]\ny=2\n");
    TSettingsFile ini(FPath);
    ini.WriteEntries({{"TaskTray", "SignalVisible", "1"},
                      {"TaskTray", "UpdateSec", "30"},
                      {"New", "A", "1"},
                      {" TaskTray ", "Last", "x"},
                      {"New", "B", "2"}});
    const QByteArray written =
        "; top\n[tasktray]\n  updatesec = 30\nZ=1\nSignalVisible=1\nLast=x\n\n[B]\ny=2\n\n"
        "[New]\nA=1\nB=2\n";
    EXPECT_EQ(Get(), written);

    const QList<TSettingsEntry> refused = {{"TaskTray", "UpdateSec", "60"}, {"New", "K", "a\nb"}};
    EXPECT_THROW(ini.WriteEntries(refused), ESettingsWriteError);
    EXPECT_EQ(Get(), written);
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
    ini.WriteString("S", mark + "N", mark);
    EXPECT_EQ(ini.ReadString("S", "K", "<def>"), mark + "1");
    EXPECT_EQ(ini.ReadString("S", mark + "N", "<def>"), mark);
    EXPECT_EQ(ini.ReadString("S", "N", "<def>"), "<def>");
}

TEST_F(SettingsFileTest, TypedWritesUseTheirTextForms) {
    TSettingsFile ini(FPath);
    ini.WriteBool("S", "On", true);
    ini.WriteBool("S", "Off", false);
    ini.WriteInteger("S", "Neg", -5);
    ini.WriteInteger("S", "Min32", std::numeric_limits<qint32>::min());
    ini.WriteInt64("S", "Big", 5000000000LL);
    ini.WriteInt64("S", "Min64", std::numeric_limits<qint64>::min());
    EXPECT_EQ(Get(),
              "[S]\r\nOn=1\r\nOff=0\r\nNeg=-5\r\nMin32=-2147483648\r\nBig=5000000000\r\n"
              "Min64=-9223372036854775808\r\n");
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_EQ(ini.ReadInteger("S", "Min32", 0), std::numeric_limits<qint32>::min());
    EXPECT_EQ(ini.ReadInt64("S", "Big", 0), 5000000000LL);
    EXPECT_EQ(ini.ReadInt64("S", "Min64", 0), std::numeric_limits<qint64>::min());
}

TEST_F(SettingsFileTest, WriteKeepsPermissions) {
    Put("[S]\nK=1\n");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(FPath, perms));
    TSettingsFile(FPath).WriteInteger("S", "K", 2);
    EXPECT_EQ(Get(), "[S]\nK=2\n");
    EXPECT_EQ(QFile::permissions(FPath), perms);
}

// Puts the folder's permissions back so the temporary folder can be removed.
class TPermissionGuard {
public:
    explicit TPermissionGuard(QString APath)
        : FPath(std::move(APath)), FPerms(QFile::permissions(FPath)) {}
    ~TPermissionGuard() { QFile::setPermissions(FPath, FPerms); }

private:
    QString FPath;
    QFileDevice::Permissions FPerms;
};

void ExpectRefused(TSettingsFile& AIni, const QString& ASection, const QString& AKey,
                   const QString& AValue, const char* AName) {
    const QString expected = AIni.FileName() + " に書き込めません";
    try {
        AIni.WriteString(ASection, AKey, AValue);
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
    const auto readOnlyFolder = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                QFileDevice::ExeGroup | QFileDevice::ExeOther;
    TSettingsFile ini(FPath);
    {
        SCOPED_TRACE("read-only file");
        Put(original);
        ASSERT_TRUE(QFile::setPermissions(FPath, readOnly));
        ExpectRefused(ini, "S", "K", "2", "read-only file");
        EXPECT_EQ(Get(), original);
        ASSERT_TRUE(QFile::setPermissions(FPath, readOnly | QFileDevice::WriteOwner));
    }
    {
        SCOPED_TRACE("read-only folder");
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
    const TCase cases[] = {
        {"LF in value", "S", "K", "a\nb"},
        {"CR in value", "S", "K", "a\rb"},
        {"NUL in value", "S", "K", QString("a") + QChar(u'\0')},
        {"line break in key", "S", "K\n[T]", "v"},
        {"line break in section", "S]\nK=v\n[S", "K", "v"},
        {"= in key", "S", "K=x", "v"},
        {"] in section", "S]x", "K", "v"},
        {"key like a header", "S", "[K]", "v"},
        {"key like a comment", "S", ";K", "v"},
        {"empty key", "S", " ", "v"},
        {"empty section", "", "K", "v"},
        {"lone surrogate in key", "S", QString(QChar(0xDB0D)), "v"},
        {"lone surrogate in section", QString(QChar(0xDC00)) + "S", "K", "v"},
        {"lone surrogate in value", "S", "K", "a" + QString(QChar(0xD800))},
    };
    for (const TCase& c : cases) {
        ExpectRefused(ini, c.Section, c.Key, c.Value, c.Name);
    }
    EXPECT_EQ(Get(), original);
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Roamlet.ini"})
        << "a refused write leaves no stray file";
}

TEST_F(SettingsFileTest, HostileContentGivesDefaults) {
    const QByteArray megabyte(1 << 20, 'a');
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i) {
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
    content.reserve(50 * 1024 * 1024 + junk.size());
    while (content.size() < 50 * 1024 * 1024) {
        content += junk;
    }
    content += "[TaskTray]\nUpdateSec=30\n";
    Put(content);
    TSettingsFile ini(FPath);
    EXPECT_EQ(ini.ReadInteger("TaskTray", "UpdateSec", 10), 30);
    EXPECT_TRUE(ini.ReadBool("TaskTray", "SignalVisible", true));
    EXPECT_EQ(ini.ReadString("x", "K", "<def>"), "<def>");

    ini.WriteBool("TaskTray", "SignalVisible", false);
    const QByteArray after = Get();
    EXPECT_TRUE(after == content + "SignalVisible=0\n") << "size " << after.size();
}

}  // namespace
