#pragma once

#include <QString>

// What the settings dialog decides without widgets: the interval's range, the about text and
// the folder to open.

constexpr int UpdateSecMin = 5;
constexpr int UpdateSecMax = 3600;

// The about text, one line per line, with AVersion in place of "%VERSION%" (an empty version
// leaves the line empty).
QString AboutText(const QString& AVersion);

// The folder that holds the settings file, without a trailing "/".
QString SettingsFolder(const QString& AIniFileName);
