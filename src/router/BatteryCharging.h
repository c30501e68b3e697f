#pragma once

#include <QString>

#include <optional>

class THWD15;

// Whether the router charges its battery, as its status answer's "BatteryStatus" says: "1"
// charging, "0" not; none for anything else.
std::optional<bool> ChargingOf(const QString& ABatteryStatus);

// The same from the status answer a status read has just fetched: the client's answer cache
// still holds it, so nothing is asked of the router while the cache is on.
std::optional<bool> ReadCharging(THWD15& AClient);
