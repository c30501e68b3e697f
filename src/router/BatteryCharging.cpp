/*
 * Turns the router's battery status text into yes, no or unknown; ReadCharging gets the entry and
 * leaves the judging to ChargingOf.
 */
#include "router/BatteryCharging.h"

#include "router/HWD15Utils.h"
#include "router/RouterPaths.h"

std::optional<bool> ChargingOf(const QString& ABatteryStatus) {
    if (ABatteryStatus == u"1") {
        return true;
    }
    if (ABatteryStatus == u"0") {
        return false;
    }
    return std::nullopt;
}

std::optional<bool> ReadCharging(THWD15& AClient) {
    return ChargingOf(
        AClient.ApiGetEntry(StatusPath, QStringLiteral("BatteryStatus"), true, false));
}
