#pragma once

#include "sim/RouterSim.h"

// The router the tray's tests start from: connected on WiMAX 2+, three bars, half a battery.
// An object rather than two overloads, so that either fixture can hand it on as its change:
// FSim.WithState(SetConnectedRouter) or Router(SetConnectedRouter).
struct TConnectedRouter {
    void operator()(TSimRouterState& AState) const {
        AState.ConnectionStatus = "901";
        AState.CurrentNetworkType = "102";
        AState.SignalIcon = 3;
        AState.BatteryPercent = 50;
    }
    void operator()(TSimState& AState) const { (*this)(AState.Router); }
};
inline constexpr TConnectedRouter SetConnectedRouter{};
