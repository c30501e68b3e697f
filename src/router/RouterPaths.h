#pragma once

#include <QString>

// The router's API paths that more than one operation asks.
inline const QString StatusPath = QStringLiteral("api/monitoring/status");
inline const QString WimaxStatusPath = QStringLiteral("api/wimax/status");
