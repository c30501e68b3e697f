#include "tools/AutoStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell/WritableEntry.h"

namespace {

// One argument of an Exec line: quoted when it holds anything the line gives a meaning to, and
// then escaped once more for the file's string rules.
QString ExecArgument(const QString& APath) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool plain = std::none_of(APath.cbegin(), APath.cend(),
                                    [](QChar c) { return reserved.contains(c) || c == u'%'; });
    if (plain) {
        return APath;
    }
    QString quoted;
    for (QChar c : APath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    quoted = u'"' + quoted + u'"';
    // A line end would end the key, so it takes the file's escape like the backslash.
    return quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

// Mode bits, not access(): root passes access() for a folder that the user made read-only.
bool FolderTakesWrites(const QString& AFolder) {
    const QFileInfo folder(AFolder);
    return folder.isDir() && WritableEntry(folder);
}

bool HiddenByUser(const QString& AText) {
    bool inEntry = false;
    for (const QString& raw : AText.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
        } else if (inEntry && line.section(u'=', 0, 0).trimmed() == u"Hidden") {
            return line.section(u'=', 1).trimmed() == u"true";
        }
    }
    return false;
}

}  // namespace

bool TAutoStart::Enabled() const {
    QFile file(FileName);
    if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return !HiddenByUser(QString::fromUtf8(file.read(64 * 1024)));
}

QString TAutoStart::Entry() const {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Roamlet\n"
               "Comment=Watch an HWD15 mobile router from the system tray\n"
               "Comment[ja]=タスクトレイから HWD15 モバイルルータを見守ります\n"  // words: kept
               "Exec=%1\n"
               "Icon=roamlet\n"
               "Terminal=false\n"
               "StartupNotify=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(ExecArgument(Executable));
}

bool TAutoStart::Set(bool AOn) const {
    if (FileName.isEmpty() || AOn == Enabled()) {
        return true;
    }
    const QString folder = QFileInfo(FileName).absolutePath();
    if (!AOn) {
        return FolderTakesWrites(folder) && QFile::remove(FileName);
    }
    if (!QDir().mkpath(folder) || !FolderTakesWrites(folder)) {
        return false;
    }
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray text = Entry().toUtf8();
    return file.write(text) == text.size() && file.commit();
}

TAutoStart UserAutoStart() {
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/autostart/roamlet.desktop"),
            QCoreApplication::applicationFilePath()};
}
