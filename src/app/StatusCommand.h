#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// "roamlet --status": the state in one line for status bars, or one JSON object for scripts.
// It is answered before the guard and without a display: by the running instance over the local
// channel when one runs, else by one short read of the router; the usage history is only read.

enum class TStatusForm { Line, Json };

// "--status" or "--status=json" among the parameters; none when neither is there.
std::optional<TStatusForm> StatusFormAsked(const QStringList& AParams);

// Prints the status on standard output and returns 0; without a reading, prints the reason on
// standard error and returns 1. AParams with any word beside the status's own is refused with
// exit status 2, and none of those words is carried out.
int RunStatusCommand(const QStringList& AParams, TStatusForm AForm);
