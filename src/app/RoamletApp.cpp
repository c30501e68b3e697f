#include "app/RoamletApp.h"

#include <QApplication>
#include <QPointer>

#include <memory>

#include "app/NetworkWait.h"
#include "guard/ModeGuard.h"
#include "history/UsageHistory.h"
#include "history/UsageRecorder.h"
#include "router/HWD15Worker.h"
#include "router/PollState.h"
#include "shell/RoamletChannel.h"
#include "shell/SleepWatch.h"
#include "status/StatusText.h"
#include "tools/ApiForm.h"
#include "tools/ApiList.h"
#include "tools/AutoStart.h"
#include "tools/SetupForm.h"
#include "tray/HideForm.h"
#include "tray/TrayTexts.h"
#include "usage/TrafficDay.h"
#include "usage/TrafficForm.h"

QString ProgramApiListFileName() {
    return ApiListFileName(QCoreApplication::applicationFilePath(),
                           QStringLiteral(ROAMLET_DATA_FOLDER));
}

namespace {

// A window that the tray asks for comes to the front, never modal.
void ShowInFront(QWidget* AWindow) {
    AWindow->show();
    AWindow->raise();
    AWindow->activateWindow();
}

}  // namespace

TRoamletApp::TRoamletApp(const TProgramSetup& ASetup, const QStringList& AParams)
    : FSetup(ASetup),
      FHWD15(std::make_unique<THWD15Worker>(std::make_unique<THWD15>(ASetup.HostName))),
      FHistory(std::make_unique<TUsageHistory>(ASetup.HistoryFileName)),
      FRecorder(std::make_unique<TUsageRecorder>(*FHWD15, *FHistory, ASetup.IniFileName)),
      FGuard(std::make_unique<TModeGuard>(*FHWD15, *FRecorder, ASetup.IniFileName)),
      FPollState(std::make_unique<TPollState>()) {
    // A reading just before the machine sleeps and one just after it wakes: what moved while it
    // slept is then known to have moved in that time, and nothing of before or after is mixed in.
    if (ASetup.SleepBusAddress) {
        FSleepWatch = std::make_unique<TSleepWatch>(*ASetup.SleepBusAddress);
        TUsageRecorder* recorder = FRecorder.get();
        QObject::connect(FSleepWatch.get(), &TSleepWatch::AboutToSleep, recorder,
                         [recorder, watch = QPointer<TSleepWatch>(FSleepWatch.get())] {
                             recorder->ReadBeforeSleep([watch] {
                                 if (watch) {
                                     watch->SleepReady();
                                 }
                             });
                         });
        // After a wake the read goes out once the network is back, where Qt can tell.
        FNetworkWait = std::make_unique<TNetworkWait>();
        QObject::connect(FSleepWatch.get(), &TSleepWatch::Woke, recorder,
                         [recorder, wait = FNetworkWait.get()] {
                             wait->RunWhenOnline([recorder] { recorder->ReadAfterWake(); });
                         });
    }
    FHideForm = std::make_unique<THideForm>(*FHWD15, *FPollState, ASetup.IniFileName, AParams,
                                            FRecorder.get());
    QObject::connect(FHideForm.get(), &THideForm::EndReady, qApp, &QCoreApplication::quit);
    ConnectTray();
    ConnectGuard();
    QObject::connect(FHideForm.get(), &THideForm::SetupFormRequested, FHideForm.get(),
                     [this] { ShowInFront(&SetupForm()); });

    // It takes every read of the counters the recorder books, the recorder's own ones too.
    FTrafficDay = std::make_unique<TTrafficDay>(*FRecorder, ASetup.IniFileName);
    // A start told to end at once still takes the day's traffic baseline before it ends.
    // Otherwise the baseline waits for the first poll: against a router that accepts and never
    // answers, the icon would wait behind the counters' requests for minutes.
    if (FHideForm->Ending()) {
        FTrafficDay->Read(TRouterJobKind::Command);
    } else {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(FHideForm.get(), &THideForm::PollFinished, FTrafficDay.get(),
                                 [this, once] {
                                     QObject::disconnect(*once);
                                     FTrafficDay->Read(TRouterJobKind::Background);
                                 });
    }
    QObject::connect(FHideForm.get(), &THideForm::TrafficFormRequested, FHideForm.get(),
                     [this] { ShowInFront(&TrafficForm()); });

    QObject::connect(FHideForm.get(), &THideForm::ApiFormRequested, FHideForm.get(),
                     [this] { ShowInFront(&ApiForm()); });

    // Made once every window that serves it is there; nothing is delivered before the event loop
    // runs, by which time the start's own words are under way.
    FChannel = std::make_unique<TRoamletChannel>(ChannelTopic);
    QObject::connect(FChannel.get(), &TRoamletChannel::MacroReceived, FHideForm.get(),
                     &THideForm::RoamletExecuteMacro);
    FChannel->SetStatusAnswer([this] { return StatusAnswer(); });
    // Followers ("--status --follow") hear of every change; the channel sends only a new answer.
    const auto changed = [this] {
        FRecorder->SetNoLimitNow(FPollState->Reading().Mode == ModeNoLimit);
        FChannel->StatusChanged();
    };
    QObject::connect(FPollState.get(), &TPollState::Changed, FChannel.get(), changed);
    QObject::connect(FRecorder.get(), &TUsageRecorder::HistoryChanged, FChannel.get(), changed);
    QObject::connect(FGuard.get(), &TModeGuard::HintWordsChanged, FChannel.get(), changed);
}

