#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <utility>

#include "router/BatteryCharging.h"
#include "router/HWD15Utils.h"
#include "router/RouterCodes.h"
#include "shell/TaskTraySettings.h"
#include "tray/HideForm.h"
#include "tray/PollRules.h"
#include "tray/StateCheckTimer.h"
#include "tray/TrayHost.h"
#include "tray/TrayIconPainter.h"
#include "tray/TrayIconState.h"
#include "tray/TrayTexts.h"

namespace {

QAction* AddModeItem(QMenu* AMenu, QActionGroup* AGroup, const QString& ACaption,
                     const char* AName) {
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QLatin1String(AName));
    a->setCheckable(true);
    AGroup->addAction(a);
    return a;
}

struct TMenuModes {
    bool WildControl = true;
    int WimaxMode = ModeUnknown;
};

struct TPollAnswer {
    TStdStatus Status;
    std::optional<bool> Charging;
    TRouterFailure Failure;
};

}  // namespace

void THideForm::CreateTrayMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    FModeGroup = new QActionGroup(PopupMenu1);
    // Optional exclusivity lets all three marks be cleared while the router is asked.
    FModeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    pop_ModeHighSpeed =
        AddModeItem(PopupMenu1, FModeGroup, tr("ハイスピード(&H)"), "pop_ModeHighSpeed");
    pop_ModeHighSpeedPlus = AddModeItem(
        PopupMenu1, FModeGroup, tr("ハイスピードプラスエリア(&P) - LTE"), "pop_ModeHighSpeedPlus");
    pop_ModeNoLimit =
        AddModeItem(PopupMenu1, FModeGroup, tr("ノーリミット(&N)"), "pop_ModeNoLimit");
    // In the menu below the mode items only while the router has no modes to switch, so that
    // a panel that ignores hidden items never shows it.
    pop_ModeNone = new QAction(NoModeApiReasonText(), PopupMenu1);
    pop_ModeNone->setObjectName(QStringLiteral("pop_ModeNone"));
    pop_ModeNone->setEnabled(false);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));

    pop_Forms = PopupMenu1->addMenu(tr("ツール(&T)"));
    pop_Forms->setObjectName(QStringLiteral("pop_Forms"));
    pop_DataForm = pop_Forms->addAction(tr("データ使用量(&D)..."));
    pop_DataForm->setObjectName(QStringLiteral("pop_DataForm"));
    // The style draws the default item bold and sizes the menu for it; a bold font set on the
    // action itself is drawn bold but measured plain, and the caption comes out elided.
    pop_Forms->setDefaultAction(pop_DataForm);
    pop_ApiDebug = pop_Forms->addAction(tr("&API接続..."));
    pop_ApiDebug->setObjectName(QStringLiteral("pop_ApiDebug"));
    pop_Forms->addSeparator()->setObjectName(QStringLiteral("N3"));
    pop_SetupForm = pop_Forms->addAction(tr("設定(&S)..."));
    pop_SetupForm->setObjectName(QStringLiteral("pop_SetupForm"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    pop_Exit = PopupMenu1->addAction(tr("終了(&X)"));
    pop_Exit->setObjectName(QStringLiteral("pop_Exit"));

    for (QAction* a : {pop_ModeHighSpeed, pop_ModeHighSpeedPlus, pop_ModeNoLimit}) {
        connect(a, &QAction::triggered, this, [this, a] { pop_ModeHighSpeedClick(a); });
    }
    connect(pop_DataForm, &QAction::triggered, this, &THideForm::pop_DataFormClick);
    connect(pop_ApiDebug, &QAction::triggered, this, &THideForm::pop_ApiDebugClick);
    connect(pop_SetupForm, &QAction::triggered, this, &THideForm::pop_SetupFormClick);
    connect(pop_Exit, &QAction::triggered, this, &THideForm::pop_ExitClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &THideForm::PopupMenu1Popup);
}

void THideForm::CreateTrayIcon() {
    // Qt takes a StatusNotifier host on the bus over an XEmbed tray when the icon is made, by
    // the same test.
    const bool statusNotifier = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                StatusNotifierHostPresent();
    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setContextMenu(PopupMenu1);
    TrayIcon1->setToolTip(FHint);
    if (!FLastTrayImages.isEmpty()) {
        QIcon icon;
        CopyIconFromTransBitmap(FLastTrayImages, TrayTransColor, icon);
        TrayIcon1->setIcon(icon);
    }
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this, statusNotifier](QSystemTrayIcon::ActivationReason AReason) {
                if (AReason == QSystemTrayIcon::Trigger) {
                    statusNotifier ? TrayIcon1Activate() : TrayIcon1Click();
                } else if (AReason == QSystemTrayIcon::MiddleClick && statusNotifier) {
                    TrayIcon1Click();
                } else if (AReason == QSystemTrayIcon::DoubleClick) {
                    TrayIcon1DblClick();
                }
            });
    TrayIcon1->setVisible(FTrayShown);
    if (FTrayShown) {
        NoticesAfterSettling();
    }
}

