/*
 * Claims a per-name lock file to decide whether this start is the first, and passes lines on to
 * the instance that is already running. The constructor settles the outcome once; the descriptor
 * and FAlreadyExists then tell the three cases apart: held, taken by another, or no lock file. A
 * process-wide count of held guards lets other code ask whether this process owns one.
 */
#include "shell/MutexCheck.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "shell/ChannelClient.h"
#include "shell/ChannelFrame.h"
#include "shell/RuntimeDir.h"

namespace {

std::atomic<int> GuardsHeld{0};

QString ProgramPathName() {
    // The slashes have to go because the result becomes part of a single file name.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).replace(u'/', u'_');
}

}  // namespace

TMutexCheck::TMutexCheck(const QString& MutexStr) {
    const QString dir = RoamletRuntimeDir();
    if (dir.isEmpty()) {
        return;
    }
    const QString name = MutexStr.isEmpty() ? ProgramPathName() : MutexStr;
    const QByteArray path = QFile::encodeName(LockFilePath(dir, name));
    // O_CLOEXEC matters for the lock: flock() belongs to the open file, so a started program that
    // inherited the descriptor would keep the name taken after this process ends.
    FMutexHandle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FMutexHandle < 0) {
        return;
    }
    int rc;
    do {
        rc = ::flock(FMutexHandle, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        ++GuardsHeld;
    } else if (errno == EWOULDBLOCK) {
        // The descriptor stays open here without the lock, which is why Held() tests this flag as
        // well.
        FAlreadyExists = true;
    } else {
        ::close(FMutexHandle);
        FMutexHandle = -1;
    }
}

TMutexCheck::~TMutexCheck() {
    if (FMutexHandle >= 0) {
        // The lock file stays: removing it would let a later start lock a new file while
        // an earlier one still holds the old one.
        if (Held()) {
            // Only a guard that raised the count lowers it; one that found the name taken never
            // counted.
            --GuardsHeld;
        }
        ::close(FMutexHandle);
    }
}

bool TMutexCheck::PostParamDDE(const QString& DdeService, const QString& DdeTopic,
                               const QStringList& AParams) const {
    if (AParams.isEmpty()) {
        return false;
    }
    return PostListDDE(DdeService, DdeTopic, AParams);
}

bool TMutexCheck::PostListDDE(const QString& /*DdeService*/, const QString& DdeTopic,
                              const QStringList& PostList) const {
    const QString dir = RoamletRuntimeDir();
    if (dir.isEmpty()) {
        return false;
    }
    return SendMacroLines(ChannelSocketPath(dir, DdeTopic), PostList,
                          std::chrono::milliseconds(FHandOverWaitMs));
}

bool TMutexCheck::HeldByThisProcess() {
    return GuardsHeld.load() > 0;
}

QString TMutexCheck::LockFilePath(const QString& ARuntimeDir, const QString& MutexStr) {
    return ARuntimeDir + u'/' + RuntimeFileName(MutexStr, QStringLiteral(".lock"));
}
