#pragma once

#include <QLoggingCategory>

// The usage history and what is remembered in it: a paused history, the guards' steps.
Q_DECLARE_LOGGING_CATEGORY(HistoryLog)
