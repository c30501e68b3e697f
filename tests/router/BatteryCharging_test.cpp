/*
 * Checks that ChargingOf knows exactly "1" and "0" and gives no value for the other texts tried,
 * so neither a blank nor a leading zero is forgiven.
 */
#include "router/BatteryCharging.h"

#include <gtest/gtest.h>

TEST(BatteryCharging, OnlyTheRoutersTwoWordsAreKnown) {
    struct TCase {
        const char* Status;
        std::optional<bool> Charging;
    };
    const TCase cases[] = {{"1", true},           {"0", false},         {"", std::nullopt},
                           {"2", std::nullopt},   {" 1", std::nullopt}, {"01", std::nullopt},
                           {"true", std::nullopt}};
    for (const TCase& c : cases) {
        EXPECT_EQ(ChargingOf(QString::fromLatin1(c.Status)), c.Charging) << c.Status;
    }
}
