#pragma once

#include <QDeadlineTimer>

#include "app/ProgramSetup.h"
#include "status/StatusSnapshot.h"

// The status without an instance: one read of the router by ADeadline, then the usage history as
// it stands, neither file written. A router that does not answer in time leaves a snapshot with
// its reason (TStatusReading::Failure) and what the history still knows.
TStatusSnapshot ReadRouterStatus(const TProgramSetup& ASetup, QDeadlineTimer ADeadline);