void THideForm::Timer_StateCheckTimer() {
    Timer_StateCheck->SetEnabled(false);
    if (FEnding) {
        return;
    }
    const TTaskTraySettings settings = ReadTaskTraySettings(IniFileName);
    Timer_StateCheck->SetInterval(TStateCheckTimer::IntervalFromSeconds(settings.UpdateSec));
    if (!FTrayShown && !Timer_FirstPoll->isActive()) {
        Timer_FirstPoll->start();
    }
    HWD15->Run(
        this, TRouterJobKind::Background,
        [](THWD15& c) {
            TPollAnswer answer{c.ReadStdStatus(), std::nullopt, {}};
            answer.Status.Operator = c.ConnectionOperator(answer.Status.CurrentNet);
            if (answer.Status.Answered) {
                answer.Charging = ReadCharging(c);
            } else {
                answer.Failure = c.LastFailure();
            }
            return answer;
        },
        [this, settings](std::optional<TPollAnswer> AAnswer) {
            const std::optional<TStdStatus> status =
                AAnswer ? std::optional(AAnswer->Status) : std::nullopt;
            FLastPollAnswered = status && status->Answered;
            // A job cut off outright tells no reason of the client's.
            FPoll->PollEnded(
                status.value_or(TStdStatus{}), AAnswer ? AAnswer->Charging : std::nullopt,
                AAnswer ? AAnswer->Failure : TRouterFailure{}, QDateTime::currentDateTime());
            if (!FModeReadAfterPoll) {
                FModeReadAfterPoll = true;
                ReadWimaxMode(true);
            }
            if (FModeSwitches > 0 || FEnding) {
                return;
            }
            // A job that failed outright draws like a router that did not answer.
            UpdateTrayIcon(PollDrawing(settings, status.value_or(TStdStatus{})));
            ShowTrayIcon();
            Timer_StateCheck->SetEnabled(true);
            Q_EMIT PollFinished();
        });
}

void THideForm::FirstPollSlow() {
    if (FTrayShown || FEnding || FModeSwitches > 0) {
        return;
    }
    UpdateTrayIcon(PollDrawing(ReadTaskTraySettings(IniFileName), TStdStatus{}));
    ShowTrayIcon();
}

void THideForm::TrayIcon1Click() {
    if (Timer_StateCheck->Enabled()) {
        Timer_StateCheckTimer();
    }
}

void THideForm::TrayIcon1DblClick() {
    GetTraffic();
}

void THideForm::TrayIcon1Activate() {
    GetTraffic();
    TrayIcon1Click();
}

void THideForm::UpdateSettings() {
    Timer_StateCheck->SetEnabled(false);
    Timer_StateCheckTimer();
}

void THideForm::GetTraffic() {
    Q_EMIT TrafficFormRequested();
}

void THideForm::PopupMenu1Popup() {
    for (QAction* a : {pop_ModeHighSpeed, pop_ModeHighSpeedPlus, pop_ModeNoLimit}) {
        a->setEnabled(false);
        a->setChecked(false);
    }
    // Reads still waiting from an earlier opening are reused, never queued again: against a
    // router that does not answer, each pair could hold up polls and commands for a minute.
    HWD15->RunShared(
        this, "menu-modes",
        [](THWD15& c) {
            TMenuModes m;
            m.WildControl = c.GetWildControl();
            m.WimaxMode = c.GetWimaxMode();
            return m;
        },
        [this](std::optional<TMenuModes> AAnswer) {
            const TMenuModes m = AAnswer.value_or(TMenuModes{});
            FPoll->ModeRead(m.WimaxMode);
            const bool modes = m.WimaxMode != ModeUnsupported;
            const QList<QAction*> items = PopupMenu1->actions();
            if (modes) {
                PopupMenu1->removeAction(pop_ModeNone);
            } else if (!items.contains(pop_ModeNone)) {
                PopupMenu1->insertAction(items.value(items.indexOf(pop_ModeNoLimit) + 1),
                                         pop_ModeNone);
            }
            for (QAction* a : {pop_ModeHighSpeed, pop_ModeHighSpeedPlus, pop_ModeNoLimit}) {
                a->setToolTip(modes ? QString() : NoModeApiReasonText());
            }
            pop_ModeHighSpeed->setEnabled(modes);
            pop_ModeHighSpeedPlus->setEnabled(modes && !m.WildControl);
            pop_ModeNoLimit->setEnabled(modes);
            pop_ModeHighSpeed->setChecked(m.WimaxMode == ModeHighSpeed);
            pop_ModeHighSpeedPlus->setChecked(m.WimaxMode == ModeHighSpeedPlus);
            pop_ModeNoLimit->setChecked(m.WimaxMode == ModeNoLimit);
            Q_EMIT ModeItemsUpdated();
        });
}

