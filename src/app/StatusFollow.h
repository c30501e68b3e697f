#pragma once

#include "app/StatusCommand.h"

// "roamlet --status --follow": prints the state at once, then a line each time it changes (at
// most one a second; an unchanged state prints nothing), until its output is closed or it is
// told to end (SIGTERM, SIGINT), either of which ends it with exit status 0.
//
// Beside an instance it is told of changes over the hand-over channel and asks the router
// nothing; without one it reads the router itself every UpdateSec seconds and books and writes
// nothing. It outlives an instance that ends and takes up one that starts later, at its next
// read at the latest. It runs in the application object the caller made, with the user's
// language installed.
int RunStatusFollow(const TStatusOptions& AOptions);
