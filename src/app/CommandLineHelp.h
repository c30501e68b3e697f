#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What "--help" or "--version" among the parameters prints; nothing for any other start.
std::optional<QString> CommandLineAnswer(const QStringList& AParams);

// The line that refuses a "--" word the program does not take ("roamlet: unknown option
// --status=waybar; see roamlet --help"), for exit status 2; nothing when every such word is
// taken. The command words (/M=, /T=, ...) are not "--" words and are left to the instance.
std::optional<QString> RefusedOptionText(const QStringList& AParams);
