#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include "CurlHttp.h"
#include "GuiTestEnvironment.h"
#include "HideForm.h"
#include "RouterSim.h"
#include "SettingsFile.h"

// Serves events until APredicate holds; false when ATimeoutMs pass first (a hang guard only).
inline bool WaitUntil(const std::function<bool()>& APredicate, int ATimeoutMs = 10000) {
    QDeadlineTimer deadline(ATimeoutMs);
    while (!APredicate()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// A hidden main window talking to a simulated router on loopback, with its own settings folder.
class HideFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        THttpClient::GlobalInit();
        ASSERT_TRUE(FConfig.isValid());
        ASSERT_TRUE(FSim.Start());
        qputenv("XDG_CONFIG_HOME", FConfig.path().toUtf8());
        qputenv("ROAMLET_ROUTER", FSim.HostPort().toUtf8());
    }
    void TearDown() override { FForm.reset(); }

    THideForm& Form(const QStringList& AParams = {}) {
        if (!FForm) {
            FForm = std::make_unique<THideForm>(AParams);
        }
        return *FForm;
    }
    QString IniFile() const { return FConfig.path() + "/Roamlet/Roamlet.ini"; }
    void Ini(const QString& AKey, const QString& AValue) {
        QDir().mkpath(FConfig.path() + "/Roamlet");
        TSettingsFile(IniFile()).WriteString("TaskTray", AKey, AValue);
    }
    void Router(const std::function<void(TSimRouterState&)>& AChange) {
        FSim.WithState([&](TSimState& s) { AChange(s.Router); });
    }
    // Runs one poll now and waits for its drawing.
    void Poll() {
        QSignalSpy done(&Form(), &THideForm::PollFinished);
        Form().Timer_StateCheckTimer();
        ASSERT_TRUE(done.wait(10000));
    }
    QStringList Paths() const { return FSim.RequestPaths(); }

    QTemporaryDir FConfig;
    TRouterSim FSim;
    std::unique_ptr<THideForm> FForm;
};
