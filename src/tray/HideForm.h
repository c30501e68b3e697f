#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "router/HWD15Worker.h"
#include "router/RouterCodes.h"
#include "tray/PollRules.h"

class QAction;
class QActionGroup;
class QMenu;
class QSystemTrayIcon;
class TStateCheckTimer;
class TUsageRecorder;

// The hidden main window: the program's tray presence. It polls the router, draws the tray
// icon, switches the router's mode from the tray menu and carries out command words, its own and
// those the root hands it from later starts. The other windows are reached through its signals.
class THideForm : public QWidget {
    Q_OBJECT
public:
    // AHWD15: the one router client, which outlives the window. AParams: the start's own command
    // words (parameters 1..N). ARecorder: the usage history's recorder, which outlives the window
    // (none: no "/H", warnings or totals line).
    THideForm(THWD15Worker& AHWD15, const QString& AIniFileName, const QStringList& AParams = {},
              TUsageRecorder* ARecorder = nullptr, QWidget* AParent = nullptr);
    ~THideForm() override;

    // Every router operation runs on the client's I/O thread.
    THWD15Worker* const HWD15;
    const QString IniFileName;
    TUsageRecorder* const Recorder;

    // Carries out command words: the start's own, or lines a later start handed over.
    void RoamletExecuteMacro(const QStringList& Msg);
    // The settings changed: poll at once with them.
    void UpdateSettings();
    // One poll of the router's status, drawn into the icon when it answers.
    void GetTraffic();
    // Draws the router state into the icon and the hint; a balloon when the network changed.
    void UpdateTrayIcon(const TPollDrawing& ADrawing);
    // The same with the drawing's five values in its order.
    void UpdateTrayIcon(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet,
                        int ANLBandWidth);
    // A quota warning as a balloon (the desktop's notification where there is one).
    void ShowQuotaAlert(const QString& AText);
    // The hint's second line: the usage totals against their limits.
    void SetHintLine(const QString& ALine);
    // The hint as the tray shows it: the network, and the totals line when there is one.
    QString TrayHint() const;

    // The last poll's answer (a failed poll's is the no-answer status) and when it came; none
    // before the first poll.
    const std::optional<TStdStatus>& LastStatus() const { return FLastStatus; }
    const QDateTime& LastStatusAt() const { return FLastStatusAt; }
    // The mode last read: after the first poll, after every switch, after each of the
    // recorder's own reads of the counters, and by the menu. Polls do not ask for it.
    // ModeUnknown before the first read, and from a switch until its read.
    int LastWimaxMode() const { return FLastWimaxMode; }
    // A mode read elsewhere (a guard's, after its switch): the last mode read from then on.
    void ModeRead(int AMode) { FLastWimaxMode = AMode; }
    // Whether the router charged at the last poll, from the status answer the poll read; none
    // when it did not say.
    std::optional<bool> LastCharging() const { return FLastCharging; }

    // The network code the icon drew last (NoModeYet before the first drawing).
    int LastCurrentMode() const { return FLastCurrentMode; }
    bool Ending() const { return FEnding; }

    // The poll timer is due.
    void Timer_StateCheckTimer();
    // A click on the icon polls at once (a middle click on a StatusNotifier tray).
    void TrayIcon1Click();
    // A double click opens the data usage window.
    void TrayIcon1DblClick();
    // A left click on a StatusNotifier tray, whose hosts know no double click: opens the data
    // usage window (brought to the front when it is open) and polls at once.
    void TrayIcon1Activate();
    // The menu opens: its mode items are read from the router.
    void PopupMenu1Popup();
    // A mode item was chosen: switch the router to it.
    void pop_ModeHighSpeedClick(QAction* Sender);
    // The tool items open their windows.
    void pop_DataFormClick();
    void pop_ApiDebugClick();
    void pop_SetupFormClick();
    // "終了" ends the program.
    void pop_ExitClick();

Q_SIGNALS:
    // The tray asks for a window to be shown.
    void TrafficFormRequested();
    void ApiFormRequested();
    void SetupFormRequested();
    // The end was asked and every command asked before it is done: the program may end now.
    void EndReady();
    // A poll's drawing is done (tests wait for it).
    void PollFinished();
    // The router's mode was read again (after a poll or a switch).
    void WimaxModeRead();
    // The menu's mode items were set from the router's answers.
    void ModeItemsUpdated();
    // The user chose a mode: from the menu, or by command words handed over.
    void ModeChosen(int AMode);
    // A balloon went to the tray. The desktop shows it where no test can look: tests watch this.
    void BalloonShown(const QString& ATitle, const QString& AText);

private:
    void FormCreate(const QStringList& AParams);
    void FormDestroy();
    void CreateTrayMenu();
    // Made once a tray host is there (or the wait for one is over), with what the polls drew
    // meanwhile.
    void CreateTrayIcon();
    // Ends the program once the command words asked so far are done; polls and menu reads are
    // cut off at once. It takes effect once the event loop runs, so that windows created after
    // this one still ask what their creation asks.
    void RequestEnd();
    // Reads the mode in the background. AShared joins a read still waiting, for the reads that
    // come with the time; a read after a switch (asked once it is done, and not when the program
    // ends) must not join one asked before the switch.
    void ReadWimaxMode(bool AShared);

    int FLastCurrentMode = NoModeYet;
    bool FEnding = false;
    // Mode switches whose follow-up poll is still to be scheduled: a poll that ends meanwhile
    // must not redraw over the waiting picture or restart the timer.
    int FModeSwitches = 0;
    // The end's last read of the counters is not waited for when the last poll got no answer.
    bool FLastPollAnswered = true;

    std::optional<TStdStatus> FLastStatus;
    QDateTime FLastStatusAt;
    int FLastWimaxMode = ModeUnknown;
    std::optional<bool> FLastCharging;
    bool FModeReadAfterPoll = false;  // the first poll's mode read is asked
    QList<QImage> FLastTrayImages;    // one picture per size
    QString FTrayHint;                // the network line
    QString FHintLine;                // the totals line
    QStringList FPendingAlerts;       // shown once the icon is made
    bool FTrayShown = false;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QActionGroup* FModeGroup = nullptr;
    QAction* pop_ModeHighSpeed = nullptr;
    QAction* pop_ModeHighSpeedPlus = nullptr;
    QAction* pop_ModeNoLimit = nullptr;
    QAction* pop_ModeNone = nullptr;  // the reason the mode items are greyed, when they are
    QMenu* pop_Forms = nullptr;
    QAction* pop_DataForm = nullptr;
    QAction* pop_ApiDebug = nullptr;
    QAction* pop_SetupForm = nullptr;
    QAction* pop_Exit = nullptr;
    TStateCheckTimer* Timer_StateCheck = nullptr;
};
