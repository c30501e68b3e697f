#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "router/HWD15Utils.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

// A simulated router on loopback and a client pointed at it, with a clock the test moves.
class TRouterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FSim.Start());
        FClient = NewClient();
    }

    std::unique_ptr<THWD15> NewClient() {
        auto client = std::make_unique<THWD15>(FSim.HostPort());
        client->SetClock([this] { return FNow; });
        return client;
    }

    QStringList Paths() const { return FSim.RequestPaths(); }
    TSimRequest Last() const { return FSim.Requests().constLast(); }

    static QString Xml(const QString& ABody) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + ABody;
    }

    TRouterSim FSim;
    qint64 FNow = 1000;
    std::unique_ptr<THWD15> FClient;
};
