// A StatusNotifierItem watcher with a host, as a desktop panel offers on the session bus, for
// tests of where the tray icon goes. It takes the watcher's name after --delay-ms and prints
// "item <service>" for every item that registers.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QTimer>

#include <cstdio>

class TWatcher : public QObject {
    Q_OBJECT
public:
    QStringList Items;
};

class TWatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
public:
    explicit TWatcherAdaptor(TWatcher* AWatcher)
        : QDBusAbstractAdaptor(AWatcher), FWatcher(AWatcher) {}
    bool HostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList Items() const { return FWatcher->Items; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& AService, const QDBusMessage& AMessage) {
        // An item may name its object path only; then its service is the caller.
        const QString service = AService.startsWith(u'/') ? AMessage.service() : AService;
        FWatcher->Items.append(service);
        std::printf("item %s\n", service.toUtf8().constData());
        std::fflush(stdout);
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    TWatcher* FWatcher;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--delay-ms"));
    const int delayMs = at >= 0 ? args.value(at + 1).toInt() : 0;

    TWatcher watcher;
    new TWatcherAdaptor(&watcher);
    QTimer::singleShot(delayMs, [&watcher] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher) ||
            !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
            std::fprintf(stderr, "fake watcher: cannot take the watcher's name\n");
            QCoreApplication::exit(1);
            return;
        }
        std::printf("watching\n");
        std::fflush(stdout);
    });
    return app.exec();
}

#include "FakeWatcher.moc"
