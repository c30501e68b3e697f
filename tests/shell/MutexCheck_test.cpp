/*
 * Checks the guard that lets one instance of a name run at a time, within a runtime folder taken
 * from XDG_RUNTIME_DIR. Guards are made and dropped in one process, and once in a forked child
 * that is killed, to see when the name is taken and when it is free again. The last tests cover a
 * start with no usable folder and hand-overs that must fail rather than hang.
 */
#include "shell/MutexCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every guard test runs in a runtime folder of its own.
class MutexCheckTest : public ::testing::Test {
protected:
    QTemporaryDir FRuntime;
    // Read when the fixture is constructed, which is before SetUp replaces the variable.
    QByteArray FSavedXdg = qgetenv("XDG_RUNTIME_DIR");

    void SetUp() override {
        ASSERT_TRUE(FRuntime.isValid());
        // Must be set before a test makes its first guard, or the guard would use the folder of
        // the real session.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", FSavedXdg); }
};

TEST_F(MutexCheckTest, SecondGuardOfANameFindsItTaken) {
    // Held by pointer so that it can be released in the middle of the test.
    auto first = std::make_unique<TMutexCheck>("Rirodavizuz Roamlet");
    EXPECT_FALSE(first->AlreadyExists());
    EXPECT_TRUE(first->Held());
    EXPECT_TRUE(TMutexCheck::HeldByThisProcess());

    // The name is refused even to a second guard in the same process, while another name stays
    // free.
    TMutexCheck second("Rirodavizuz Roamlet");
    EXPECT_TRUE(second.AlreadyExists());
    EXPECT_FALSE(second.Held());

    TMutexCheck other("Another Name");
    EXPECT_FALSE(other.AlreadyExists());

    first.reset();
    TMutexCheck third("Rirodavizuz Roamlet");
    EXPECT_FALSE(third.AlreadyExists());
    // The lock file is there while the third guard holds the name.
    EXPECT_TRUE(QFile::exists(TMutexCheck::LockFilePath(FRuntime.path(), "Rirodavizuz Roamlet")));
}

TEST_F(MutexCheckTest, EmptyNameStandsForTheProgramPath) {
    // Slashes cannot stand in a file name, so a program at /a/b gives the name "_a_b".
    const QString pathName =
        QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).replace('/', '_');
    TMutexCheck byPath(pathName);
    ASSERT_TRUE(byPath.Held());
    TMutexCheck empty("");
    EXPECT_TRUE(empty.AlreadyExists());
}

TEST_F(MutexCheckTest, KilledHolderLeavesNoStaleGuard) {
    // The child reports through this pipe that its guard is made, so the parent does not look too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return from this block, or it would run the remaining tests a second
    // time; it sleeps until it is killed.
    if (child == 0) {
        TMutexCheck guard("Rirodavizuz Roamlet");
        const char held = guard.Held() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has tried to take the guard.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(TMutexCheck("Rirodavizuz Roamlet").AlreadyExists());

    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, since kill only sends the signal and the guard could
    // still be held when it returns.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    TMutexCheck after("Rirodavizuz Roamlet");
    EXPECT_FALSE(after.AlreadyExists());
    EXPECT_TRUE(after.Held());
}

TEST_F(MutexCheckTest, WithoutARuntimeFolderEveryStartIsAFirstStart) {
    // An XDG folder open to others and a fallback that is a link leave no folder to use.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Opens the folder to everyone, which makes it unfit as a runtime folder.
    ASSERT_EQ(::chmod(QFile::encodeName(FRuntime.path()).constData(), 0777), 0);
    // Occupies the fallback name, "roamlet-" and the effective user id, with a link to that same
    // open folder.
    ASSERT_TRUE(
        QFile::link(FRuntime.path(), tmp.filePath(QStringLiteral("roamlet-%1").arg(::geteuid()))));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));

    TMutexCheck first("Rirodavizuz Roamlet");
    TMutexCheck second("Rirodavizuz Roamlet");
    EXPECT_FALSE(first.AlreadyExists());
    EXPECT_FALSE(first.Held());
    // The second guard does not see the first: with no folder neither can hold anything, and both
    // may start.
    EXPECT_FALSE(second.AlreadyExists());
    EXPECT_FALSE(second.PostListDDE("Roamlet", "Roamlet", {"/X"}));
    // The open folder must not be used through the link either.
    EXPECT_TRUE(QDir(FRuntime.path()).entryList(QDir::Files).isEmpty());

    // A null value means the variable was not set at all, which differs from set but empty.
    if (savedTmp.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", savedTmp);
    }
}

TEST_F(MutexCheckTest, NothingToHandOverWithoutParameters) {
    TMutexCheck guard("Rirodavizuz Roamlet");
    // With no wait the failing hand-over below returns without delay.
    guard.SetHandOverWaitMs(0);
    EXPECT_FALSE(guard.PostParamDDE("Roamlet", "Roamlet", {}));
    // Nobody listens: the hand-over fails rather than hanging.
    EXPECT_FALSE(guard.PostParamDDE("Roamlet", "Roamlet", {"/X"}));
}

}  // namespace
