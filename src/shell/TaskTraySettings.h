#pragma once

#include <QString>
#include <QtGlobal>

// Section "TaskTray" of the settings file: what the tray icon shows and how often it polls.
struct TTaskTraySettings {
    bool SignalVisible = true;
    bool BattLevelVisible = true;
    qint32 UpdateSec = 10;
};

// Reads the three keys, in order, each falling back to its default above.
TTaskTraySettings ReadTaskTraySettings(const QString& AIniFileName);

// Writes the three keys, in order; throws ESettingsWriteError, leaving later keys unwritten.
void WriteTaskTraySettings(const QString& AIniFileName, const TTaskTraySettings& ASettings);

// Key "Language" of the same section, the UI language: empty follows the desktop, "ja" or "en".
// Read at the start only. Written alone, so that a file never chosen in holds no empty key;
// throws ESettingsWriteError.
QString ReadUiLanguageChoice(const QString& AIniFileName);
void WriteUiLanguageChoice(const QString& AIniFileName, const QString& ALanguage);
