#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the settings dialog decides without widgets: the interval's range, the about text, the
// folder to open and the language choice.

constexpr int UpdateSecMin = 5;
constexpr int UpdateSecMax = 3600;

// The about text, one line per line, with AVersion in place of "%VERSION%" (an empty version
// leaves the line empty).
QString AboutText(const QString& AVersion);

// The folder that holds the settings file, without a trailing "/".
QString SettingsFolder(const QString& AIniFileName);

// The rows of "言語" as `[TaskTray] Language=` holds them: the desktop's language, Japanese,
// English.
inline const QStringList UiLanguageValues = {QString(), QStringLiteral("ja"), QStringLiteral("en")};

// The row that a value read from the file stands for, as the start reads it ("EN", "en_US"
// are English; a value naming neither language follows the desktop).
int UiLanguageRow(const QString& AValue);

// What "OK" writes to `[TaskTray] Language=`: nothing while the row is the one shown, so that a
// file never chosen in gets no key and a value written by hand stays as it is.
std::optional<QString> UiLanguageToWrite(int AShownRow, int AChosenRow);
