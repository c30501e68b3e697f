#include "shell/TaskTraySettings.h"

#include "shell/SettingsFile.h"

namespace {

const QString Section = QStringLiteral("TaskTray");
const QString SignalVisibleKey = QStringLiteral("SignalVisible");
const QString BattLevelVisibleKey = QStringLiteral("BattLevelVisible");
const QString UpdateSecKey = QStringLiteral("UpdateSec");

}  // namespace

TTaskTraySettings ReadTaskTraySettings(const QString& iniFileName) {
    const TSettingsFile ini(iniFileName);
    const TTaskTraySettings defaults;
    TTaskTraySettings s;
    s.SignalVisible = ini.ReadBool(Section, SignalVisibleKey, defaults.SignalVisible);
    s.BattLevelVisible = ini.ReadBool(Section, BattLevelVisibleKey, defaults.BattLevelVisible);
    s.UpdateSec = ini.ReadInteger(Section, UpdateSecKey, defaults.UpdateSec);
    return s;
}

void WriteTaskTraySettings(const QString& iniFileName, const TTaskTraySettings& settings) {
    TSettingsFile ini(iniFileName);
    ini.WriteBool(Section, SignalVisibleKey, settings.SignalVisible);
    ini.WriteBool(Section, BattLevelVisibleKey, settings.BattLevelVisible);
    ini.WriteInteger(Section, UpdateSecKey, settings.UpdateSec);
}
