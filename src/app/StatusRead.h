#pragma once

#include <QDeadlineTimer>

#include "app/ProgramSetup.h"
#include "status/StatusSnapshot.h"

// The whole read of the router, however many requests it takes: a bar runs a one-shot call every
// few seconds, and the whole call, start and history included, stays within 3 s.
inline constexpr int StatusReadLimitMs = 2500;

// The status without an instance: one read of the router by ADeadline, then the usage history as
// it stands, neither file written. A router that does not answer in time leaves a snapshot with
// its reason (TStatusReading::Failure) and what the history still knows.
TStatusSnapshot ReadRouterStatus(const TProgramSetup& ASetup, QDeadlineTimer ADeadline);
