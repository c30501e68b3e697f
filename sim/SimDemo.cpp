/*
 * Moves the demo router's state forward by one tick, with no clock or random source: what varies
 * comes from the tick number and its scramble. Battery and signal change first, then the network,
 * then the traffic counters, which read the connection the network step has just set.
 */
#include "sim/SimDemo.h"

#include "router/RouterCodes.h"

namespace {

// A fixed scramble of the tick, so that runs repeat exactly.
quint32 Mix(quint32 x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

void StepBattery(TSimRouterState& AState, quint32 ATick) {
    // Charging runs from 10 percent up to 100 at 2 a tick, 45 ticks in all; draining back takes 1
    // percent every fourth tick, 360 ticks. The flag flips only at the two ends, so the level does
    // not hover around one of them.
    if (AState.BatteryCharging) {
        AState.BatteryPercent = qMin(100, AState.BatteryPercent + 2);
        AState.BatteryCharging = AState.BatteryPercent < 100;
    } else if (ATick % 4 == 0) {
        AState.BatteryPercent = qMax(0, AState.BatteryPercent - 1);
        AState.BatteryCharging = AState.BatteryPercent <= 10;
    }
}

void StepSignal(TSimRouterState& AState, quint32 ANoise) {
    // The remainder 0, 1 or 2 becomes a step of -1, 0 or 1, shared by both signals.
    const int step = int(ANoise % 3) - 1;
    AState.SignalIcon =
        qBound(0, AState.SignalIcon + step, AState.MaxSignal > 0 ? AState.MaxSignal : 4);
    AState.WimaxSignal = qBound(0, AState.WimaxSignal + step, 5);
}

void StepNetwork(TSimRouterState& AState, quint32 ATick) {
    if (ATick % 300 >= 290) {  // a short drop every five minutes
        AState.ConnectionStatus = QStringLiteral("900");
        AState.CurrentNetworkType = QStringLiteral("0");
        AState.WimaxConnection = QStringLiteral("0");
    } else if (AState.WimaxMode ==
               ModeHighSpeedPlus) {  // high speed plus area: LTE where WiMAX 2+ is weak
        // Ticks 0 to 59 connect as ModeHighSpeed, 60 to 119 as ModeHighSpeedPlus, and so on in
        // turn.
        ConnectForMode(AState, (ATick / 60) % 2 == 0 ? ModeHighSpeed : ModeHighSpeedPlus);
    } else {
        ConnectForMode(AState, AState.WimaxMode == ModeNoLimit ? ModeNoLimit : ModeHighSpeed);
    }
}

void StepCounters(TSimRouterState& AState, quint32 ANoise) {
    // Download is 20000 to 419999 bytes a tick and upload a tenth of that plus up to 4999. In a
    // drop, with status 900, neither branch below applies and nothing is counted.
    const qint64 down = 20000 + qint64(ANoise % 400000);
    const qint64 up = down / 10 + qint64(ANoise % 5000);
    if (AState.ConnectionStatus == QStringLiteral("901")) {
        const bool lte = AState.CurrentNetworkType == AState.LteType;
        qint64& d = lte ? AState.LteDown : AState.W2Down;
        qint64& u = lte ? AState.LteUp : AState.W2Up;
        d += down;
        u += up;
    } else if (AState.ConnectionStatus == QStringLiteral("902") &&
               AState.WimaxConnection == QStringLiteral("3")) {
        AState.WDown += down;
        AState.WUp += up;
    }
}

}  // namespace

void DemoStep(TSimRouterState& AState, quint32 ATick) {
    const quint32 noise = Mix(ATick);
    StepBattery(AState, ATick);
    if (ATick % 3 == 0) {
        StepSignal(AState, noise);
    }
    if (AState.PendingMode < 0) {
        StepNetwork(AState, ATick);
    }
    StepCounters(AState, noise);
}