void TRoamletApp::ConnectTray() {
    // A warning counts as given once the tray has it, not when it falls due.
    QObject::connect(FRecorder.get(), &TUsageRecorder::AlertRaised, FHideForm.get(),
                     [this](const QString& AText, int ANotice) {
                         FHideForm->ShowQuotaAlert(AText, [recorder = FRecorder.get(), ANotice] {
                             recorder->NoticeShown(ANotice);
                         });
                     });
    QObject::connect(FRecorder.get(), &TUsageRecorder::HintLineChanged, FHideForm.get(),
                     [this] { UpdateHint(); });
    QObject::connect(FHideForm.get(), &THideForm::NetworkLineChanged, FHideForm.get(),
                     [this] { UpdateHint(); });
    QObject::connect(FPollState.get(), &TPollState::Changed, FHideForm.get(),
                     [this] { UpdateHint(); });
}

void TRoamletApp::ConnectGuard() {
    QObject::connect(FGuard.get(), &TModeGuard::SwitchAnnounced, FHideForm.get(),
                     [this](const QString& AText) { FHideForm->ShowQuotaAlert(AText); });
    QObject::connect(FHideForm.get(), &THideForm::ModeChosen, FGuard.get(),
                     &TModeGuard::ModeChosenByHand);
    // The guard's reads of the mode, the one after its switch above all, are the poll state's
    // too; the followers hear of them through it.
    QObject::connect(FGuard.get(), &TModeGuard::ModeRead, FPollState.get(), &TPollState::ModeRead);
    QObject::connect(FGuard.get(), &TModeGuard::HintWordsChanged, FHideForm.get(),
                     [this] { UpdateHint(); });
    UpdateHint();
}

void TRoamletApp::UpdateHint() {
    // The network first, then why the last poll got no answer (naming the router and the
    // cause), then the usage totals, then the guards' words.
    QStringList usage{FPollState->Reading().Failure.Text, FRecorder->HintLine(),
                      FGuard->HintWords()};
    usage.removeAll(QString());
    FHideForm->SetHint(JoinTrayHint(FHideForm->NetworkLine(), usage.join(u'\n')));
}

QByteArray TRoamletApp::StatusAnswer() const {
    const TPollReading& last = FPollState->Reading();
    TStatusSnapshot snap;
    snap.Source = QStringLiteral("instance");
    if (last.Status) {
        snap.Reading.Status = *last.Status;
        snap.Reading.Failure = last.Failure.Text;
    } else {
        //: the running program's status before its first poll
        snap.Reading.Failure =
            QCoreApplication::translate("RoamletApp", "Roamlet はまだルータの状態を読んでいません");
    }
    snap.Reading.ReadAt = last.At;
    snap.Reading.Mode = last.Mode;
    snap.Reading.Charging = last.Charging;
    snap.Quota = FRecorder->Quota();
    snap.Usage = FRecorder->Usage();
    snap.Guards = snap.Usage ? snap.Usage->Guards : TGuardStates{};
    return StatusAnswerText(snap);
}

TSetupForm& TRoamletApp::SetupForm() {
    if (FSetupForm == nullptr) {
        FSetupForm = std::make_unique<TSetupForm>(FSetup.IniFileName, FSetup.AutoStart);
        QObject::connect(FSetupForm.get(), &TSetupForm::UpdateSettingsRequested, FHideForm.get(),
                         &THideForm::UpdateSettings);
        QObject::connect(FSetupForm.get(), &TSetupForm::UpdateSettingsRequested, FRecorder.get(),
                         &TUsageRecorder::QuotaChanged);
    }
    return *FSetupForm;
}

TTrafficForm& TRoamletApp::TrafficForm() {
    if (FTrafficForm == nullptr) {
        FTrafficForm = std::make_unique<TTrafficForm>(*FHWD15, *FTrafficDay, FRecorder.get());
    }
    return *FTrafficForm;
}

TApiForm& TRoamletApp::ApiForm() {
    if (FApiForm == nullptr) {
        FApiForm = std::make_unique<TApiForm>(*FHWD15, ProgramApiListFileName());
    }
    return *FApiForm;
}

TRoamletApp::~TRoamletApp() {
    FChannel.reset();
    FApiForm.reset();
    FTrafficForm.reset();
    FSetupForm.reset();
    FTrafficDay.reset();
    FHideForm.reset();
    FPollState.reset();
    FSleepWatch.reset();
    FNetworkWait.reset();
    FGuard.reset();
    FRecorder.reset();
    FHistory.reset();
    FHWD15.reset();
}

void RunFirstStart(QApplication& AApp, const QStringList& AParams) {
    // The program lives in the tray: closing a tool window must not end it.
    AApp.setQuitOnLastWindowClosed(false);
    // Desktops show it as the tray item's title and as the sender of its notifications.
    AApp.setApplicationName(QStringLiteral("Roamlet"));
    TRoamletApp program(UserProgramSetup(), AParams);
    AApp.exec();
}
