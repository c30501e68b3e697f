#pragma once

#include <QSignalSpy>

#include "support/WindowFixture.h"
#include "tray/HideForm.h"

// A hidden main window on such a client.
class HideFormTest : public TWindowFixture {
protected:
    void TearDown() override {
        FForm.reset();
        TWindowFixture::TearDown();
    }

    THideForm& Form(const QStringList& AParams = {}) {
        if (!FForm) {
            MakeForm(AParams);
        }
        return *FForm;
    }
    // The form alone: the hint is its network line, as the root would make it without totals.
    void MakeForm(const QStringList& AParams = {}, TUsageRecorder* ARecorder = nullptr) {
        FForm = std::make_unique<THideForm>(*FWorker, FPoll, IniFile(), AParams, ARecorder);
        QObject::connect(FForm.get(), &THideForm::NetworkLineChanged, FForm.get(),
                         &THideForm::SetHint);
    }
    void Ini(const QString& AKey, const QString& AValue) {
        TWindowFixture::Ini(QStringLiteral("TaskTray"), AKey, AValue);
    }
    // The next answer to APath comes AMs late.
    void SlowAnswer(const QString& APath, int AMs) {
        FSim.AddFault(APath, {TSimFault::Delay, AMs, 0});
    }
    // Runs one poll now and waits for its drawing.
    void Poll() {
        QSignalSpy done(&Form(), &THideForm::PollFinished);
        Form().Timer_StateCheckTimer();
        ASSERT_TRUE(done.wait(10000));
    }

    TPollState FPoll;
    std::unique_ptr<THideForm> FForm;
};
