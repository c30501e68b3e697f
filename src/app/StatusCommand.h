#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

#include "app/StatusSnapshot.h"

// "roamlet --status": the state in one line for status bars, or one JSON object for scripts.
// It is answered before the guard and without a display: by the running instance over the local
// channel when one runs, else by one short read of the router; the usage history is only read.

enum class TStatusForm { Line, Json };

// "--status" or "--status=json" among the parameters; none when neither is there.
std::optional<TStatusForm> StatusFormAsked(const QStringList& AParams);

// Prints the status on standard output and returns 0; without a reading, prints the reason on
// standard error and returns 1.
int RunStatusCommand(TStatusForm AForm);

// What the running instance answers a status request with: the snapshot's JSON, or an object
// with the one key "error" when it has no reading.
QByteArray StatusAnswerText(const TStatusSnapshot& ASnapshot);
QByteArray StatusErrorText(const QString& AReason);
