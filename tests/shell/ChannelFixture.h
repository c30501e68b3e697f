#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

#include "shell/MutexCheck.h"
#include "shell/RoamletChannel.h"

// The hand-over channel in a runtime folder of its own, its process holding the single-instance
// guard; the lines it delivers are kept in FReceived.
class TChannelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRuntime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    }
    void TearDown() override {
        FChannel.reset();
        FGuard.reset();
        qputenv("XDG_RUNTIME_DIR", FSavedXdg);
    }

    // Takes the guard (once) and opens a channel anew.
    void Open(int ASilentClientMs = TRoamletChannel::DefaultSilentClientMs) {
        if (!FGuard) {
            FGuard = std::make_unique<TMutexCheck>("Rirodavizuz Roamlet");
            ASSERT_TRUE(FGuard->Held());
        }
        FChannel = std::make_unique<TRoamletChannel>("Roamlet");
        ASSERT_TRUE(FChannel->IsListening());
        FChannel->SetSilentClientMs(ASilentClientMs);
        QObject::connect(FChannel.get(), &TRoamletChannel::MacroReceived,
                         [this](const QStringList& ALines) { FReceived.append(ALines); });
    }

    QTemporaryDir FRuntime;
    QByteArray FSavedXdg = qgetenv("XDG_RUNTIME_DIR");
    std::unique_ptr<TMutexCheck> FGuard;
    std::unique_ptr<TRoamletChannel> FChannel;
    QList<QStringList> FReceived;
};