void THideForm::pop_ModeHighSpeedClick(QAction* Sender) {
    const int value = Sender == pop_ModeHighSpeed       ? ModeHighSpeed
                      : Sender == pop_ModeHighSpeedPlus ? ModeHighSpeedPlus
                      : Sender == pop_ModeNoLimit       ? ModeNoLimit
                                                        : ModeUnknown;
    UpdateTrayIcon(ModeSwitchDrawing);
    Timer_StateCheck->SetEnabled(false);
    ++FModeSwitches;
    FPoll->ModeRead(ModeUnknown);
    // A user's command: an end of the program asked meanwhile waits for it.
    HWD15->Run(
        this, TRouterJobKind::Command, [value](THWD15& c) { c.SetWimaxMode(value); },
        [this, value] {
            --FModeSwitches;
            if (FEnding) {
                return;
            }
            Timer_StateCheck->SetInterval(ModeSwitchFollowUpMs(value));
            Timer_StateCheck->SetEnabled(true);
            ReadWimaxMode(false);
        });
    Q_EMIT ModeChosen(value);
}

void THideForm::pop_DataFormClick() {
    GetTraffic();
}

void THideForm::pop_ApiDebugClick() {
    Q_EMIT ApiFormRequested();
}

void THideForm::pop_SetupFormClick() {
    Q_EMIT SetupFormRequested();
}

void THideForm::pop_ExitClick() {
    RequestEnd();
}

void THideForm::UpdateTrayIcon(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet,
                               int ANLBandWidth) {
    UpdateTrayIcon(TPollDrawing{ASignal, ABarCount, ABattLevel, ACurrentNet, ANLBandWidth});
}

void THideForm::UpdateTrayIcon(const TPollDrawing& ADrawing) {
    const TTrayIconUpdate u = ComputeTrayIconUpdate(ADrawing, FLastCurrentMode, FTrayHint);
    if (u.Hint != FTrayHint) {
        FTrayHint = u.Hint;
        Q_EMIT NetworkLineChanged(FTrayHint);
    }
    if (u.BalloonText) {
        FPendingNotices.append({*u.BalloonText, false, {}});
        FlushNotices();
    }
    if (TrayIcon1 == nullptr) {
        FLastTrayImages = u.Images;  // shown once the icon is made
        return;
    }
    // Most polls draw the same picture; handing the tray a new icon each time makes it repaint
    // and cache another pixmap, which piles up over months of polling.
    if (u.Images == FLastTrayImages) {
        return;
    }
    FLastTrayImages = u.Images;
    QIcon icon;
    CopyIconFromTransBitmap(u.Images, TrayTransColor, icon);
    TrayIcon1->setIcon(icon);
}

void THideForm::SetHint(const QString& AHint) {
    FHint = AHint;
    if (TrayIcon1 != nullptr) {
        TrayIcon1->setToolTip(FHint);
    }
}

void THideForm::ShowQuotaAlert(const QString& AText, std::function<void()> AShown) {
    FPendingNotices.append({AText, true, std::move(AShown)});
    FlushNotices();
}

void THideForm::FlushNotices() {
    // Qt drops a message to an icon that is not shown, and a tray shows one balloon at a time:
    // the notices of one moment are gathered on the next turn of the event loop, and those that
    // come while a balloon is on screen wait for it.
    if (FFlushAsked || FPendingNotices.isEmpty() || TrayIcon1 == nullptr || !FTrayShown ||
        Timer_Balloon->isActive() || Timer_IconSettle->isActive()) {
        return;
    }
    FFlushAsked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FFlushAsked = false;
            Timer_Balloon->start();
            const QList<TNotice> notices = std::exchange(FPendingNotices, {});
            QStringList texts;
            bool warning = false;
            for (const TNotice& n : notices) {
                if (!texts.contains(n.Text)) {
                    texts << n.Text;
                }
                warning = warning || n.Warning;
            }
            const QString text = texts.join(u'\n');
            TrayIcon1->showMessage(TrayBalloonTitle, text,
                                   warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::NoIcon,
                                   Timer_Balloon->interval());
            Q_EMIT BalloonShown(TrayBalloonTitle, text);
            for (const TNotice& n : notices) {
                if (n.Shown) {
                    n.Shown();
                }
            }
        },
        Qt::QueuedConnection);
}
