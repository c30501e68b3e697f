#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "tools/AutoStart.h"

// Where the user's files are and which router to speak to: what the running program is built
// from, and what a status request without an instance reads.
struct TProgramSetup {
    QString IniFileName;
    QString HostName;         // "host" or "host:port"
    TAutoStart AutoStart;     // none unless given
    QString HistoryFileName;  // the usage history's database
    // The D-Bus address on which the machine's sleep is watched, empty for the system bus;
    // none: not watched.
    std::optional<QString> SleepBusAddress = std::nullopt;
};

// The hand-over channel's topic, an old DDE word: the running instance listens under it, later
// starts and status requests speak to it.
inline const QString ChannelTopic = QStringLiteral("Roamlet");

// What the start says of a router host it ignores: a line for each of AEnvironment
// (ROAMLET_ROUTER) and AConfigured ([Router] Host) that is set but no plain "host" or
// "host:port" (a URL, say), naming it and AUsed, the host taken instead.
QStringList IgnoredHostLines(const QString& AEnvironment, const QString& AConfigured,
                             const QString& AUsed);

// The settings file in the user's application-data folder, its folder created when missing and
// ACreateFolder.
QString UserIniFileName(bool ACreateFolder);

// The settings file in the user's application-data folder (its folder created when missing and
// ACreateFolder), the usage history in the user's data folder, and the router host that
// ROAMLET_ROUTER, else the settings file's [Router] Host, else the built-in name gives; a value
// of those two that is ignored is said on standard error (IgnoredHostLines).
TProgramSetup UserProgramSetup(bool ACreateFolder = true);
