#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "router/HWD15Utils.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

// The paths and answers several tests ask and send, written out here rather than taken from the
// client, so that a wrong path in the client shows.
inline const QString LoginPage = QStringLiteral("html/login.htm");
inline const QString WimaxPath = QStringLiteral("api/wimax/status");
inline const QString ErrorAnswer = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><error><code>100002</code><message></message>"
    "</error>");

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
