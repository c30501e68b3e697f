#pragma once

#include <QString>
#include <QStringList>

// Single-instance guard: an exclusive flock() on a lock file named after the guard name, in the
// user's runtime folder. The kernel drops the lock when the process ends, however it ends, so
// a crashed instance never leaves a stale guard. Needs no QCoreApplication, so a forwarding
// start can use it before (and instead of) setting up the GUI.
class TMutexCheck {
public:
    // Claims MutexStr; an empty name stands for the program's path with "_" for every "/".
    // When the lock file cannot be made at all, the guard holds nothing and AlreadyExists()
    // is false, so the start goes on as a first start.
    explicit TMutexCheck(const QString& MutexStr);
    ~TMutexCheck();
    TMutexCheck(const TMutexCheck&) = delete;
    TMutexCheck& operator=(const TMutexCheck&) = delete;

    // Another process (or another guard of this process) held the name first.
    bool AlreadyExists() const { return FAlreadyExists; }

    // This guard holds its name.
    bool Held() const { return FMutexHandle >= 0 && !FAlreadyExists; }

    // Hands parameters 1..N (without the program's own path) to the running instance as
    // lines; false without parameters or when the hand-over failed.
    bool PostParamDDE(const QString& DdeService, const QString& DdeTopic,
                      const QStringList& AParams) const;

    // Hands the lines over as one message to the instance that offers DdeTopic; true once the
    // message is written to it (its handling is not waited for). The link is made by topic
    // alone, so DdeService is not used. While nobody answers yet (an instance still starting),
    // it tries again for up to HandOverWaitMs().
    bool PostListDDE(const QString& DdeService, const QString& DdeTopic,
                     const QStringList& PostList) const;

    int HandOverWaitMs() const { return FHandOverWaitMs; }
    void SetHandOverWaitMs(int AMs) { FHandOverWaitMs = AMs; }

    // Some guard of this process holds its name: only then may a stale channel socket left
    // by a crashed instance be replaced.
    static bool HeldByThisProcess();

    // Full path of the lock file for a guard name in a runtime folder.
    static QString LockFilePath(const QString& ARuntimeDir, const QString& MutexStr);

private:
    int FMutexHandle = -1;  // the lock file; -1 when it could not be made
    bool FAlreadyExists = false;
    int FHandOverWaitMs = 2000;
};
