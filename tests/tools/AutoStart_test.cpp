/*
 * Checks the desktop entry that starts the program at login: switching it on and off on disk, and
 * the text of its Exec line. The fixture points a TAutoStart at a temporary folder, and the tests
 * compare what Enabled and Set report with the file itself. The quoting test needs no file, since
 * Entry gives the text alone.
 */
#include "tools/AutoStart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AutoStartTest : public ::testing::Test {
protected:
    // Must stand before FEntry, whose initializer asks it for a path.
    QTemporaryDir FConfig;
    TAutoStart FEntry{FConfig.filePath("autostart/roamlet.desktop"), "/opt/roamlet/bin/roamlet"};

    QByteArray Text() const {
        QFile f(FEntry.FileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Put(const QByteArray& AText) {
        QDir().mkpath(FConfig.filePath("autostart"));
        QFile f(FEntry.FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText);
    }
};

}  // namespace

TEST_F(AutoStartTest, OnWritesAValidEntryThatStartsThisExecutableAndOffRemovesIt) {
    EXPECT_FALSE(FEntry.Enabled());
    ASSERT_TRUE(FEntry.Set(true));
    EXPECT_TRUE(FEntry.Enabled());
    EXPECT_TRUE(Text().contains("\nExec=/opt/roamlet/bin/roamlet\n"));
    QProcess validate;
    // Needs the desktop-file-validate tool on the path; without it the wait below fails.
    validate.start("desktop-file-validate", {FEntry.FileName});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    // Reading empties the buffer, but the message above is built only on failure, so remarks
    // printed with exit code 0 are still here to be found.
    EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());

    ASSERT_TRUE(FEntry.Set(false));
    EXPECT_FALSE(QFile::exists(FEntry.FileName));
    EXPECT_TRUE(FEntry.Set(false));  // already off
}

TEST_F(AutoStartTest, AnEntryTheUserHidIsOffAndLeftAloneWhileTheBoxStaysOff) {
    const QByteArray hidden = "[Desktop Entry]\nType=Application\nExec=roamlet\nHidden=true\n";
    Put(hidden);
    EXPECT_FALSE(FEntry.Enabled());
    // The entry counts as off already, so switching off must not delete or rewrite it: the user's
    // own Hidden line would be lost.
    ASSERT_TRUE(FEntry.Set(false));
    EXPECT_EQ(Text(), hidden);
    // Asked for on again, the program's own entry replaces it.
    ASSERT_TRUE(FEntry.Set(true));
    EXPECT_TRUE(FEntry.Enabled());
}

TEST_F(AutoStartTest, AReadOnlyFolderRefusesAndKeepsWhatWasThere) {
    QDir().mkpath(FConfig.filePath("autostart"));
    // Without the write right on the folder no file can be created or removed in it, whatever the
    // file's own rights are.
    QFile::setPermissions(FConfig.filePath("autostart"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(FEntry.Set(true));
    EXPECT_FALSE(QFile::exists(FEntry.FileName));
    // Looks for leftovers under other names too, such as a half-written temporary file.
    EXPECT_TRUE(QDir(FConfig.filePath("autostart"))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());

    QFile::setPermissions(FConfig.filePath("autostart"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(FEntry.Set(true));
    QFile::setPermissions(FConfig.filePath("autostart"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(FEntry.Set(false));
    EXPECT_TRUE(FEntry.Enabled());
    // Given back so that the temporary folder can be removed.
    QFile::setPermissions(FConfig.filePath("autostart"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Two escapes follow each other. Inside the quotes a quote, dollar, backtick or backslash gets a
// backslash, then the file format doubles each backslash: one backslash in the path ends as four.
// A percent sign is doubled because a single one starts a field code.
TEST(AutoStartEntry, AnExecutableWithOddCharactersIsQuotedForTheExecLine) {
    const struct {
        const char* Path;
        const char* Exec;
    } cases[] = {
        {"/usr/bin/roamlet", "Exec=/usr/bin/roamlet"},
        {"/home/a b/build/roamlet", R"(Exec="/home/a b/build/roamlet")"},
        {R"(/x/"q"$`\/roamlet)", R"(Exec="/x/\\"q\\"\\$\\`\\\\/roamlet")"},
        {"/x/100%/roamlet", R"(Exec="/x/100%%/roamlet")"},
        // A line end would end the key: the file's own escape keeps it in the value.
        {"/x/a\nb/roamlet", R"(Exec="/x/a\nb/roamlet")"},
    };
    for (const auto& c : cases) {
        const TAutoStart entry{"unused", QString::fromUtf8(c.Path)};
        EXPECT_TRUE(entry.Entry().contains(QString::fromUtf8(c.Exec) + u'\n')) << c.Path;
    }
    // Each of the other characters the Exec line reserves is quoted, and needs nothing more.
    for (const QChar reserved : u" \t'><~|&;*?#()"_qs) {
        const TAutoStart entry{"unused", u"/x/a"_qs + reserved + u"b/roamlet"_qs};
        EXPECT_TRUE(entry.Entry().contains(u"\nExec=\"/x/a"_qs + reserved + u"b/roamlet\"\n"_qs))
            << "U+" << std::hex << int(reserved.unicode());
    }
}
