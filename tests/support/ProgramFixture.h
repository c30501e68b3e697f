#pragma once
// Starts the real program in private config and runtime folders, without a display.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "shell/ChannelFrame.h"
#include "shell/MutexCheck.h"
#include "support/AppEnvironment.h"
#include "support/DesktopLanguage.h"
#include "support/WaitUntil.h"

inline QString ProgramPath() {
    const QString buildDir = qEnvironmentVariable("ROAMLET_BUILD_DIR");
    return (buildDir.isEmpty() ? QCoreApplication::applicationDirPath() + "/../.." : buildDir) +
           "/roamlet";
}

class TProgramFixture : public ::testing::Test {
protected:
    QTemporaryDir FConfig;
    QTemporaryDir FRuntime;
    QByteArray FSavedXdg = qgetenv("XDG_RUNTIME_DIR");
    std::vector<std::unique_ptr<QProcess>> FStarted;
    QString FRouterHost = "127.0.0.1:1";
    QString FDisplay;  // none unless a test names one
    QProcess::ProcessChannelMode FChannels = QProcess::ForwardedChannels;

    void SetUp() override {
        ASSERT_TRUE(FConfig.isValid());
        ASSERT_TRUE(FRuntime.isValid());
        ASSERT_TRUE(QFile::exists(ProgramPath())) << ProgramPath().toStdString();
        // The test plays the running or the later start itself in some cases.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    }
    void TearDown() override {
        for (auto& process : FStarted) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
        qputenv("XDG_RUNTIME_DIR", FSavedXdg);
    }

    QString SocketPath() const { return ChannelSocketPath(FRuntime.path(), "Roamlet"); }

    QProcess& Start(const QStringList& AArgs, const QString& AWorkDir = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(name);
        }
        SetDesktopLanguage(env);
        env.insert("XDG_CONFIG_HOME", FConfig.path());
        env.insert("XDG_DATA_HOME", FConfig.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", FRuntime.path());
        // Never a real router: the simulated one, or a closed port on loopback.
        env.insert("ROAMLET_ROUTER", FRouterHost);
        if (!FDisplay.isEmpty()) {
            env.insert("DISPLAY", FDisplay);
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(FChannels);
        if (!AWorkDir.isEmpty()) {
            process->setWorkingDirectory(AWorkDir);
        }
        process->start(ProgramPath(), AArgs);
        EXPECT_TRUE(process->waitForStarted(10000));
        FStarted.push_back(std::move(process));
        return *FStarted.back();
    }

    // Exit code of a normal end, -1 for a crash or no end.
    static int ExitOf(QProcess& AProcess) {
        if (AProcess.state() != QProcess::NotRunning) {
            AProcess.waitForFinished(20000);
        }
        if (AProcess.state() != QProcess::NotRunning ||
            AProcess.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return AProcess.exitCode();
    }

    int RunToEnd(const QStringList& AArgs, const QString& AWorkDir = {}) {
        return ExitOf(Start(AArgs, AWorkDir));
    }

    // A first start is up once its channel answers.
    bool WaitListening(QProcess& AProcess) {
        return WaitUntil([&] {
                   if (AProcess.state() != QProcess::Running) {
                       return true;
                   }
                   QLocalSocket probe;
                   probe.connectToServer(SocketPath());
                   return probe.waitForConnected(100);
               }) &&
               AProcess.state() == QProcess::Running;
    }

    // A start that ended did not keep the guard.
    bool GuardIsFree() {
        TMutexCheck probe("Rirodavizuz Roamlet");
        return !probe.AlreadyExists();
    }
};
