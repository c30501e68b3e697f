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
#include "support/WaitUntil.h"

inline QString ProgramPath() {
    const QString BuildDir = qEnvironmentVariable("ROAMLET_BUILD_DIR");
    return (BuildDir.isEmpty() ? QCoreApplication::applicationDirPath() + "/../.." : BuildDir) +
           "/roamlet";
}

class ProgramTest : public ::testing::Test {
protected:
    QTemporaryDir Config;
    QTemporaryDir Runtime;
    QByteArray SavedXdg = qgetenv("XDG_RUNTIME_DIR");
    std::vector<std::unique_ptr<QProcess>> Started;
    QString RouterHost = "127.0.0.1:1";
    QString Display;  // none unless a test names one
    QProcess::ProcessChannelMode Channels = QProcess::ForwardedChannels;

    void SetUp() override {
        ASSERT_TRUE(Config.isValid());
        ASSERT_TRUE(Runtime.isValid());
        ASSERT_TRUE(QFile::exists(ProgramPath())) << ProgramPath().toStdString();
        // The test plays the running or the later start itself in some cases.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override {
        for (auto& P : Started) {
            if (P->state() != QProcess::NotRunning) {
                P->kill();
                P->waitForFinished(10000);
            }
        }
        qputenv("XDG_RUNTIME_DIR", SavedXdg);
    }

    QString SocketPath() const { return ChannelSocketPath(Runtime.path(), "Roamlet"); }

    QProcess& Start(const QStringList& Args, const QString& WorkDir = {}) {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            Env.remove(Name);
        }
        Env.insert("XDG_CONFIG_HOME", Config.path());
        Env.insert("XDG_DATA_HOME", Config.path() + "/data");
        Env.insert("XDG_RUNTIME_DIR", Runtime.path());
        // Never a real router: the simulated one, or a closed port on loopback.
        Env.insert("ROAMLET_ROUTER", RouterHost);
        if (!Display.isEmpty()) {
            Env.insert("DISPLAY", Display);
        }
        auto P = std::make_unique<QProcess>();
        P->setProcessEnvironment(Env);
        P->setProcessChannelMode(Channels);
        if (!WorkDir.isEmpty()) {
            P->setWorkingDirectory(WorkDir);
        }
        P->start(ProgramPath(), Args);
        EXPECT_TRUE(P->waitForStarted(10000));
        Started.push_back(std::move(P));
        return *Started.back();
    }

    // Exit code of a normal end, -1 for a crash or no end.
    static int ExitOf(QProcess& P) {
        if (P.state() != QProcess::NotRunning) {
            P.waitForFinished(20000);
        }
        if (P.state() != QProcess::NotRunning || P.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return P.exitCode();
    }

    int RunToEnd(const QStringList& Args, const QString& WorkDir = {}) {
        return ExitOf(Start(Args, WorkDir));
    }

    // A first start is up once its channel answers.
    bool WaitListening(QProcess& P) {
        return WaitUntil([&] {
                   if (P.state() != QProcess::Running) {
                       return true;
                   }
                   QLocalSocket Probe;
                   Probe.connectToServer(SocketPath());
                   return Probe.waitForConnected(100);
               }) &&
               P.state() == QProcess::Running;
    }

    // A start that ended did not keep the guard.
    bool GuardIsFree() {
        TMutexCheck Probe("Rirodavizuz Roamlet");
        return !Probe.AlreadyExists();
    }
};
