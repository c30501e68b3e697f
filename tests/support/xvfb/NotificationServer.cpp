/*
 * Answers the desktop notification calls on the bus given to Serve. Notify stores the application
 * name, summary and body in arrival order and drops its other arguments; the remaining slots give
 * fixed answers or do nothing.
 */
#include "support/xvfb/NotificationServer.h"

bool TNotificationServer::Serve(QDBusConnection ABus) {
    // The object comes before the name, so a client that sees the name finds the object there.
    return ABus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                               QDBusConnection::ExportAllSlots) &&
           ABus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint TNotificationServer::Notify(const QString& AAppName, uint, const QString&,
                                 const QString& ASummary, const QString& ABody, const QStringList&,
                                 const QVariantMap&, int) {
    FNotices << TNotice{AAppName, ASummary, ABody};
    // Ids are the list's new size: 1, 2, 3 and so on, never 0.
    return uint(FNotices.size());
}

QStringList TNotificationServer::GetCapabilities() {
    return {QStringLiteral("body")};
}

QString TNotificationServer::GetServerInformation(QString& varVendor, QString& varVersion,
                                                  QString& varSpecVersion) {
    varVendor = QStringLiteral("Roamlet tests");
    varVersion = QStringLiteral("1");
    varSpecVersion = QStringLiteral("1.2");
    return QStringLiteral("roamlet-e2e");
}

void TNotificationServer::CloseNotification(uint) {}
