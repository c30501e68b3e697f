/*
 * Defines the logging category for usage history messages, named roamlet.history.
 */
#include "history/HistoryLog.h"

Q_LOGGING_CATEGORY(HistoryLog, "roamlet.history")
