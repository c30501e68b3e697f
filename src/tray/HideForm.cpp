#include "tray/HideForm.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

#include "common/CommonLib.h"
#include "common/ProgramLog.h"
#include "history/UsageRecorder.h"
#include "shell/CommandWords.h"
#include "tray/PollRules.h"
#include "tray/StateCheckTimer.h"
#include "tray/TrayHost.h"

namespace {

Q_LOGGING_CATEGORY(TrayLog, "roamlet.tray")

// At login the panel often comes up after the program.
constexpr int TrayHostWaitMs = 30000;
constexpr int TrayHostStepMs = 500;

}  // namespace

THideForm::THideForm(THWD15Worker& AHWD15, const QString& AIniFileName, const QStringList& AParams,
                     TUsageRecorder* ARecorder, QWidget* AParent)
    : QWidget(AParent), HWD15(&AHWD15), IniFileName(AIniFileName), Recorder(ARecorder) {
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
        connect(Recorder, &TUsageRecorder::AlertRaised, this, &THideForm::ShowQuotaAlert);
        connect(Recorder, &TUsageRecorder::HintLineChanged, this, &THideForm::SetHintLine);
        FHintLine = Recorder->HintLine();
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
        FLastWimaxMode = ModeUnknown;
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
    auto done = [this](std::optional<int> AMode) {
        FLastWimaxMode = AMode.value_or(ModeUnknown);
        Q_EMIT WimaxModeRead();
    };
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
