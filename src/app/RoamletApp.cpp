#include "app/RoamletApp.h"

#include <QApplication>
#include <QPointer>

#include "guard/ModeGuard.h"
#include "history/UsageHistory.h"
#include "history/UsageRecorder.h"
#include "router/HWD15Worker.h"
#include "shell/RoamletChannel.h"
#include "shell/SleepWatch.h"
#include "status/StatusText.h"
#include "tools/ApiForm.h"
#include "tools/ApiList.h"
#include "tools/AutoStart.h"
#include "tools/SetupForm.h"
#include "tray/HideForm.h"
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
      FGuard(std::make_unique<TModeGuard>(*FHWD15, *FRecorder, ASetup.IniFileName)) {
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
        QObject::connect(FSleepWatch.get(), &TSleepWatch::Woke, recorder, &TUsageRecorder::ReadNow);
    }
    FHideForm = std::make_unique<THideForm>(*FHWD15, ASetup.IniFileName, AParams, FRecorder.get());
    QObject::connect(FHideForm.get(), &THideForm::EndReady, qApp, &QCoreApplication::quit);
    ConnectGuard();
    QObject::connect(FHideForm.get(), &THideForm::SetupFormRequested, FHideForm.get(),
                     [this] { ShowInFront(&SetupForm()); });

    // It takes every read of the counters the recorder books, the recorder's own ones too.
    FTrafficDay = std::make_unique<TTrafficDay>(*FRecorder, ASetup.IniFileName);
    // A start told to end at once still takes the day's traffic baseline before it ends.
    FTrafficDay->Read(FHideForm->Ending() ? TRouterJobKind::Command : TRouterJobKind::Background);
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
        FRecorder->SetNoLimitNow(FHideForm->LastWimaxMode() == ModeNoLimit);
        FChannel->StatusChanged();
    };
    QObject::connect(FHideForm.get(), &THideForm::PollFinished, FChannel.get(), changed);
    QObject::connect(FHideForm.get(), &THideForm::WimaxModeRead, FChannel.get(), changed);
    QObject::connect(FRecorder.get(), &TUsageRecorder::HistoryChanged, FChannel.get(), changed);
    QObject::connect(FGuard.get(), &TModeGuard::HintWordsChanged, FChannel.get(), changed);
    // After the tray took the mode the guard read (ConnectGuard).
    QObject::connect(FGuard.get(), &TModeGuard::ModeRead, FChannel.get(), changed);
}

void TRoamletApp::ConnectGuard() {
    QObject::connect(FGuard.get(), &TModeGuard::SwitchAnnounced, FHideForm.get(),
                     &THideForm::ShowQuotaAlert);
    QObject::connect(FHideForm.get(), &THideForm::ModeChosen, FGuard.get(),
                     &TModeGuard::ModeChosenByHand);
    // The guard's reads of the mode, the one after its switch above all, are the tray's too.
    QObject::connect(FGuard.get(), &TModeGuard::ModeRead, FHideForm.get(), &THideForm::ModeRead);
    // The guards' words go below the recorder's line. The tray sets that line itself first;
    // this follows it.
    const auto hint = [this] {
        QStringList lines{FRecorder->HintLine(), FGuard->HintWords()};
        lines.removeAll(QString());
        FHideForm->SetHintLine(lines.join(u'\n'));
    };
    QObject::connect(FRecorder.get(), &TUsageRecorder::HintLineChanged, FHideForm.get(), hint);
    QObject::connect(FGuard.get(), &TModeGuard::HintWordsChanged, FHideForm.get(), hint);
    hint();
}

QByteArray TRoamletApp::StatusAnswer() const {
    const std::optional<TStdStatus>& last = FHideForm->LastStatus();
    TStatusSnapshot snap;
    snap.Source = QStringLiteral("instance");
    if (last) {
        snap.Reading.Status = *last;
    } else {
        snap.Reading.Failure = QStringLiteral("Roamlet はまだルータの状態を読んでいません");
    }
    snap.Reading.ReadAt = FHideForm->LastStatusAt();
    snap.Reading.Mode = FHideForm->LastWimaxMode();
    snap.Reading.Charging = FHideForm->LastCharging();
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
    FSleepWatch.reset();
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
