#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "router/HWD15Utils.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

// A simulated router on loopback and a client pointed at it, with a clock the test moves.
class TRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Sim.Start());
        Client = NewClient();
    }

    std::unique_ptr<THWD15> NewClient() {
        auto client = std::make_unique<THWD15>(Sim.HostPort());
        client->SetClock([this] { return Now; });
        return client;
    }

    QStringList Paths() const { return Sim.RequestPaths(); }
    TSimRequest Last() const { return Sim.Requests().constLast(); }

    static QString Xml(const QString& ABody) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + ABody;
    }

    TRouterSim Sim;
    qint64 Now = 1000;
    std::unique_ptr<THWD15> Client;
};
