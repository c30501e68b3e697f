#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What "--help" or "--version" among the parameters prints; nothing for any other start.
std::optional<QString> CommandLineAnswer(const QStringList& AParams);
