#include "shell/RuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString& Path) {
    struct stat St {};
    EXPECT_EQ(::lstat(QFile::encodeName(Path).constData(), &St), 0) << Path.toStdString();
    return St.st_mode & 07777;
}

void Chmod(const QString& Path, mode_t Mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(Path).constData(), Mode), 0);
}

void ChownToNobody(const QString& Path) {
    ASSERT_EQ(::lchown(QFile::encodeName(Path).constData(), 65534, 65534), 0);
}

class RuntimeDirTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    QString Xdg() const { return Root.filePath("xdg"); }
    QString Base() const { return Root.filePath("tmp"); }
    QString Fallback() const { return Base() + QStringLiteral("/roamlet-%1").arg(::geteuid()); }

    void SetUp() override {
        ASSERT_TRUE(Root.isValid());
        ASSERT_TRUE(QDir().mkdir(Xdg()));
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
    const QString Link = Root.filePath("link");
    ASSERT_TRUE(QFile::link(Xdg(), Link));
    const QString Open = Root.filePath("open");
    ASSERT_TRUE(QDir().mkdir(Open));
    Chmod(Open, 0770);
    const QString Plain = Root.filePath("plain");
    QFile(Plain).open(QIODevice::WriteOnly);

    for (const QString& Bad :
         {QString(), QStringLiteral("relative/dir"), Link, Open, Plain, Root.filePath("missing")}) {
        SCOPED_TRACE(Bad.toStdString());
        EXPECT_EQ(RuntimeDirFrom(Bad, Base()), Fallback());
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
    const QString A = RuntimeFileName("Rirodavizuz Roamlet", ".lock");
    EXPECT_TRUE(A.startsWith("Rirodavizuz_Roamlet-")) << A.toStdString();
    EXPECT_TRUE(A.endsWith(".lock"));
    // Names that read alike once made safe still get files of their own.
    EXPECT_NE(A, RuntimeFileName("Rirodavizuz_Roamlet", ".lock"));
    EXPECT_NE(A, RuntimeFileName("Rirodavizuz/Roamlet", ".lock"));

    for (const QString& Name : {QString("../../etc/passwd"), QString("_usr_bin_roamlet"),
                                QString::fromUtf8("ロームレット"), QString(400, 'x'), QString()}) {
        SCOPED_TRACE(Name.toStdString());
        const QString File = RuntimeFileName(Name, ".sock");
        EXPECT_FALSE(File.contains('/'));
        EXPECT_LE(File.size(), 120);
        for (QChar C : File) {
            EXPECT_TRUE(C.isLetterOrNumber() || C == '.' || C == '_' || C == '-');
            EXPECT_LT(C.unicode(), 128);
        }
    }
}

}  // namespace
