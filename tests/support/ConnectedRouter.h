#pragma once

#include "sim/RouterSim.h"

// The router the tray's end-to-end tests start from: connected on WiMAX 2+, three bars, half a
// battery.
inline void SetConnectedRouter(TSimState& AState) {
    AState.Router.ConnectionStatus = "901";
    AState.Router.CurrentNetworkType = "102";
    AState.Router.SignalIcon = 3;
    AState.Router.BatteryPercent = 50;
}
