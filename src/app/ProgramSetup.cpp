/*
 * Gathers the file paths, the autostart and the router host into one TProgramSetup, and logs the
 * host values that were passed over. The order in UserProgramSetup matters: the configured host is
 * read from the settings file, so that path comes first, and the log lines name the host in use,
 * so it is resolved before them.
 */
#include "app/ProgramSetup.h"

#include "app/AppLog.h"
#include "common/CommonLib.h"
#include "common/ProgramLog.h"
#include "history/UsageHistory.h"
#include "router/HWD15Utils.h"
#include "shell/SettingsFile.h"

QStringList IgnoredHostLines(const QString& AEnvironment, const QString& AConfigured,
                             const QString& AUsed) {
    QStringList lines;
    const auto check = [&](const QString& AValue, const QString& AWhere) {
        // A blank value counts as unset and gives no line. Spaces around a host are forgiven.
        if (!AValue.trimmed().isEmpty() && !THWD15::IsValidHost(AValue.trimmed())) {
            lines << QStringLiteral("%1 \"%2\" is no host or host:port; ignored, using %3")
                         .arg(AWhere, AValue, AUsed);
        }
    };
    check(AEnvironment, QString::fromLatin1(THWD15::HostVariable));
    check(AConfigured, QStringLiteral("[Router] Host"));
    return lines;
}

QString UserIniFileName(bool ACreateFolder) {
    return GetFolder_UserApp(QStringLiteral("Roamlet"), ACreateFolder) +
           QStringLiteral("/Roamlet.ini");
}

TProgramSetup UserProgramSetup(bool ACreateFolder) {
    TProgramSetup setup;
    setup.IniFileName = UserIniFileName(ACreateFolder);
    setup.AutoStart = UserAutoStart();
    setup.HistoryFileName = UserUsageHistoryFileName();
    // Sets the optional to an empty text, which TRoamletApp tells apart from no value.
    setup.SleepBusAddress = QString();
    const QString configured =
        TSettingsFile(setup.IniFileName)
            .ReadString(QStringLiteral("Router"), QStringLiteral("Host"), QString());
    setup.HostName = THWD15::ResolveHostName(configured);
    for (const QString& line :
         IgnoredHostLines(qEnvironmentVariable(THWD15::HostVariable), configured, setup.HostName)) {
        LogLine(AppLog(), line);
    }
    return setup;
}
