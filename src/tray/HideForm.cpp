#include "tray/HideForm.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include "common/CommonLib.h"
#include "common/ProgramLog.h"
#include "history/UsageRecorder.h"
#include "router/HttpClient.h"
#include "shell/CommandWords.h"
#include "tray/PollRules.h"
#include "tray/StateCheckTimer.h"
#include "tray/TrayHost.h"

namespace {

Q_LOGGING_CATEGORY(TrayLog, "roamlet.tray")

// At login the panel often comes up after the program.
constexpr int TrayHostWaitMs = 30000;
constexpr int TrayHostStepMs = 500;
// One request's time-out in the router client. A first poll still out by then has a router that
// does not answer; it may take a few such requests.
constexpr int FirstPollPatienceMs = THttpClient::DefaultRequestLimitMs;
// How long a balloon stays: Qt's default, which XEmbed trays and most notification servers keep.
constexpr int BalloonMs = 10000;
// A balloon asked right after the icon is shown points at no place: an XEmbed tray needs a
// moment to dock the icon and tell where it is.
constexpr int IconSettleMs = 500;

}  // namespace

THideForm::THideForm(THWD15Worker& AHWD15, TPollState& APoll, const QString& AIniFileName,
                     const QStringList& AParams, TUsageRecorder* ARecorder, QWidget* AParent)
    : QWidget(AParent),
      HWD15(&AHWD15),
      IniFileName(AIniFileName),
      Recorder(ARecorder),
      FPoll(&APoll) {
    setWindowTitle(QStringLiteral("Roamlet"));
    FormCreate(AParams);
}

THideForm::~THideForm() {
    FormDestroy();
}

void THideForm::FormCreate(const QStringList& AParams) {
    FLastCurrentMode = NoModeYet;

    Timer_StateCheck = new TStateCheckTimer(this);
    Timer_StateCheck->setObjectName(QStringLiteral("Timer_StateCheck"));
    connect(Timer_StateCheck, &TStateCheckTimer::Timeout, this, &THideForm::Timer_StateCheckTimer);
    Timer_FirstPoll = new QTimer(this);
    Timer_FirstPoll->setObjectName(QStringLiteral("Timer_FirstPoll"));
    Timer_FirstPoll->setSingleShot(true);
    Timer_FirstPoll->setInterval(FirstPollPatienceMs);
    connect(Timer_FirstPoll, &QTimer::timeout, this, &THideForm::FirstPollSlow);
    Timer_Balloon = new QTimer(this);
    Timer_Balloon->setObjectName(QStringLiteral("Timer_Balloon"));
    Timer_Balloon->setSingleShot(true);
    Timer_Balloon->setInterval(BalloonMs);
    connect(Timer_Balloon, &QTimer::timeout, this, &THideForm::FlushNotices);
    Timer_IconSettle = new QTimer(this);
    Timer_IconSettle->setObjectName(QStringLiteral("Timer_IconSettle"));
    Timer_IconSettle->setSingleShot(true);
    Timer_IconSettle->setInterval(IconSettleMs);
    connect(Timer_IconSettle, &QTimer::timeout, this, &THideForm::FlushNotices);
    CreateTrayMenu();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || TrayHostPresent()) {
        CreateTrayIcon();
    } else {
        auto* wait = new TTrayHostWait(TrayHostWaitMs, TrayHostStepMs, TrayHostPresent, this);
        connect(wait, &TTrayHostWait::Ready, this, [this, wait](bool AFound) {
            wait->deleteLater();
            if (!AFound) {
                LogLine(TrayLog(),
                        QStringLiteral("no system tray found; the icon shows once one appears. "
                                       "On GNOME, install the AppIndicator extension "
                                       "(gnome-shell-extension-appindicator)."));
            }
            CreateTrayIcon();
        });
    }

    if (Recorder != nullptr) {
        // The mode changes without a switch of ours (the router's own buttons, another tool):
        // the recorder's read every five minutes brings a mode read along.
        connect(Recorder, &TUsageRecorder::ReadFinished, this, [this] { ReadWimaxMode(true); });
    }

    if (!AParams.isEmpty()) {
        RoamletExecuteMacro(AParams);
        if (ParamKeyExistsIn(AParams, u"/C")) {
            RequestEnd();
        }
    }
    if (FEnding) {
        return;
    }
    // The first poll comes a second after the start's own words were carried out, not after
    // they were asked: a mode switch needs that second before the router reports the new mode.
    Timer_StateCheck->SetInterval(1000);
    if (HWD15->IsBusy()) {
        HWD15->Run(
            this, TRouterJobKind::Background, [](THWD15&) {},
            [this] { Timer_StateCheck->SetEnabled(!FEnding); });
    } else {
        Timer_StateCheck->SetEnabled(true);
    }
}

void THideForm::ShowTrayIcon() {
    Timer_FirstPoll->stop();
    if (FTrayShown) {
        return;
    }
    FTrayShown = true;
    if (TrayIcon1 != nullptr) {
        TrayIcon1->setVisible(true);
        NoticesAfterSettling();
    }
}

void THideForm::NoticesAfterSettling() {
    Timer_IconSettle->start();
}

void THideForm::FormDestroy() {
    // The router client belongs to the program, not to this window; nothing is sent to it.
}

void THideForm::RoamletExecuteMacro(const QStringList& Msg) {
    if (FEnding) {
        return;
    }
    const TCommandPlan plan = PlanCommandWords(Msg);
    if (plan.Mode) {
        const int mode = *plan.Mode;
        FPoll->ModeRead(ModeUnknown);
        HWD15->Run(
            this, TRouterJobKind::Command, [mode](THWD15& c) { return c.SetWimaxMode(mode); },
            [this](std::optional<bool> ASupported) {
                if (ASupported == false) {
                    LogLine(TrayLog(), NoModeApiLog);
                }
                if (!FEnding) {
                    ReadWimaxMode(false);
                }
            });
        Q_EMIT ModeChosen(mode);
    }
    if (!plan.TrafficFile.isEmpty()) {
        const QString file = plan.TrafficFile;
        HWD15->Run(this, TRouterJobKind::Command, [file](THWD15& c) { c.SaveTraffic(file); });
    }
    if (!plan.HistoryFile.isEmpty() && Recorder != nullptr) {
        // After the reads already asked for, so that the history holds what they book.
        Recorder->WriteCsvAfterReads(plan.HistoryFile, [file = plan.HistoryFile](bool AWritten) {
            if (!AWritten) {
                LogLine(TrayLog(),
                        QStringLiteral("cannot write the usage history to %1").arg(file));
            }
        });
    }
    if (plan.End) {
        RequestEnd();
    }
}

void THideForm::ReadWimaxMode(bool AShared) {
    auto read = [](THWD15& c) { return c.GetWimaxMode(); };
    auto done = [this](std::optional<int> AMode) { FPoll->ModeRead(AMode.value_or(ModeUnknown)); };
    if (AShared) {
        HWD15->RunShared(this, "wimax-mode", read, done);
    } else {
        HWD15->Run(this, TRouterJobKind::Background, read, done);
    }
}

void THideForm::RequestEnd() {
    if (FEnding) {
        return;
    }
    FEnding = true;
    Timer_StateCheck->SetEnabled(false);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (Recorder != nullptr && FLastPollAnswered) {
                Recorder->ReadBeforeEnd();
            }
            HWD15->EndAfterCommands(this, [this] { Q_EMIT EndReady(); });
        },
        Qt::QueuedConnection);
}
