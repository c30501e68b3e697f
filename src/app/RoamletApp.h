#pragma once

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

#include "app/ProgramSetup.h"

class QApplication;
class THWD15Worker;
class THideForm;
class TApiForm;
class TModeGuard;
class TNetworkWait;
class TPollState;
class TRoamletChannel;
class TSetupForm;
class TSleepWatch;
class TTrafficDay;
class TTrafficForm;
class TUsageHistory;
class TUsageRecorder;

// The API list file: beside the executable, else in the installed data folder.
QString ProgramApiListFileName();

// The one place that builds the running program: the router client's owner, the usage history,
// the windows and the hand-over channel in their creation order, each handed what it uses, wired
// to each other through signals. They go in the reverse order: the channel first, so that
// nothing handed over reaches a window being taken down, the hidden main window last of the
// windows, then the history and the router client. The settings dialog, the data usage window and
// the API console are left unbuilt until the tray first asks for them: most runs never open them,
// and their widgets are a good part of the program's memory. The day's traffic is built at the
// start, which takes the day's baseline.
class TRoamletApp {
public:
    TRoamletApp(const TProgramSetup& ASetup, const QStringList& AParams);
    ~TRoamletApp();
    TRoamletApp(const TRoamletApp&) = delete;
    TRoamletApp& operator=(const TRoamletApp&) = delete;

    THWD15Worker& HWD15() const { return *FHWD15; }
    THideForm& HideForm() const { return *FHideForm; }
    // The windows are built when first asked for, hidden.
    TSetupForm& SetupForm();
    TTrafficForm& TrafficForm();
    TTrafficDay& TrafficDay() const { return *FTrafficDay; }
    TApiForm& ApiForm();
    TUsageRecorder& Recorder() const { return *FRecorder; }
    TModeGuard& Guard() const { return *FGuard; }
    TRoamletChannel& Channel() const { return *FChannel; }
    TPollState& PollState() const { return *FPollState; }
    // The answer to a later start's "--status": what the tray and the history hold now.
    QByteArray StatusAnswer() const;

private:
    // The guards' notifications, hint words and the user's own mode choices.
    void ConnectGuard();
    // The notices and the hint, whose one writer this is.
    void ConnectTray();
    // The hint from the tray's network words, the recorder's totals and the guards' words.
    void UpdateHint();

    TProgramSetup FSetup;
    std::unique_ptr<THWD15Worker> FHWD15;
    std::unique_ptr<TUsageHistory> FHistory;
    std::unique_ptr<TUsageRecorder> FRecorder;
    std::unique_ptr<TSleepWatch> FSleepWatch;
    std::unique_ptr<TNetworkWait> FNetworkWait;
    std::unique_ptr<TModeGuard> FGuard;
    std::unique_ptr<TPollState> FPollState;
    std::unique_ptr<THideForm> FHideForm;
    std::unique_ptr<TTrafficDay> FTrafficDay;
    std::unique_ptr<TSetupForm> FSetupForm;
    std::unique_ptr<TTrafficForm> FTrafficForm;
    std::unique_ptr<TApiForm> FApiForm;
    std::unique_ptr<TRoamletChannel> FChannel;
};

// Runs a first start (this process holds the single-instance guard) until the end is asked.
// AParams are the start's own parameters, without the program's path.
void RunFirstStart(QApplication& AApp, const QStringList& AParams);
