#include "sim/SimDemo.h"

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

void StepBattery(TSimRouterState& s, quint32 ATick) {
    if (s.BatteryCharging) {
        s.BatteryPercent = qMin(100, s.BatteryPercent + 2);
        s.BatteryCharging = s.BatteryPercent < 100;
    } else if (ATick % 4 == 0) {
        s.BatteryPercent = qMax(0, s.BatteryPercent - 1);
        s.BatteryCharging = s.BatteryPercent <= 10;
    }
}

void StepSignal(TSimRouterState& s, quint32 ANoise) {
    const int step = int(ANoise % 3) - 1;
    s.SignalIcon = qBound(0, s.SignalIcon + step, 4);
    s.WimaxSignal = qBound(0, s.WimaxSignal + step, 5);
}

void StepNetwork(TSimRouterState& s, quint32 ATick) {
    if (ATick % 300 >= 290) {  // a short drop every five minutes
        s.ConnectionStatus = QStringLiteral("900");
        s.CurrentNetworkType = QStringLiteral("0");
        s.WimaxConnection = QStringLiteral("0");
    } else if (s.WimaxMode == 1) {  // high speed plus area: LTE where WiMAX 2+ is weak
        ConnectForMode(s, (ATick / 60) % 2 == 0 ? 0 : 1);
    } else {
        ConnectForMode(s, s.WimaxMode == 2 ? 2 : 0);
    }
}

void StepCounters(TSimRouterState& s, quint32 ANoise) {
    const qint64 down = 20000 + qint64(ANoise % 400000);
    const qint64 up = down / 10 + qint64(ANoise % 5000);
    if (s.ConnectionStatus == QStringLiteral("901")) {
        qint64& d = s.CurrentNetworkType == QStringLiteral("101") ? s.LteDown : s.W2Down;
        qint64& u = s.CurrentNetworkType == QStringLiteral("101") ? s.LteUp : s.W2Up;
        d += down;
        u += up;
    } else if (s.ConnectionStatus == QStringLiteral("902") &&
               s.WimaxConnection == QStringLiteral("3")) {
        s.WDown += down;
        s.WUp += up;
    }
}

}  // namespace

void DemoStep(TSimRouterState& s, quint32 ATick) {
    const quint32 noise = Mix(ATick);
    StepBattery(s, ATick);
    if (ATick % 3 == 0) {
        StepSignal(s, noise);
    }
    if (s.PendingMode < 0) {
        StepNetwork(s, ATick);
    }
    StepCounters(s, noise);
}
