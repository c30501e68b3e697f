/*
 * Finds out whether a desktop can show a tray icon, and waits for one that cannot yet. One probe
 * asks the session bus for a StatusNotifier host, the other asks the X server who owns the tray
 * selection; without its build option, each reports false. TTrayHostWait repeats the probe it is
 * given on a timer until it succeeds or its tries run out, then emits Ready.
 */
#include "tray/TrayHost.h"

#include <QFileInfo>
#include <QGuiApplication>

#if defined(ROAMLET_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

#if defined(ROAMLET_HAVE_XCB)
#include <cstdlib>
#include <xcb/xcb.h>
#endif

bool StatusNotifierHostPresent() {
#if defined(ROAMLET_HAVE_DBUS)
    // Without a session bus named anywhere, asking for one could start a bus daemon.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus")))) {
        return false;
    }
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // Asked on the GUI thread while the program waits for a panel: a bus that is slow to
    // answer must not freeze it for D-Bus's default 25 seconds.
    constexpr int AnswerMs = 250;
    // The bus itself answers this, so asking does not start a missing watcher. A timeout or error
    // reply counts as no host.
    QDBusMessage owned = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    owned << watcher;
    const QDBusMessage hasOwner = bus.call(owned, QDBus::Block, AnswerMs);
    if (hasOwner.type() != QDBusMessage::ReplyMessage || hasOwner.arguments().isEmpty() ||
        !hasOwner.arguments().constFirst().toBool()) {
        return false;
    }
    // The watcher alone shows nothing: a host (the panel) must have said it is there.
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // This call has its own limit, so the two together can block for about 500 ms.
    const QDBusMessage registered = bus.call(get, QDBus::Block, AnswerMs);
    return registered.type() == QDBusMessage::ReplyMessage && !registered.arguments().isEmpty() &&
           registered.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#else
    return false;
#endif
}

bool XEmbedTrayPresent() {
#if defined(ROAMLET_HAVE_XCB)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when Qt does not run on X11, for instance on Wayland. The connection belongs to Qt and
    // must not be closed here.
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    xcb_connection_t* c = x11->connection();
    // The tray of the screen this display names (":0.1" is screen 1).
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    // In "my.host:0" the dot comes before the colon and belongs to the host name, so the screen is
    // 0.
    const int screen = dot > display.indexOf(':') ? std::atoi(display.constData() + dot + 1) : 0;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    // The 1 means "only if it exists": an unknown name gives XCB_ATOM_NONE instead of a new atom.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, name.size(), name.constData()), nullptr);
    if (atom == nullptr) {
        return false;
    }
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool present = atom->atom != XCB_ATOM_NONE && owner != nullptr && owner->owner != 0;
    // Replies belong to the caller; free accepts the null of a failed request.
    std::free(owner);
    std::free(atom);
    return present;
#else
    return false;
#endif
}

// The limit becomes a count of probes: 1000 ms in steps of 300 gives 3. The first comes from the
// timer, leaving time to connect to Ready.
TTrayHostWait::TTrayHostWait(int ALimitMs, int AStepMs, std::function<bool()> AProbe,
                             QObject* AParent)
    : QObject(AParent),
      FProbe(std::move(AProbe)),
      FStepsLeft(qMax(1, ALimitMs / qMax(1, AStepMs))) {
    FStep.setInterval(AStepMs);
    connect(&FStep, &QTimer::timeout, this, &TTrayHostWait::Check);
    FStep.start();
}

void TTrayHostWait::Check() {
    const bool found = FProbe();
    if (found || --FStepsLeft <= 0) {
        // Stopped before the signal, so that a slot running its own event loop cannot bring on a
        // second Ready.
        FStep.stop();
        Q_EMIT Ready(found);
    }
}
