/*
 * Runs a private Xvfb server, a trayer panel and the programs under test as child processes, and
 * lets a test watch the screen and send input. StartDisplay has to succeed first: it puts the
 * authority file and runtime folder into FTemp and sets FDisplay, which Environment() then hands
 * to the other processes. Screenshots, clicks, keys and window titles go through RunTool, which
 * runs the helper program once per call, so the test process needs no X connection of its own.
 * Grab supplies the pictures for WaitForShot, on which StartTray and WaitForIcon rely.
 */
#include "support/xvfb/XvfbTray.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "support/DesktopLanguage.h"

namespace {

constexpr unsigned long PollIntervalMs = 100;
// Stop() may wait this long twice, once after SIGTERM and once after SIGKILL.
constexpr int StopWaitMs = 5000;

// One MIT-MAGIC-COOKIE-1 entry for any display ("FamilyWild", no address, no display number),
// since the display number is only known once the server runs.
QByteArray AuthorityEntry(const QByteArray& ACookie) {
    QByteArray entry;
    QDataStream out(&entry, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    // Each field is a 16-bit big-endian length followed by the bare bytes. Streaming the
    // QByteArray itself would write a 32-bit length instead. The 18 characters of the protocol
    // name become 00 12 and 18 bytes, and with a 16-byte cookie the whole entry takes 44 bytes.
    const auto field = [&out](const QByteArray& AData) {
        out << quint16(AData.size());
        out.writeRawData(AData.constData(), int(AData.size()));
    };
    out << quint16(0xffff);
    field({});
    field({});
    field("MIT-MAGIC-COOKIE-1");
    field(ACookie);
    return entry;
}

QByteArray RandomCookie() {
    QByteArray cookie(16, Qt::Uninitialized);
    for (char& c : cookie) {
        c = char(QRandomGenerator::system()->bounded(256));
    }
    return cookie;
}

// Compares the icon with the screen at one position. Both pictures must have 32-bit pixels and the
// icon must fit at AX, AY, as nothing is checked here; FindIcon sees to both. Opaque pixels must
// match exactly, and fully transparent ones must show AShowThrough if it is given. Partly
// transparent pixels are ignored, because their colour on screen depends on the blending.
bool Matches(const QImage& AScreen, const QImage& AIcon, int AX, int AY,
             std::optional<QRgb> AShowThrough) {
    for (int y = 0; y < AIcon.height(); ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(AIcon.constScanLine(y));
        const auto* have = reinterpret_cast<const QRgb*>(AScreen.constScanLine(AY + y)) + AX;
        for (int x = 0; x < AIcon.width(); ++x) {
            const int alpha = qAlpha(want[x]);
            if (alpha == 255) {
                if (qRgb(qRed(want[x]), qGreen(want[x]), qBlue(want[x])) !=
                    (have[x] | 0xff000000u)) {
                    // The top byte of an RGB32 pixel carries no colour, so it is forced to 0xff on
                    // both sides before comparing.
                    return false;
                }
            } else if (alpha == 0 && AShowThrough &&
                       (*AShowThrough | 0xff000000u) != (have[x] | 0xff000000u)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

TXvfbTray::TXvfbTray() {
    FTemp.setAutoRemove(true);
}

TXvfbTray::~TXvfbTray() {
    // Clients go before the server, so that they can still shut down in order while their display
    // exists.
    for (auto& program : FPrograms) {
        Stop(*program);
    }
    if (FTrayer) {
        Stop(*FTrayer);
    }
    if (FXvfb) {
        Stop(*FXvfb);
    }
}

QString TXvfbTray::BuildFile(const QString& AName) {
    // The environment variable wins over the folder compiled in.
    const QString dir =
        qEnvironmentVariable("ROAMLET_BUILD_DIR", QStringLiteral(ROAMLET_E2E_BUILD_DIR));
    return QDir(dir).filePath(AName);
}

bool TXvfbTray::Fail(const QString& AMessage) {
    FError = AMessage;
    return false;
}

QString TXvfbTray::LogOf(const QString& AName) const {
    QFile log(FTemp.filePath(AName));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Only the last 2000 bytes are kept, as the text ends up inside an error message.
    return QString::fromLocal8Bit(log.readAll().right(2000)).trimmed();
}

std::unique_ptr<QProcess> TXvfbTray::Launch(const QString& AProgram, const QStringList& AArguments,
                                            const QProcessEnvironment& AEnvironment) {
    // Only prepares the process. The callers set up its output channels and then start it
    // themselves, since redirection has to be in place before start().
    auto process = std::make_unique<QProcess>();
    process->setProgram(AProgram);
    process->setArguments(AArguments);
    process->setProcessEnvironment(AEnvironment);
    // This runs in the child between fork and exec, so only async-signal-safe calls belong here.
    // The death signal is tied to the thread that starts the process: if that thread ends, the
    // child gets SIGTERM even though the test goes on.
    process->setChildProcessModifier([] {
        // Own group, so that stopping it reaches its children; and no life beyond the test
        // (SIGTERM, so that Xvfb still removes its lock file).
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    return process;
}

void TXvfbTray::Stop(QProcess& AProcess) {
    // Read before waiting, because processId() is 0 once the process has finished and the last
    // kill still needs the number. Since Launch makes each child the leader of its own group, its
    // pid is also the group's id. The checks for group > 0 matter: kill with 0 would signal the
    // test's own group.
    const qint64 group = AProcess.processId();
    if (AProcess.state() != QProcess::NotRunning && group > 0) {
        ::kill(pid_t(-group), SIGTERM);
        if (!AProcess.waitForFinished(StopWaitMs)) {
            ::kill(pid_t(-group), SIGKILL);
            AProcess.waitForFinished(StopWaitMs);
        }
    }
    // Whatever the leader left behind in its group, right after the leader went.
    if (group > 0) {
        ::kill(pid_t(-group), SIGKILL);
    }
}

bool TXvfbTray::StartDisplay() {
    // FDisplay is set only at the very end of a successful start, so a second call has nothing to
    // do.
    if (!FDisplay.isEmpty()) {
        return true;
    }
    if (!FTemp.isValid()) {
        return Fail(
            QStringLiteral("cannot create a temporary folder: %1").arg(FTemp.errorString()));
    }
    // The server gets this file through -auth and the clients through XAUTHORITY, so both sides
    // hold the same cookie.
    QFile authority(FTemp.filePath(QStringLiteral("Xauthority")));
    if (!authority.open(QIODevice::WriteOnly) ||
        authority.write(AuthorityEntry(RandomCookie())) < 0 || !authority.flush()) {
        return Fail(QStringLiteral("cannot write %1").arg(authority.fileName()));
    }
    authority.close();
    // Becomes XDG_RUNTIME_DIR in Environment(); that folder is required to be accessible to its
    // owner only.
    if (!QDir(FTemp.path()).mkdir(QStringLiteral("runtime")) ||
        !QFile::setPermissions(
            FTemp.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return Fail(QStringLiteral("cannot create the runtime folder"));
    }

    // The server picks a free display itself and writes its number on stdout.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // -noreset keeps the server from resetting when its last client leaves, which would otherwise
    // happen between the short runs of the helper. Depth 24 keeps 8 bits per colour, which the
    // exact comparison in Matches needs.
    FXvfb = Launch(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"),
                    authority.fileName(), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-br")},
                   environment);
    QProcess* xvfb = FXvfb.get();
    // Only stderr goes to the log; stdout stays a pipe, because the display number arrives there.
    xvfb->setStandardErrorFile(FTemp.filePath(QStringLiteral("Xvfb.log")));
    xvfb->start();
    if (!xvfb->waitForStarted()) {
        return Fail(QStringLiteral("Xvfb cannot start: %1").arg(xvfb->errorString()));
    }
    QByteArray line;
    const QDeadlineTimer deadline(DefaultWait);
    // The number may arrive in pieces, so reading goes on until the newline; otherwise the "1" of
    // "12" could be taken for display 1. A wait that returns without data fails only once the
    // server has ended or the deadline has passed.
    while (!line.endsWith('\n')) {
        if (xvfb->state() == QProcess::NotRunning ||
            (!xvfb->waitForReadyRead(int(deadline.remainingTime())) && deadline.hasExpired())) {
            return Fail(QStringLiteral("Xvfb gave no display number: %1")
                            .arg(LogOf(QStringLiteral("Xvfb.log"))));
        }
        line += xvfb->readAll();
    }
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    if (!ok || number < 0) {
        return Fail(QStringLiteral("Xvfb wrote no display number but \"%1\"")
                        .arg(QString::fromLocal8Bit(line.trimmed())));
    }
    FDisplay = QStringLiteral(":%1").arg(number);
    return true;
}

QProcessEnvironment TXvfbTray::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No bus, and nothing that would make Qt pick a desktop's platform theme.
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE",
          "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"}) {
        environment.remove(QString::fromLatin1(name));
    }
    SetDesktopLanguage(environment);
    environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    environment.insert(QStringLiteral("XAUTHORITY"), FTemp.filePath(QStringLiteral("Xauthority")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A session bus is also looked for at $XDG_RUNTIME_DIR/bus: this folder has none.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       FTemp.filePath(QStringLiteral("runtime")));
    return environment;
}

QProcess* TXvfbTray::Start(const QString& AProgram, const QStringList& AArguments,
                           std::optional<QProcessEnvironment> AEnvironment) {
    // The harness keeps ownership, so the returned pointer must not be deleted and is valid no
    // longer than the harness.
    FPrograms.push_back(Launch(AProgram, AArguments, AEnvironment.value_or(Environment())));
    QProcess* process = FPrograms.back().get();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // start() does not wait for the program to be running; that is left to the caller. Its stdout
    // can be read through the returned process, while stderr goes to the test's own.
    process->start();
    return process;
}

bool TXvfbTray::StartTray(int AIconSize) {
    if (FDisplay.isEmpty()) {
        return Fail(QStringLiteral("no display to start the tray on"));
    }
    // After StopTray, or when trayer ended by itself, this test fails and a new panel is started.
    if (FTrayer && FTrayer->state() != QProcess::NotRunning) {
        return true;
    }
    // A solid panel in a colour of our own, whatever GTK theme the machine has.
    const QString rcFile = FTemp.filePath(QStringLiteral("gtkrc"));
    QFile rc(rcFile);
    // The background pixmap is switched off as well, because a theme's image would cover the plain
    // colour that the check at the end looks for.
    if (!rc.open(QIODevice::WriteOnly) ||
        rc.write(QStringLiteral("style \"roamlet-e2e\" { bg[NORMAL] = \"%1\" "
                                "bg_pixmap[NORMAL] = \"<none>\" }\n"
                                "widget \"*\" style \"roamlet-e2e\"\n")
                     .arg(QColor(TrayBackground).name())
                     .toUtf8()) < 0 ||
        !rc.flush()) {
        return Fail(QStringLiteral("cannot write %1").arg(rcFile));
    }
    rc.close();
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("GTK2_RC_FILES"), rcFile);
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));

    // One pixel of panel border around each icon: icons get AIconSize pixels of height.
    FTrayer = Launch(
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
         QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("request"),
         QStringLiteral("--height"), QString::number(AIconSize + 2),
         QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--SetDockType"),
         QStringLiteral("false"), QStringLiteral("--SetPartialStrut"), QStringLiteral("false")},
        environment);
    QProcess* trayer = FTrayer.get();
    // Each start has its own log (trayer-1.log, then trayer-2.log), so an error message never
    // quotes an earlier run.
    const QString log = QStringLiteral("trayer-%1.log").arg(++FTrayStarts);
    trayer->setStandardOutputFile(FTemp.filePath(log));
    trayer->setProcessChannelMode(QProcess::MergedChannels);
    trayer->start();
    if (!trayer->waitForStarted()) {
        return Fail(QStringLiteral("trayer cannot start: %1").arg(trayer->errorString()));
    }
    // One deadline covers both waits: the check of the panel's colour gets only the time that the
    // wait for the selection has left.
    const QDeadlineTimer deadline(DefaultWait);
    // A tray manager owns this selection for screen 0. The helper returns 1 while nobody does; a
    // failed run is nonzero too and is simply tried again.
    while (RunTool({QStringLiteral("owner"), QStringLiteral("_NET_SYSTEM_TRAY_S0")}) != 0) {
        if (trayer->state() == QProcess::NotRunning) {
            return Fail(QStringLiteral("trayer ended: %1").arg(LogOf(log)));
        }
        if (deadline.hasExpired()) {
            return Fail(QStringLiteral("trayer never took the tray selection: %1").arg(LogOf(log)));
        }
        QThread::msleep(PollIntervalMs);
    }
    // The panel sits at the top left corner; its border shows once it is drawn.
    if (!WaitForShot([](const QImage& AShot) { return AShot.pixel(0, 0) == TrayBackground; },
                     std::chrono::milliseconds(deadline.remainingTime()))) {
        return Fail(QStringLiteral("trayer's panel never showed %1 at the top left: %2")
                        .arg(QColor(TrayBackground).name(), LogOf(log)));
    }
    return true;
}

// FTrayer keeps the finished process, whose state tells StartTray to launch another.
void TXvfbTray::StopTray() {
    if (FTrayer) {
        Stop(*FTrayer);
    }
}

int TXvfbTray::RunTool(const QStringList& AArguments, QByteArray* AOutput) {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(BuildFile(QStringLiteral("roamlet-e2e-xgrab")), AArguments);
    // A program that cannot start also makes waitForFinished return false, so failed start,
    // timeout and crash all end here with -1. An ordinary nonzero exit is no failure at this
    // level: the caller gets the code, and the helper's message has gone to stderr.
    if (!tool.waitForFinished(int(std::chrono::milliseconds(DefaultWait).count())) ||
        tool.exitStatus() != QProcess::NormalExit) {
        FError = QStringLiteral("roamlet-e2e-xgrab %1 failed: %2")
                     .arg(AArguments.join(u' '), tool.errorString());
        tool.kill();
        tool.waitForFinished();
        return -1;
    }
    if (AOutput) {
        *AOutput = tool.readAllStandardOutput();
    }
    return tool.exitCode();
}

QImage TXvfbTray::Grab() {
    QByteArray png;
    if (RunTool({QStringLiteral("grab")}, &png) != 0) {
        FError = QStringLiteral("no screenshot: %1").arg(FError);
        return {};
    }
    // Every caller gets RGB32, whose pixels read back with alpha 0xff, so they can be compared
    // directly with a colour. Data that is no PNG gives a null picture, which stays null through
    // the conversion and is caught below.
    FLastShot = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    if (FLastShot.isNull()) {
        FError = QStringLiteral("the screenshot is no PNG picture");
    }
    return FLastShot;
}

QString TXvfbTray::KeepLastShot(const QString& AName) const {
    // The fallback is the system's temporary folder and not FTemp, which is removed together with
    // the harness.
    const QString dir = qEnvironmentVariable("ROAMLET_BUILD_DIR", QDir::tempPath());
    const QString path = QDir(dir).filePath(AName + QStringLiteral(".png"));
    FLastShot.save(path, "PNG");
    return path;
}

bool TXvfbTray::WaitForShot(const std::function<bool(const QImage&)>& ACondition,
                            std::chrono::milliseconds ADeadline) {
    const QDeadlineTimer deadline(ADeadline);
    for (;;) {
        // The deadline is tested after the picture, so the condition gets a look even with a
        // deadline of zero. A failed grab does not end the wait, it only costs one round.
        const QImage shot = Grab();
        if (!shot.isNull() && ACondition(shot)) {
            return true;
        }
        if (deadline.hasExpired()) {
            // If the last grab failed, FError already holds its reason and is left alone.
            if (!shot.isNull()) {
                FError = QStringLiteral("the screen never showed what was awaited");
            }
            return false;
        }
        QThread::msleep(PollIntervalMs);
    }
}

bool TXvfbTray::MostlyChanged(const QImage& ABefore, const QImage& AAfter, const QRect& ARegion) {
    int changed = 0;
    // QRect's bottom() and right() are the last row and column inside the region, hence <=. The
    // region must lie within both pictures.
    for (int y = ARegion.top(); y <= ARegion.bottom(); ++y) {
        for (int x = ARegion.left(); x <= ARegion.right(); ++x) {
            changed += AAfter.pixel(x, y) != ABefore.pixel(x, y);
        }
    }
    // Strictly more than half: in a region of 10 by 10, 50 changed pixels give 100 > 100, which is
    // false, and 51 are enough. An empty region counts as unchanged.
    return changed * 2 > ARegion.width() * ARegion.height();
}

std::optional<QPoint> TXvfbTray::FindIcon(const QImage& AScreen, const QImage& AIcon,
                                          std::optional<QRgb> AShowThrough) {
    const QImage screen = AScreen.convertToFormat(QImage::Format_RGB32);
    const QImage icon = AIcon.convertToFormat(QImage::Format_ARGB32);
    // A null icon has no pixels to differ and would match at 0,0.
    if (icon.isNull()) {
        return std::nullopt;
    }
    // These bounds keep Matches inside the screen: for a 24 pixel icon on 640x480, x ends at 616
    // and y at 456. An icon larger than the screen is never compared. Of several matches the
    // topmost wins, and the leftmost within that row.
    for (int y = 0; y + icon.height() <= screen.height(); ++y) {
        for (int x = 0; x + icon.width() <= screen.width(); ++x) {
            if (Matches(screen, icon, x, y, AShowThrough)) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

std::optional<QPoint> TXvfbTray::WaitForIcon(const QImage& AIcon, std::optional<QRgb> AShowThrough,
                                             std::chrono::milliseconds ADeadline) {
    std::optional<QPoint> found;
    // The result can be ignored because found tells the same: it is set by the shot that ends the
    // wait and stays empty after a timeout. The point is the icon's top left corner, not its
    // centre.
    WaitForShot(
        [&](const QImage& AShot) {
            found = FindIcon(AShot, AIcon, AShowThrough);
            return found.has_value();
        },
        ADeadline);
    return found;
}

bool TXvfbTray::Click(QPoint AAt, int AButton, int ACount) {
    // The helper accepts buttons 1 to 5 and counts 1 to 3; other values make it fail, and so this
    // returns false.
    if (RunTool({QStringLiteral("click"), QString::number(AAt.x()), QString::number(AAt.y()),
                 QString::number(AButton), QString::number(ACount)}) != 0) {
        return Fail(QStringLiteral("click at %1,%2 failed").arg(AAt.x()).arg(AAt.y()));
    }
    return true;
}

bool TXvfbTray::Keys(const QStringList& AKeys) {
    // The keys are pressed and released one after another, so combinations held together cannot be
    // sent this way.
    if (RunTool(QStringList{QStringLiteral("key")} + AKeys) != 0) {
        return Fail(QStringLiteral("keys %1 failed").arg(AKeys.join(u' ')));
    }
    return true;
}

QStringList TXvfbTray::WindowTitles() {
    QByteArray titles;
    if (RunTool({QStringLiteral("windows")}, &titles) != 0) {
        return {};
    }
    // Windows without a title print an empty line, which is dropped here. An empty list can
    // therefore also mean untitled windows or a failed run.
    return QString::fromUtf8(titles).split(u'\n', Qt::SkipEmptyParts);
}

bool TXvfbTray::WaitForWindow(const QString& ATitle, std::chrono::milliseconds ADeadline) {
    const QDeadlineTimer deadline(ADeadline);
    // Unlike WaitForShot, this tests the deadline before looking, so a deadline of zero fails
    // without a search.
    while (!deadline.hasExpired()) {
        for (const QString& title : WindowTitles()) {
            // The beginning of the title is enough, so "Settings" also finds "Settings - General".
            if (title.startsWith(ATitle)) {
                return true;
            }
        }
        QThread::msleep(PollIntervalMs);
    }
    return Fail(QStringLiteral("no window \"%1\" among: %2")
                    .arg(ATitle, WindowTitles().join(QStringLiteral(", "))));
}
