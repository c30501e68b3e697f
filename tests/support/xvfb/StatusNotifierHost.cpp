/*
 * Runs a private session bus and a tray host on it, then acts as the panel's user: it reads a tray
 * item's properties and menu over D-Bus and sends it clicks. StartBus must come first, as it sets
 * the address and connection name that later calls use; StartWayland is needed only for a Wayland
 * session. After StartHost, WaitForItem stores the service and path of an item, and the property,
 * menu and click methods address that item. A start step that fails leaves its reason in FError.
 */
#include "support/xvfb/StatusNotifierHost.h"

#include <QColor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include "support/WaitUntil.h"

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString MenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// WaitUntil looks at its limit only between two checks, so a check that blocks for CallMs can make
// a wait overrun WaitMs by that much.
constexpr int WaitMs = 20000;
constexpr int CallMs = 5000;

// An error, a timeout or an empty reply gives an invalid QVariant, which callers convert to false
// or an empty list. Polling can therefore begin before the service exists: its absence reads as
// "not yet".
QVariant GetProperty(const QDBusConnection& ABus, const QString& AService, const QString& APath,
                     const QString& AInterface, const QString& AName) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(AService, APath, PropertiesInterface, QStringLiteral("Get"));
    get << AInterface << AName;
    const QDBusMessage reply = ABus.call(get, QDBus::Block, CallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    // Get wraps its result in a D-Bus variant, which has to be unpacked before the value can be
    // converted.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// An (iiay) picture: ARGB32 in network byte order.
QList<QImage> ReadImages(const QDBusArgument& AArgument) {
    QList<QImage> images;
    AArgument.beginArray();
    while (!AArgument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray data;
        AArgument.beginStructure();
        AArgument >> width >> height >> data;
        AArgument.endStructure();
        QImage image(width, height, QImage::Format_ARGB32);
        // Takes whole pixels of four bytes only and ignores data beyond width * height. With a
        // width of 4, i = 20 is pixel 5 and lands at x = 1, y = 1.
        for (int i = 0; i + 3 < data.size() && i / 4 < width * height; i += 4) {
            // Through uchar, since a plain char may be signed and would turn 0xFF into -1.
            const auto byte = [&data](int AAt) { return int(uchar(data[AAt])); };
            image.setPixel((i / 4) % width, (i / 4) / width,
                           qRgba(byte(i + 1), byte(i + 2), byte(i + 3), byte(i)));
        }
        images << image;
    }
    AArgument.endArray();
    return images;
}

// Reads one menu node: id, properties, then children, in the order of the message, because
// QDBusArgument can only be read forwards. Each child is a variant holding a node of the same
// form, so the function calls itself and keeps the children's order.
TStatusNotifierHost::TMenuEntry ReadEntry(const QDBusArgument& AArgument) {
    TStatusNotifierHost::TMenuEntry entry;
    QVariantMap properties;
    AArgument.beginStructure();
    AArgument >> entry.Id >> properties;
    AArgument.beginArray();
    while (!AArgument.atEnd()) {
        QDBusVariant child;
        AArgument >> child;
        entry.Children << ReadEntry(child.variant().value<QDBusArgument>());
    }
    AArgument.endArray();
    AArgument.endStructure();
    entry.Label = properties.value(QStringLiteral("label")).toString();
    entry.Type = properties.value(QStringLiteral("type")).toString();
    entry.ToggleType = properties.value(QStringLiteral("toggle-type")).toString();
    // A property the reply leaves out gets a default: -1 keeps a missing toggle state apart from 0
    // and 1, and an entry counts as enabled unless told otherwise.
    entry.ToggleState = properties.value(QStringLiteral("toggle-state"), -1).toInt();
    entry.Enabled = properties.value(QStringLiteral("enabled"), true).toBool();
    return entry;
}

}  // namespace

TStatusNotifierHost::TStatusNotifierHost(TXvfbTray& AHarness) : FHarness(AHarness) {}

TStatusNotifierHost::~TStatusNotifierHost() {
    // The name stays empty until StartBus has read an address, so there is nothing to disconnect
    // before that.
    if (!FConnectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(FConnectionName);
    }
}

// Returns false so that a bool method can end with "return Fail(...)". The text stays until the
// next failure replaces it.
bool TStatusNotifierHost::Fail(const QString& AMessage) {
    FError = AMessage;
    return false;
}

// Runs AProgram through sh for the redirection. The program becomes $0 and its arguments "$@", so
// the shell does not split or expand them, and exec puts the program in the shell's place, under
// the same process id. AProgram also names the log, so it must be a bare name without a folder.
QProcess* TStatusNotifierHost::StartLogged(const QString& AProgram, const QStringList& AArguments,
                                           const QProcessEnvironment& AEnvironment,
                                           bool AStdoutToo) {
    // The harness passes stderr on to the test's: these talk a lot, so they talk to a file.
    const QString log = FLogs.filePath(AProgram + QStringLiteral(".log"));
    // Appending keeps the output of earlier starts of the same program. Without AStdoutToo, stdout
    // stays readable through the QProcess.
    const QString redirect = AStdoutToo ? QStringLiteral(">>'%1' 2>&1") : QStringLiteral("2>>'%1'");
    return FHarness.Start(
        QStringLiteral("sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" ") + redirect.arg(log),
                    AProgram} +
            AArguments,
        AEnvironment);
}

