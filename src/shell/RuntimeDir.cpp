#include "shell/RuntimeDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsPrivateDir(const QByteArray& Path, bool RequireUserOnly) {
    struct stat St {};
    if (::lstat(Path.constData(), &St) != 0) {
        return false;
    }
    if (!S_ISDIR(St.st_mode) || St.st_uid != ::geteuid()) {
        return false;
    }
    const mode_t Forbidden = RequireUserOnly ? 077 : 022;
    return (St.st_mode & Forbidden) == 0;
}

QString UsableXdgDir(const QString& Dir) {
    if (Dir.isEmpty() || QDir::isRelativePath(Dir)) {
        return {};
    }
    return IsPrivateDir(QFile::encodeName(Dir), false) ? QDir::cleanPath(Dir) : QString();
}

QString MakePrivateDir(const QString& TempBase) {
    if (TempBase.isEmpty()) {
        return {};
    }
    const QString Dir = QDir::cleanPath(TempBase + QStringLiteral("/roamlet-%1").arg(::geteuid()));
    const QByteArray Path = QFile::encodeName(Dir);
    if (::mkdir(Path.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Whoever made it, it must be ours; a folder we own but left open is tightened.
    struct stat St {};
    if (::lstat(Path.constData(), &St) != 0 || !S_ISDIR(St.st_mode) || St.st_uid != ::geteuid()) {
        return {};
    }
    if ((St.st_mode & 077) != 0 && ::chmod(Path.constData(), 0700) != 0) {
        return {};
    }
    return IsPrivateDir(Path, true) ? Dir : QString();
}

}  // namespace

QString RuntimeDirFrom(const QString& XdgRuntimeDir, const QString& TempBase) {
    const QString Xdg = UsableXdgDir(XdgRuntimeDir);
    return Xdg.isEmpty() ? MakePrivateDir(TempBase) : Xdg;
}

QString RoamletRuntimeDir() {
    QString Xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (UsableXdgDir(Xdg).isEmpty()) {
        // Cron jobs and other starts outside the desktop session have no XDG_RUNTIME_DIR; the
        // session's own folder lets them meet the running instance.
        Xdg = QStringLiteral("/run/user/%1").arg(::geteuid());
    }
    return RuntimeDirFrom(Xdg, QDir::tempPath());
}

QString RuntimeFileName(const QString& Name, const QString& Suffix) {
    constexpr qsizetype MaxStem = 80;
    QString Stem;
    for (const QChar C : Name.left(MaxStem)) {
        const bool Safe = (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') ||
                          (C >= u'0' && C <= u'9') || C == u'.' || C == u'_' || C == u'-';
        Stem.append(Safe ? C : QChar(u'_'));
    }
    const QByteArray Hash =
        QCryptographicHash::hash(Name.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return Stem + u'-' + QString::fromLatin1(Hash) + Suffix;
}
