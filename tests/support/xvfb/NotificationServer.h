#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A desktop notification server of the test's own (org.freedesktop.Notifications) on a private
// bus: it shows nothing and keeps every Notify call for the test to read.
class TNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct TNotice {
        QString AppName;
        QString Summary;
        QString Body;
    };

    // False when the name or the object cannot be taken on ABus.
    bool Serve(QDBusConnection ABus);
    const QList<TNotice>& Notices() const { return FNotices; }

public Q_SLOTS:
    uint Notify(const QString& AAppName, uint AReplacesId, const QString& AAppIcon,
                const QString& ASummary, const QString& ABody, const QStringList& AActions,
                const QVariantMap& AHints, int AExpireTimeout);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& varVendor, QString& varVersion, QString& varSpecVersion);
    void CloseNotification(uint AId);

private:
    QList<TNotice> FNotices;
};
