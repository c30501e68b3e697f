/*
 * Maps the tray options and the language choice to keys of one settings section through
 * TSettingsFile. Nothing is kept between calls, so each one works on the file as it is then.
 */
#include "shell/TaskTraySettings.h"

#include "shell/SettingsFile.h"

namespace {

// These names are the file format: after a change to one, values already stored under the old name
// are no longer found.
const QString Section = QStringLiteral("TaskTray");
const QString SignalVisibleKey = QStringLiteral("SignalVisible");
const QString BattLevelVisibleKey = QStringLiteral("BattLevelVisible");
const QString UpdateSecKey = QStringLiteral("UpdateSec");
const QString LanguageKey = QStringLiteral("Language");

}  // namespace

TTaskTraySettings ReadTaskTraySettings(const QString& AIniFileName) {
    const TSettingsFile ini(AIniFileName);
    const TTaskTraySettings defaults;
    TTaskTraySettings s;
    s.SignalVisible = ini.ReadBool(Section, SignalVisibleKey, defaults.SignalVisible);
    s.BattLevelVisible = ini.ReadBool(Section, BattLevelVisibleKey, defaults.BattLevelVisible);
    // No range is applied, so a zero or negative number in the file reaches the caller as it is.
    s.UpdateSec = ini.ReadInteger(Section, UpdateSecKey, defaults.UpdateSec);
    return s;
}

void WriteTaskTraySettings(const QString& AIniFileName, const TTaskTraySettings& ASettings) {
    TSettingsFile(AIniFileName)
        .WriteEntries(
            {{Section, SignalVisibleKey, TSettingsFile::BoolText(ASettings.SignalVisible)},
             {Section, BattLevelVisibleKey, TSettingsFile::BoolText(ASettings.BattLevelVisible)},
             {Section, UpdateSecKey, QString::number(ASettings.UpdateSec)}});
}

QString ReadUiLanguageChoice(const QString& AIniFileName) {
    return TSettingsFile(AIniFileName).ReadString(Section, LanguageKey, QString()).trimmed();
}

void WriteUiLanguageChoice(const QString& AIniFileName, const QString& ALanguage) {
    // The tag is not checked here; ChooseUiLanguage passes over one it does not know.
    TSettingsFile(AIniFileName).WriteEntries({{Section, LanguageKey, ALanguage}});
}
