#include "app/ProgramSetup.h"

#include "common/CommonLib.h"
#include "history/UsageHistory.h"
#include "router/HWD15Utils.h"
#include "shell/SettingsFile.h"

TProgramSetup UserProgramSetup(bool ACreateFolder) {
    TProgramSetup setup;
    setup.IniFileName = GetFolder_UserApp(QStringLiteral("Roamlet"), ACreateFolder) +
                        QStringLiteral("/Roamlet.ini");
    setup.AutoStart = UserAutoStart();
    setup.HistoryFileName = UserUsageHistoryFileName();
    setup.SleepBusAddress = QString();
    setup.HostName = THWD15::ResolveHostName(
        TSettingsFile(setup.IniFileName)
            .ReadString(QStringLiteral("Router"), QStringLiteral("Host"), QString()));
    return setup;
}
