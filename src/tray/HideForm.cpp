#include "HideForm.h"

#include <QApplication>
#include <QDir>
#include <QSystemTrayIcon>
#include <QTimer>

#include "CommandWords.h"
#include "CommonLib.h"
#include "HWD15Utils.h"
#include "RoamletChannel.h"
#include "SettingsFile.h"
#include "StateCheckTimer.h"

THideForm* HideForm = nullptr;

namespace {

const QString ChannelTopic = QStringLiteral("Roamlet");

QString RouterHostSetting(const QString& iniFileName) {
    return TSettingsFile(iniFileName)
        .ReadString(QStringLiteral("Router"), QStringLiteral("Host"), QString());
}

}  // namespace

THideForm::THideForm(const QStringList& AParams, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Roamlet"));
    HideForm = this;
    FormCreate(AParams);
}

THideForm::~THideForm() {
    FormDestroy();
    if (HideForm == this) {
        HideForm = nullptr;
    }
}

void THideForm::FormCreate(const QStringList& AParams) {
    IniFileName = GetFolder_UserApp(QStringLiteral("Roamlet"), true) + QDir::separator() +
                  QStringLiteral("Roamlet.ini");
    FLastCurrentMode = -3;
    HWD15 =
        std::make_unique<THWD15Worker>(std::make_unique<THWD15>(RouterHostSetting(IniFileName)));

    Timer_StateCheck = new TStateCheckTimer(this);
    connect(Timer_StateCheck, &TStateCheckTimer::Timeout, this, &THideForm::Timer_StateCheckTimer);
    CreateTrayMenu();

    Roamlet = new TRoamletChannel(ChannelTopic, this);
    connect(Roamlet, &TRoamletChannel::MacroReceived, this, &THideForm::RoamletExecuteMacro);

    if (!AParams.isEmpty()) {
        RoamletExecuteMacro(AParams);
        if (ParamKeyExistsIn(AParams, u"/C")) {
            RequestEnd();
        }
    }

    Timer_StateCheck->SetInterval(1000);
    Timer_StateCheck->SetEnabled(!FEnding);
}

void THideForm::FormDestroy() {
    // Aborts a transfer under way and joins the I/O thread; nothing is sent to the router.
    HWD15.reset();
}

void THideForm::RoamletExecuteMacro(const QStringList& Msg) {
    if (FEnding) {
        return;
    }
    const TCommandPlan plan = PlanCommandWords(Msg);
    if (plan.Mode) {
        const int mode = *plan.Mode;
        RunCommandJob([mode](THWD15& c) { c.SetWimaxMode(mode); });
    }
    if (!plan.TrafficFile.isEmpty()) {
        const QString file = plan.TrafficFile;
        RunCommandJob([file](THWD15& c) { c.SaveTraffic(file); });
    }
    if (plan.End) {
        RequestEnd();
    }
}

void THideForm::RunCommandJob(std::function<void(THWD15&)> AJob) {
    auto id = std::make_shared<THWD15Worker::JobId>(0);
    *id = HWD15->Run(this, std::move(AJob), [this, id] { FCommandJobs.remove(*id); });
    FCommandJobs.insert(*id);
}

void THideForm::RequestEnd() {
    if (FEnding) {
        return;
    }
    FEnding = true;
    Timer_StateCheck->SetEnabled(false);
    // Command words asked for so far, from any start, still reach the router; polls and menu
    // reads are cut off. Jobs run in the order asked, so this one's continuation comes last.
    QSet<THWD15Worker::JobId> keep = FCommandJobs;
    keep.insert(HWD15->Run(
        this, [](THWD15&) {}, [] { QCoreApplication::quit(); }));
    HWD15->AbortAllExcept(keep);
}
