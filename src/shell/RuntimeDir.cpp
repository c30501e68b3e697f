/*
 * Picks a folder that belongs to the effective user and builds file names for use in it. A
 * candidate from the environment is only checked, while the one under the temporary folder is
 * created and tightened first. Both end in the same ownership and mode test, and an empty string
 * passes the failure up.
 */
#include "shell/RuntimeDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPrivateDir(const QByteArray& APath, bool ARequireUserOnly) {
    struct stat st {};
    // lstat does not follow a link, so a symbolic link fails the S_ISDIR test below even when its
    // target is a fine folder.
    if (::lstat(APath.constData(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return false;
    }
    // Mode 0755 passes the looser mask (0755 & 022 is 0) but fails the stricter one (0755 & 077 is
    // 055).
    const mode_t forbidden = ARequireUserOnly ? 077 : 022;
    return (st.st_mode & forbidden) == 0;
}

QString UsableXdgDir(const QString& ADir) {
    if (ADir.isEmpty() || QDir::isRelativePath(ADir)) {
        return {};
    }
    return IsPrivateDir(QFile::encodeName(ADir), false) ? QDir::cleanPath(ADir) : QString();
}

QString MakePrivateDir(const QString& ATempBase) {
    if (ATempBase.isEmpty()) {
        return {};
    }
    const QString dir = QDir::cleanPath(ATempBase + QStringLiteral("/roamlet-%1").arg(::geteuid()));
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Whoever made it, it must be ours; a folder we own but left open is tightened.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return {};
    }
    // chmod follows links, so it may run only after the lstat above has ruled one out.
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        return {};
    }
    return IsPrivateDir(path, true) ? dir : QString();
}

}  // namespace

QString RuntimeDirFrom(const QString& AXdgRuntimeDir, const QString& ATempBase) {
    const QString xdg = UsableXdgDir(AXdgRuntimeDir);
    return xdg.isEmpty() ? MakePrivateDir(ATempBase) : xdg;
}

QString RoamletRuntimeDir() {
    QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (UsableXdgDir(xdg).isEmpty()) {
        // Cron jobs and other starts outside the desktop session have no XDG_RUNTIME_DIR; the
        // session's own folder lets them meet the running instance.
        xdg = QStringLiteral("/run/user/%1").arg(::geteuid());
    }
    return RuntimeDirFrom(xdg, QDir::tempPath());
}

QString RuntimeFileName(const QString& AName, const QString& ASuffix) {
    constexpr qsizetype maxStem = 80;
    QString stem;
    for (const QChar c : AName.left(maxStem)) {
        const bool safe = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                          (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
        stem.append(safe ? c : QChar(u'_'));
    }
    // The stem alone is ambiguous: "a/b" and "a_b" both give "a_b". The hash covers the uncut
    // name, so names that differ only after character 80 also differ here.
    const QByteArray hash =
        QCryptographicHash::hash(AName.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return stem + u'-' + QString::fromLatin1(hash) + ASuffix;
}
