#pragma once

#include <QLoggingCategory>

// The router client's requests; off unless Qt's logging rules enable "roamlet.router".
Q_DECLARE_LOGGING_CATEGORY(RouterLog)
