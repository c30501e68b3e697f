/*
 * Defines the router's logging category, which by default passes warnings and worse.
 */
#include "router/RouterLog.h"

Q_LOGGING_CATEGORY(RouterLog, "roamlet.router", QtWarningMsg)
