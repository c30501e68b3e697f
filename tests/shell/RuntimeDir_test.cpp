/*
 * Checks which folder RuntimeDirFrom settles on and what file names RuntimeFileName builds. The
 * fixture makes a fresh "xdg" and "tmp" folder under a temporary root for each test; a test then
 * spoils one of them and looks at the path returned and at the folder's mode. The order under test
 * is the XDG folder if fit, else a per-user folder below the base, else an empty string.
 */
#include "shell/RuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat reports on a link itself rather than its target. The mask drops the file type but keeps
// setuid, setgid and sticky, so a comparison with 0700 fails if one of those is set.
mode_t ModeOf(const QString& APath) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(APath).constData(), &st), 0) << APath.toStdString();
    return st.st_mode & 07777;
}

void Chmod(const QString& APath, mode_t AMode) {
    ASSERT_EQ(::chmod(QFile::encodeName(APath).constData(), AMode), 0);
}

void ChownToNobody(const QString& APath) {
    ASSERT_EQ(::lchown(QFile::encodeName(APath).constData(), 65534, 65534), 0);
}

class RuntimeDirTest : public ::testing::Test {
protected:
    QTemporaryDir FRoot;
    QString Xdg() const { return FRoot.filePath("xdg"); }
    QString Base() const { return FRoot.filePath("tmp"); }
    // Must spell the name just as RuntimeDirFrom does: effective user 1000 gives
    // "tmp/roamlet-1000".
    QString Fallback() const { return Base() + QStringLiteral("/roamlet-%1").arg(::geteuid()); }

    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(QDir().mkdir(Xdg()));
        // mkdir's mode depends on the umask, so the private mode is set explicitly.
        Chmod(Xdg(), 0700);
        ASSERT_TRUE(QDir().mkdir(Base()));
    }
};

TEST_F(RuntimeDirTest, UsesAPrivateXdgFolder) {
    EXPECT_EQ(RuntimeDirFrom(Xdg(), Base()), Xdg());
    Chmod(Xdg(), 0755);  // readable by others, writable by nobody else: still fine
    EXPECT_EQ(RuntimeDirFrom(Xdg(), Base()), Xdg());
}

TEST_F(RuntimeDirTest, FallsBackToAPrivateFolderWhenXdgIsUnfit) {
    const QString link = FRoot.filePath("link");
    ASSERT_TRUE(QFile::link(Xdg(), link));
    const QString open = FRoot.filePath("open");
    ASSERT_TRUE(QDir().mkdir(open));
    // Group write is what makes this folder unfit; 0755 passes above.
    Chmod(open, 0770);
    const QString plain = FRoot.filePath("plain");
    QFile(plain).open(QIODevice::WriteOnly);

    for (const QString& bad : {QString(), QStringLiteral("relative/dir"), link, open, plain,
                               FRoot.filePath("missing")}) {
        SCOPED_TRACE(bad.toStdString());
        // The first pass finds no fallback folder; later passes find the one already there.
        EXPECT_EQ(RuntimeDirFrom(bad, Base()), Fallback());
        EXPECT_EQ(ModeOf(Fallback()), mode_t(0700));
    }
}

TEST_F(RuntimeDirTest, RefusesXdgFolderOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to hand a folder to another user";
    }
    ChownToNobody(Xdg());
    EXPECT_EQ(RuntimeDirFrom(Xdg(), Base()), Fallback());
}

TEST_F(RuntimeDirTest, TightensOwnFallbackFolder) {
    ASSERT_TRUE(QDir().mkdir(Fallback()));
    Chmod(Fallback(), 0777);
    EXPECT_EQ(RuntimeDirFrom(QString(), Base()), Fallback());
    EXPECT_EQ(ModeOf(Fallback()), mode_t(0700));
}

TEST_F(RuntimeDirTest, RefusesFallbackThatIsALink) {
    // The target is private and the user's own, so being a link is the sole ground for refusal.
    ASSERT_TRUE(QFile::link(Xdg(), Fallback()));
    EXPECT_EQ(RuntimeDirFrom(QString(), Base()), QString());
}

TEST_F(RuntimeDirTest, RefusesFallbackOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to hand a folder to another user";
    }
    ASSERT_TRUE(QDir().mkdir(Fallback()));
    Chmod(Fallback(), 0700);
    ChownToNobody(Fallback());
    EXPECT_EQ(RuntimeDirFrom(QString(), Base()), QString());
    EXPECT_EQ(ModeOf(Fallback()), mode_t(0700));  // left as it was
}

TEST(RuntimeFileNameTest, SafeBoundedAndDistinct) {
    const QString a = RuntimeFileName("Rirodavizuz Roamlet", ".lock");
    EXPECT_TRUE(a.startsWith("Rirodavizuz_Roamlet-")) << a.toStdString();
    EXPECT_TRUE(a.endsWith(".lock"));
    // Names that read alike once made safe still get files of their own.
    EXPECT_NE(a, RuntimeFileName("Rirodavizuz_Roamlet", ".lock"));
    EXPECT_NE(a, RuntimeFileName("Rirodavizuz/Roamlet", ".lock"));

    for (const QString& name : {QString("../../etc/passwd"), QString("_usr_bin_roamlet"),
                                QString::fromUtf8("ロームレット"), QString(400, 'x'), QString()}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = RuntimeFileName(name, ".sock");
        EXPECT_FALSE(file.contains('/'));
        // The limit covers the whole name, suffix included, so the 400-character name has to be
        // cut.
        EXPECT_LE(file.size(), 120);
        for (QChar c : file) {
            EXPECT_TRUE(c.isLetterOrNumber() || c == '.' || c == '_' || c == '-');
            // isLetterOrNumber also accepts Japanese letters; this check narrows the set to ASCII.
            EXPECT_LT(c.unicode(), 128);
        }
    }
}

}  // namespace
