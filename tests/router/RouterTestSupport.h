#pragma once

#include "HWD15Utils.h"
#include "RouterSim.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>

// The simulator's thread needs an application object; one for the whole test program.
inline void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "roamlet-test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* application = new QCoreApplication(argc, argv);
        Q_UNUSED(application);
    }
}

// A simulated router on loopback and a client pointed at it, with a clock the test moves.
class TRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever the caller's shell says, these tests talk to the simulator only.
        qunsetenv(THWD15::HostVariable);
        EnsureApplication();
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

// Serves the calling thread's events until ACondition holds. The limit only guards against a
// hang; it is no measure of speed.
inline bool ServeEventsUntil(const std::function<bool()>& ACondition, int AGuardMs = 5000) {
    QElapsedTimer guard;
    guard.start();
    while (!ACondition()) {
        if (guard.elapsed() > AGuardMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
