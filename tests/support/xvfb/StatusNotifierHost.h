#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <optional>

#include "support/xvfb/XvfbTray.h"

// A real StatusNotifierItem host (gtk-sni-tray-standalone, with its own watcher) on a private
// session bus, for end-to-end tests of the tray as most desktops show it, and the test's own
// D-Bus client that reads the item and drives its exported menu as a panel does.
//
// Its processes are started through a TXvfbTray harness, which owns and stops them. The bus is
// the test's alone: nothing reaches the user's session.
class TStatusNotifierHost {
public:
    // One entry of the item's exported menu (com.canonical.dbusmenu).
    struct TMenuEntry {
        int Id = 0;
        QString Label;       // "_" marks the access key, as the protocol has it
        QString Type;        // "separator" or empty
        QString ToggleType;  // "radio", "checkmark" or empty
        int ToggleState = -1;
        bool Enabled = true;
        QList<TMenuEntry> Children;
    };
    // The item's tool tip (title and text) as the host reads it.
    struct TToolTip {
        QString Title;
        QString Text;
    };

    explicit TStatusNotifierHost(TXvfbTray& AHarness);
    ~TStatusNotifierHost();
    TStatusNotifierHost(const TStatusNotifierHost&) = delete;
    TStatusNotifierHost& operator=(const TStatusNotifierHost&) = delete;

    // Each returns false and leaves the reason in Error() when it fails.
    // Starts the private bus and connects the test to it.
    bool StartBus();
    // Starts the host as a bar of ASize pixels at the screen's top left, in
    // TXvfbTray::TrayBackground, on the display AEnvironment names (DISPLAY, or WAYLAND_DISPLAY
    // with GDK_BACKEND=wayland), and waits until it says it is there.
    bool StartHost(const QProcessEnvironment& AEnvironment, int ASize);
    const QString& Error() const { return FError; }

    // Starts weston's headless back-end (no X display involved) and gives the environment for
    // its clients: WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland, no DISPLAY.
    std::optional<QProcessEnvironment> StartWayland();

    // AEnvironment with the private bus as the session bus.
    QProcessEnvironment OnBus(QProcessEnvironment AEnvironment) const;
    QDBusConnection Bus() const;

    // The first item registered with the watcher, once there is one ("" after the wait).
    QString WaitForItem();
    QVariant ItemProperty(const QString& AName) const;
    // IconPixmap: every picture the item offers, in its order.
    QList<QImage> IconPixmaps() const;
    TToolTip ToolTip() const;
    // Calls a method of the item with a position on the screen, as the host does on a click.
    bool CallItem(const QString& AMethod);

    // The item's whole menu, its root first.
    std::optional<TMenuEntry> Menu() const;
    // The menu entry with ALabel anywhere below AEntry.
    static std::optional<TMenuEntry> Find(const TMenuEntry& AEntry, const QString& ALabel);
    // What a panel sends when it opens (sub)menu AId and when entry AId is clicked.
    bool MenuAboutToShow(int AId);
    bool ClickMenuEntry(int AId);

    // What AProgram ("dbus-daemon", "gtk-sni-tray-standalone") said on stderr, its last part.
    QString Log(const QString& AProgram) const;

private:
    bool Fail(const QString& AMessage);
    QProcess* StartLogged(const QString& AProgram, const QStringList& AArguments,
                          const QProcessEnvironment& AEnvironment, bool AStdoutToo);
    QString MenuPath() const;

    TXvfbTray& FHarness;
    QTemporaryDir FLogs;
    QProcess* FBus = nullptr;
    QString FAddress;
    QString FConnectionName;
    QString FItemService;
    QString FItemPath;
    QString FError;
};
