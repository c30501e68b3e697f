#pragma once

#include <QDeadlineTimer>

#include <optional>

#include "app/ProgramSetup.h"
#include "router/TrafficLog.h"
#include "status/StatusSnapshot.h"

class THWD15;

// The whole read of the router, however many requests it takes: a bar runs a one-shot call every
// few seconds, and the whole call, start and history included, stays within 3 s.
inline constexpr int StatusReadLimitMs = 2500;

// What one read of the router gave: its reading (with the reason when it did not answer), and
// the counters when they were asked for and came.
struct TRouterRead {
    TStatusReading Reading;
    std::optional<TTrafficRead> Traffic;
};

// One read with AClient, every request ended by ADeadline; the counters only when AWithTraffic.
TRouterRead ReadRouter(THWD15& AClient, QDeadlineTimer ADeadline, bool AWithTraffic);

// The status of ARead beside the usage history as it stands, neither file written: what the
// counters moved since the history's last booked read counts as the next booking would. A read
// without an answer leaves what the history still knows.
TStatusSnapshot StatusOfRead(const TProgramSetup& ASetup, const TRouterRead& ARead);

// Both with a client of its own: the status without an instance.
TStatusSnapshot ReadRouterStatus(const TProgramSetup& ASetup, QDeadlineTimer ADeadline);
