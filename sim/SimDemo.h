#pragma once

#include <QtGlobal>

#include "sim/SimStatus.h"

// One step (a second, say) of the demo router: the battery drains and recharges, the signal
// wanders, the counters of the network in use grow, and the network now and then drops or
// changes within what the mode allows. Deterministic in the state and `ATick`; a pending mode
// switch is left to AdvanceSimState.
void DemoStep(TSimRouterState& AState, quint32 ATick);
