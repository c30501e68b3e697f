#pragma once

#include <QLoggingCategory>
#include <QString>

// Prints a line for the program's user to standard error as "roamlet: <text>", under the
// logging category of the floor that says it ("roamlet.history", "roamlet.tray", "roamlet.app"),
// so that QT_LOGGING_RULES can silence one floor ("roamlet.tray.warning=false").
void LogLine(const QLoggingCategory& ACategory, const QString& AText);
