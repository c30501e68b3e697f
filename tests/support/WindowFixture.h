#pragma once

#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "router/HWD15Worker.h"
#include "shell/SettingsFile.h"
#include "sim/RouterSim.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

// A router client's owner pointed at a simulated router on loopback, and a settings file in a
// folder of its own: what a window is built from in a test.
class TWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FConfig.isValid());
        ASSERT_TRUE(FSim.Start());
        FWorker = std::make_unique<THWD15Worker>(std::make_unique<THWD15>(FSim.HostPort()));
    }
    void TearDown() override { FWorker.reset(); }

    QString IniFile() const { return FConfig.path() + "/Roamlet.ini"; }
    void Ini(const QString& ASection, const QString& AKey, const QString& AValue) {
        TSettingsFile(IniFile()).WriteString(ASection, AKey, AValue);
    }
    void Router(const std::function<void(TSimRouterState&)>& AChange) {
        FSim.WithState([&](TSimState& s) { AChange(s.Router); });
    }
    QStringList Paths() const { return FSim.RequestPaths(); }

    QTemporaryDir FConfig;
    TRouterSim FSim;
    std::unique_ptr<THWD15Worker> FWorker;
};
