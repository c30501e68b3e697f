#include "shell/MutexCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

// Every guard test runs in a runtime folder of its own.
class MutexCheckTest : public ::testing::Test {
protected:
    QTemporaryDir Runtime;
    QByteArray SavedXdg = qgetenv("XDG_RUNTIME_DIR");

    void SetUp() override {
        ASSERT_TRUE(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", SavedXdg); }
};

TEST_F(MutexCheckTest, SecondGuardOfANameFindsItTaken) {
    auto First = std::make_unique<TMutexCheck>("Rirodavizuz Roamlet");
    EXPECT_FALSE(First->AlreadyExists());
    EXPECT_TRUE(First->Held());
    EXPECT_TRUE(TMutexCheck::HeldByThisProcess());

    TMutexCheck Second("Rirodavizuz Roamlet");
    EXPECT_TRUE(Second.AlreadyExists());
    EXPECT_FALSE(Second.Held());

    TMutexCheck Other("Another Name");
    EXPECT_FALSE(Other.AlreadyExists());

    First.reset();
    TMutexCheck Third("Rirodavizuz Roamlet");
    EXPECT_FALSE(Third.AlreadyExists());
    EXPECT_TRUE(QFile::exists(TMutexCheck::LockFilePath(Runtime.path(), "Rirodavizuz Roamlet")));
}

TEST_F(MutexCheckTest, EmptyNameStandsForTheProgramPath) {
    const QString PathName =
        QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).replace('/', '_');
    TMutexCheck ByPath(PathName);
    ASSERT_TRUE(ByPath.Held());
    TMutexCheck Empty("");
    EXPECT_TRUE(Empty.AlreadyExists());
}

TEST_F(MutexCheckTest, KilledHolderLeavesNoStaleGuard) {
    int Ready[2];
    ASSERT_EQ(::pipe(Ready), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        TMutexCheck Guard("Rirodavizuz Roamlet");
        const char Held = Guard.Held() ? 'y' : 'n';
        (void)!::write(Ready[1], &Held, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(Ready[1]);
    char Held = 0;
    ASSERT_EQ(::read(Ready[0], &Held, 1), 1);
    ::close(Ready[0]);
    EXPECT_EQ(Held, 'y');
    EXPECT_TRUE(TMutexCheck("Rirodavizuz Roamlet").AlreadyExists());

    ::kill(Child, SIGKILL);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status));

    TMutexCheck After("Rirodavizuz Roamlet");
    EXPECT_FALSE(After.AlreadyExists());
    EXPECT_TRUE(After.Held());
}

TEST_F(MutexCheckTest, WithoutARuntimeFolderEveryStartIsAFirstStart) {
    // An XDG folder open to others and a fallback that is a link leave no folder to use.
    QTemporaryDir Tmp;
    ASSERT_TRUE(Tmp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(Runtime.path()).constData(), 0777), 0);
    ASSERT_TRUE(
        QFile::link(Runtime.path(), Tmp.filePath(QStringLiteral("roamlet-%1").arg(::geteuid()))));
    const QByteArray SavedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(Tmp.path()));

    TMutexCheck First("Rirodavizuz Roamlet");
    TMutexCheck Second("Rirodavizuz Roamlet");
    EXPECT_FALSE(First.AlreadyExists());
    EXPECT_FALSE(First.Held());
    EXPECT_FALSE(Second.AlreadyExists());
    EXPECT_FALSE(Second.PostListDDE("Roamlet", "Roamlet", {"/X"}));
    EXPECT_TRUE(QDir(Runtime.path()).entryList(QDir::Files).isEmpty());

    if (SavedTmp.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", SavedTmp);
    }
}

TEST_F(MutexCheckTest, NothingToHandOverWithoutParameters) {
    TMutexCheck Guard("Rirodavizuz Roamlet");
    Guard.SetHandOverWaitMs(0);
    EXPECT_FALSE(Guard.PostParamDDE("Roamlet", "Roamlet", {}));
    // Nobody listens: the hand-over fails rather than hanging.
    EXPECT_FALSE(Guard.PostParamDDE("Roamlet", "Roamlet", {"/X"}));
}

}  // namespace