QString TStatusNotifierHost::Log(const QString& AProgram) const {
    QFile log(FLogs.filePath(AProgram + QStringLiteral(".log")));
    // Only the last 2000 bytes, enough for an error message.
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000))
                                         : QString();
}

bool TStatusNotifierHost::StartBus() {
    // Stdout must stay out of the log: the bus prints its address there, and the next steps wait
    // for that line.
    FBus = StartLogged(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")},
                       QProcessEnvironment::systemEnvironment(), false);
    if (!FBus->waitForStarted()) {
        return Fail(QStringLiteral("dbus-daemon cannot start: %1").arg(FBus->errorString()));
    }
    if (!WaitUntil([this] { return FBus->canReadLine(); }, WaitMs)) {
        return Fail(QStringLiteral("dbus-daemon gave no address"));
    }
    FAddress = QString::fromUtf8(FBus->readLine()).trimmed();
    // The process id keeps connection names apart when several buses are in use within one test
    // program.
    FConnectionName = QStringLiteral("roamlet-e2e-%1").arg(FBus->processId());
    if (!Bus().isConnected()) {
        return Fail(QStringLiteral("cannot connect to the private bus %1").arg(FAddress));
    }
    return true;
}

// Starts a headless weston and returns the environment its clients need, or nullopt with the
// reason in FError. The folder must not exist yet, so a second call on the same object fails at
// mkdir.
std::optional<QProcessEnvironment> TStatusNotifierHost::StartWayland() {
    const QString runtime = FLogs.filePath(QStringLiteral("wayland"));
    if (!QDir().mkdir(runtime) ||
        !QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        Fail(QStringLiteral("cannot create %1").arg(runtime));
        return std::nullopt;
    }
    QProcessEnvironment environment = FHarness.Environment();
    // Without the X variables, programs given this environment cannot end up on the X display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess* weston =
        StartLogged(QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"),
                     QStringLiteral("--socket=wayland-e2e"), QStringLiteral("--idle-time=0"),
                     QStringLiteral("--width=640"), QStringLiteral("--height=480")},
                    environment, true);
    // A full path, so that clients with a runtime folder of their own find it.
    const QString socket = runtime + QStringLiteral("/wayland-e2e");
    if (!weston->waitForStarted() || !WaitUntil([&] { return QFile::exists(socket); }, WaitMs)) {
        Fail(QStringLiteral("weston never opened its socket: %1")
                 .arg(Log(QStringLiteral("weston"))));
        return std::nullopt;
    }
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

QDBusConnection TStatusNotifierHost::Bus() const {
    // The first call opens the connection; later calls with the same name get that one back, so
    // polling does not open new ones.
    return QDBusConnection::connectToBus(FAddress, FConnectionName);
}

// Works on a copy. A program needs the result to reach the private bus rather than the session bus
// of whoever runs the tests.
QProcessEnvironment TStatusNotifierHost::OnBus(QProcessEnvironment AEnvironment) const {
    AEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAddress);
    return AEnvironment;
}

bool TStatusNotifierHost::StartHost(const QProcessEnvironment& AEnvironment, int ASize) {
    QProcessEnvironment environment = OnBus(AEnvironment);
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    QStringList arguments = {QStringLiteral("--watcher"),
                             QStringLiteral("--top"),
                             QStringLiteral("--beginning"),
                             QStringLiteral("--size"),
                             QString::number(ASize),
                             QStringLiteral("--color"),
                             QColor(TXvfbTray::TrayBackground).name()};
    // The environment alone chooses the kind of session: one from StartWayland holds this
    // variable.
    if (environment.contains(QStringLiteral("WAYLAND_DISPLAY"))) {
        environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
        arguments << QStringLiteral("--no-strut");
    }
    const QString program = QStringLiteral("gtk-sni-tray-standalone");
    // The host now and then asks its own watcher before the watcher is there, and ends; a panel
    // at login is restarted likewise. A second or third start comes up.
    constexpr int Starts = 3;
    for (int start = 0; start < Starts; ++start) {
        QProcess* host = StartLogged(program, arguments, environment, true);
        if (!host->waitForStarted()) {
            return Fail(QStringLiteral("%1 cannot start: %2").arg(program, host->errorString()));
        }
        const auto registered = [this] {
            return GetProperty(Bus(), WatcherService, WatcherPath, WatcherService,
                               QStringLiteral("IsStatusNotifierHostRegistered"))
                .toBool();
        };
        // Ends at the first of three events: the host exits, it registers, or time runs out. The
        // result is not needed, as the state below tells them apart: an ended host leads to the
        // next start, a running one is asked once more.
        WaitUntil([&] { return host->state() != QProcess::Running || registered(); }, WaitMs);
        if (host->state() == QProcess::Running) {
            return registered() ||
                   Fail(QStringLiteral("the host never registered: %1").arg(Log(program)));
        }
    }
    return Fail(QStringLiteral("the host ended %1 times before it was there: %2")
                    .arg(Starts)
                    .arg(Log(program)));
}

