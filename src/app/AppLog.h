#pragma once

#include <QLoggingCategory>

// The program's own lines outside the windows: the start and the status command.
Q_DECLARE_LOGGING_CATEGORY(AppLog)
