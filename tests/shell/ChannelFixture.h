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
// guard; the lines it delivers are kept in Received.
class TChannelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override {
        Channel.reset();
        Guard.reset();
        qputenv("XDG_RUNTIME_DIR", SavedXdg);
    }

    // Takes the guard (once) and opens a channel anew.
    void Open(int ASilentClientMs = TRoamletChannel::DefaultSilentClientMs) {
        if (!Guard) {
            Guard = std::make_unique<TMutexCheck>("Rirodavizuz Roamlet");
            ASSERT_TRUE(Guard->Held());
        }
        Channel = std::make_unique<TRoamletChannel>("Roamlet");
        ASSERT_TRUE(Channel->IsListening());
        Channel->SetSilentClientMs(ASilentClientMs);
        QObject::connect(Channel.get(), &TRoamletChannel::MacroReceived,
                         [this](const QStringList& ALines) { Received.append(ALines); });
    }

    QTemporaryDir Runtime;
    QByteArray SavedXdg = qgetenv("XDG_RUNTIME_DIR");
    std::unique_ptr<TMutexCheck> Guard;
    std::unique_ptr<TRoamletChannel> Channel;
    QList<QStringList> Received;
};