// Takes the first item in the watcher's list and stores where it lives, which the item and menu
// methods rely on. If none appears in time the fields keep their values, so the first call then
// returns an empty string.
QString TStatusNotifierHost::WaitForItem() {
    WaitUntil(
        [this] {
            const QStringList items =
                GetProperty(Bus(), WatcherService, WatcherPath, WatcherService,
                            QStringLiteral("RegisteredStatusNotifierItems"))
                    .toStringList();
            if (items.isEmpty()) {
                return false;
            }
            // "service" or "service/path"
            const QString item = items.constFirst();
            const qsizetype slash = item.indexOf(u'/');
            // ":1.42/Item" gives service ":1.42" and path "/Item", the slash staying with the
            // path; ":1.42" alone gets the usual path.
            FItemService = slash < 0 ? item : item.left(slash);
            FItemPath = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
            return true;
        },
        WaitMs);
    return FItemService;
}

QVariant TStatusNotifierHost::ItemProperty(const QString& AName) const {
    return GetProperty(Bus(), FItemService, FItemPath, ItemInterface, AName);
}

QList<QImage> TStatusNotifierHost::IconPixmaps() const {
    return ReadImages(ItemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>());
}

TStatusNotifierHost::TToolTip TStatusNotifierHost::ToolTip() const {
    const QDBusArgument argument = ItemProperty(QStringLiteral("ToolTip")).value<QDBusArgument>();
    TToolTip tip;
    QString icon;
    argument.beginStructure();
    argument >> icon;
    // The pictures are not wanted, but they lie between icon name and title and must be read to
    // get past them.
    ReadImages(argument);
    argument >> tip.Title >> tip.Text;
    argument.endStructure();
    return tip;
}

bool TStatusNotifierHost::CallItem(const QString& AMethod) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(FItemService, FItemPath, ItemInterface, AMethod);
    // Two ints, a screen position, which suits Activate, SecondaryActivate and ContextMenu; Scroll
    // takes other arguments.
    call << 10 << 10;
    return Bus().call(call, QDBus::Block, CallMs).type() == QDBusMessage::ReplyMessage;
}

QString TStatusNotifierHost::MenuPath() const {
    return ItemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
}

std::optional<TStatusNotifierHost::TMenuEntry> TStatusNotifierHost::Menu() const {
    QDBusMessage call = QDBusMessage::createMethodCall(FItemService, MenuPath(), MenuInterface,
                                                       QStringLiteral("GetLayout"));
    // Parent 0 is the root, depth -1 asks for all levels, and an empty list asks for all
    // properties.
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = Bus().call(call, QDBus::Block, CallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        return std::nullopt;
    }
    // Argument 0 is the layout's revision; the tree follows it.
    return ReadEntry(reply.arguments().at(1).value<QDBusArgument>());
}

// Searches depth first: a child, then everything below it, then the next child. The label of
// AEntry itself is not compared, and with duplicate labels the first in this order wins. The
// result is a copy with its own children.
std::optional<TStatusNotifierHost::TMenuEntry> TStatusNotifierHost::Find(const TMenuEntry& AEntry,
                                                                         const QString& ALabel) {
    for (const TMenuEntry& child : AEntry.Children) {
        if (child.Label == ALabel) {
            return child;
        }
        if (auto found = Find(child, ALabel)) {
            return found;
        }
    }
    return std::nullopt;
}

// True means that the item replied; the reply's own value, whether the menu needs an update, is
// not passed on.
bool TStatusNotifierHost::MenuAboutToShow(int AId) {
    QDBusMessage call = QDBusMessage::createMethodCall(FItemService, MenuPath(), MenuInterface,
                                                       QStringLiteral("AboutToShow"));
    call << AId;
    return Bus().call(call, QDBus::Block, CallMs).type() == QDBusMessage::ReplyMessage;
}

bool TStatusNotifierHost::ClickMenuEntry(int AId) {
    QDBusMessage call = QDBusMessage::createMethodCall(FItemService, MenuPath(), MenuInterface,
                                                       QStringLiteral("Event"));
    // The types must match the method's signature: int, string, variant, unsigned int. Hence the
    // QDBusVariant around the unused data and the cast of the time. AId is the Id of an entry from
    // Menu.
    call << AId << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString()))
         << uint(QDateTime::currentSecsSinceEpoch());
    return Bus().call(call, QDBus::Block, CallMs).type() == QDBusMessage::ReplyMessage;
}
