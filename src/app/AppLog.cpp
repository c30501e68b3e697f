/*
 * Defines the roamlet.app logging category that the header declares for its users.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(AppLog, "roamlet.app")
