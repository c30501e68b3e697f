#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "history/UsageRecorder.h"
#include "router/RouterCodes.h"
#include "support/ConnectedRouter.h"
#include "support/ControlNames.h"
#include "support/Controls.h"
#include "support/DrawnText.h"
#include "support/EnglishWords.h"
#include "support/HideFormFixture.h"
#include "tray/PollRules.h"
#include "tray/StateCheckTimer.h"
#include "tray/TrayIconPainter.h"
#include "tray/TrayTexts.h"

namespace {

QSystemTrayIcon* TrayIcon(const THideForm& AForm) {
    return Control<QSystemTrayIcon>(&AForm, HideFormControls::TrayIcon);
}
TStateCheckTimer* StateCheckTimer(const THideForm& AForm) {
    return Control<TStateCheckTimer>(&AForm, HideFormControls::PollTimer);
}

QImage ShownImage(const THideForm& AForm) {
    return TrayIcon(AForm)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Expected(int ASignal, int ABarCount, int ABattLevel, int ACurrentNet) {
    return TransparentImage(DrawTrayImage(ASignal, ABarCount, ABattLevel, ACurrentNet),
                            TrayTransColor)
        .convertToFormat(QImage::Format_ARGB32);
}

QAction* Item(THideForm& AForm, const char* AName) {
    return Control<QAction>(&AForm, AName);
}

}  // namespace

TEST_F(HideFormTest, FirstPollUsesDefaultsDrawsAndShowsTheIconWithoutCreatingSettings) {
    Router(SetConnectedRouter);
    THideForm& form = Form();
    EXPECT_EQ(StateCheckTimer(form)->Interval(), 1000u);
    EXPECT_TRUE(StateCheckTimer(form)->Enabled());
    EXPECT_FALSE(TrayIcon(form)->isVisible());
    Poll();
    EXPECT_TRUE(TrayIcon(form)->isVisible());
    EXPECT_EQ(StateCheckTimer(form)->Interval(), 10000u);
    EXPECT_TRUE(StateCheckTimer(form)->Enabled());
    EXPECT_EQ(TrayIcon(form)->toolTip(), "WiMAX2+");
    EXPECT_EQ(ShownImage(form), Expected(3, 4, 50, NetWimax2));
    EXPECT_FALSE(QFile::exists(IniFile()));
    // The charging comes from the status answer; the mode is read once, after the first poll.
    ASSERT_TRUE(WaitUntil([&] { return !FWorker->IsBusy(); }));
    EXPECT_EQ(Paths(),
              QStringList({"html/login.htm", "api/monitoring/status", "api/net/net-mode-wimax"}));
}

TEST_F(HideFormTest, SettingsAreReadAtEveryPoll) {
    Router([](TSimRouterState& r) {
        r.ConnectionStatus = "902";
        r.CurrentNetworkType = "0";
        r.WimaxConnection = "3";
        r.WimaxSignal = 4;
        r.BatteryPercent = 25;
    });
    struct TCase {
        const char* Key;
        const char* Value;
        quint32 Interval;
        bool Fires;
    };
    const TCase cases[] = {
        {.Key = "UpdateSec", .Value = "5", .Interval = 5000, .Fires = true},
        {.Key = "UpdateSec", .Value = "0", .Interval = 0, .Fires = false},
        {.Key = "UpdateSec", .Value = "0x1E", .Interval = 30000, .Fires = true},
        {.Key = "UpdateSec", .Value = "abc", .Interval = 10000, .Fires = true},
        {.Key = "UpdateSec", .Value = "-1", .Interval = 4294966296u, .Fires = false}};
    for (const TCase& c : cases) {
        Ini(c.Key, c.Value);
        Poll();
        EXPECT_EQ(StateCheckTimer(Form())->Interval(), c.Interval) << c.Value;
        EXPECT_TRUE(StateCheckTimer(Form())->Enabled()) << c.Value;
        EXPECT_EQ(StateCheckTimer(Form())->WillFire(), c.Fires) << c.Value;
    }
    EXPECT_EQ(ShownImage(Form()), Expected(4, 5, 25, NetWimax));
    Ini("SignalVisible", "0");
    Poll();
    EXPECT_EQ(ShownImage(Form()), Expected(4, -1, 25, NetWimax));
    Ini("BattLevelVisible", "0");
    Poll();
    EXPECT_EQ(ShownImage(Form()), Expected(4, -1, -1, NetWimax));
}

TEST_F(HideFormTest, NoAnswerDrawsTheNoDataState) {
    Ini("SignalVisible", "1");
    Ini("BattLevelVisible", "1");
    FSim.Stop();
    Poll();
    EXPECT_EQ(TrayIcon(Form())->toolTip(), "データ取得失敗");
    EXPECT_EQ(ShownImage(Form()), Expected(-1, -1, -1, NetNoStatus));
    EXPECT_TRUE(StateCheckTimer(Form())->Enabled());
}

TEST_F(HideFormTest, MenuItemsFollowTheRoutersLimitAndMode) {
    struct TCase {
        const char* Limit;
        int Mode;
        bool PlusEnabled;
        int Checked;  // the index of the item checked, -1: none
    };
    // ModeUnknown: the router answers a mode that is no number.
    const TCase cases[] = {
        {.Limit = "0", .Mode = ModeHighSpeed, .PlusEnabled = true, .Checked = 0},
        {.Limit = "0", .Mode = ModeHighSpeedPlus, .PlusEnabled = true, .Checked = 1},
        {.Limit = "0", .Mode = ModeNoLimit, .PlusEnabled = true, .Checked = 2},
        {.Limit = "0", .Mode = ModeUnknown, .PlusEnabled = true, .Checked = -1},
        {.Limit = "1", .Mode = ModeHighSpeed, .PlusEnabled = false, .Checked = 0},
        {.Limit = "1", .Mode = ModeHighSpeedPlus, .PlusEnabled = false, .Checked = 1},
        {.Limit = "1", .Mode = ModeNoLimit, .PlusEnabled = false, .Checked = 2},
        {.Limit = "1", .Mode = ModeUnknown, .PlusEnabled = false, .Checked = -1}};
    THideForm& form = Form();
    QAction* items[] = {Item(form, HideFormControls::HighSpeedItem),
                        Item(form, HideFormControls::HighSpeedPlusItem),
                        Item(form, HideFormControls::NoLimitItem)};
    for (const TCase& c : cases) {
        Router([&](TSimRouterState& r) {
            r.LimitEnable = c.Limit;
            r.WimaxMode = c.Mode == ModeUnknown ? ModeHighSpeed : c.Mode;
            r.Overrides.remove("wimax_mode");
            if (c.Mode == ModeUnknown) {
                r.Overrides.insert("wimax_mode", QString("unknown"));
            }
        });
        QSignalSpy updated(&form, &THideForm::ModeItemsUpdated);
        form.PopupMenu1Popup();
        for (QAction* a : items) {
            EXPECT_FALSE(a->isEnabled());
            EXPECT_FALSE(a->isChecked());
        }
        ASSERT_TRUE(updated.wait(10000));
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_EQ(items[1]->isEnabled(), c.PlusEnabled) << c.Limit;
        EXPECT_TRUE(items[2]->isEnabled());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i]->isChecked(), i == c.Checked) << c.Limit << " " << c.Mode;
        }
        // What a status request is told of the mode.
        EXPECT_EQ(FPoll.Reading().Mode, c.Mode);
    }
    // Unknown mode and no answer: no marks, and the LTE item stays greyed.
    FSim.Stop();
    QSignalSpy updated(&form, &THideForm::ModeItemsUpdated);
    form.PopupMenu1Popup();
    ASSERT_TRUE(updated.wait(15000));
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    for (QAction* a : items) {
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(FPoll.Reading().Mode, ModeUnknown);
}

TEST_F(HideFormTest, ModeSwitchShowsWaitingPictureAndSchedulesItsFollowUpPoll) {
    Router([](TSimRouterState& r) {
        r.WimaxMode = ModeHighSpeed;
        r.LimitEnable = "0";
        r.ModeSwitchDelayMs = 0;
    });
    THideForm& form = Form();
    Poll();
    struct TCase {
        const char* Item;
        int Mode;
        quint32 FollowUp;
    };
    for (const TCase& c : {TCase{HideFormControls::NoLimitItem, ModeNoLimit, 15000u},
                           TCase{HideFormControls::HighSpeedItem, ModeHighSpeed, 5000u}}) {
        FSim.ClearLog();
        Item(form, c.Item)->trigger();
        EXPECT_EQ(TrayIcon(form)->toolTip(), "データ取得失敗");
        EXPECT_EQ(form.LastCurrentMode(), NetNoStatus);
        EXPECT_EQ(ShownImage(form), Expected(1, -1, -1, NetNoStatus));
        EXPECT_FALSE(StateCheckTimer(form)->Enabled());
        // A click while the switch is under way does nothing.
        form.TrayIcon1Click();
        ASSERT_TRUE(WaitUntil([&] { return StateCheckTimer(form)->Enabled(); }));
        EXPECT_EQ(StateCheckTimer(form)->Interval(), c.FollowUp);
        EXPECT_FALSE(Paths().contains("api/monitoring/status")) << c.Item;
        int mode = ModeUnknown;
        FSim.WithState([&](TSimState& s) { mode = s.Router.WimaxMode; });
        EXPECT_EQ(mode, c.Mode) << c.Item;
    }
}

TEST_F(HideFormTest, ModeChosenDuringAPollWaitsForItAndKeepsTheWaitingPicture) {
    Router([](TSimRouterState& r) { r.WimaxMode = ModeHighSpeed; });
    THideForm& form = Form();
    SlowAnswer("api/monitoring/status", 300);
    QSignalSpy polled(&form, &THideForm::PollFinished);
    form.Timer_StateCheckTimer();
    Item(form, HideFormControls::NoLimitItem)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return StateCheckTimer(form)->Enabled(); }));
    EXPECT_EQ(StateCheckTimer(form)->Interval(), 15000u);
    EXPECT_EQ(polled.count(), 0);
    EXPECT_EQ(TrayIcon(form)->toolTip(), "データ取得失敗");
    const QStringList paths = Paths();
    ASSERT_FALSE(paths.isEmpty());
    EXPECT_EQ(paths.last(), "api/net/net-mode-wimax");
}

TEST_F(HideFormTest, BalloonOnlyOnADirectChangeBetweenNetworks) {
    THideForm& form = Form();
    ASSERT_NE(TrayIcon(form), nullptr);
    // Each balloon is gone before the next step.
    Control<QTimer>(&form, HideFormControls::BalloonTimer)->setInterval(0);
    Control<QTimer>(&form, HideFormControls::IconSettleTimer)->setInterval(0);
    Poll();  // the icon is shown
    form.UpdateTrayIcon(-1, -1, -1, NetNoStatus, 0);
    QCoreApplication::processEvents();
    QSignalSpy balloons(&form, &THideForm::BalloonShown);
    struct TStep {
        int Net;
        const char* Hint;
        const char* Balloon;  // nullptr: none
    };
    const TStep steps[] = {
        {NetLte, "LTE", nullptr},  // the first network drawn
        {NetWimax, "WiMAX(10MHz)", "WiMAX(10MHz) へ接続しました"},
        {NetWimax, "WiMAX(10MHz)", nullptr},
        {NetNotConnected, "未接続", nullptr},
        {NetLte, "LTE", nullptr},  // not straight from another network
        {NetNoStatus, "データ取得失敗", nullptr},
        {NetWimax2, "WiMAX2+", nullptr},
        {NetLte, "LTE", "LTE へ接続しました"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Hint);
        balloons.clear();
        form.UpdateTrayIcon(3, 5, 50, step.Net, 10000);
        QCoreApplication::processEvents();  // a balloon goes out on the next turn
        EXPECT_EQ(form.LastCurrentMode(), step.Net);
        EXPECT_EQ(TrayIcon(form)->toolTip(), QString::fromUtf8(step.Hint));
        if (step.Balloon == nullptr) {
            EXPECT_TRUE(balloons.isEmpty());
            continue;
        }
        ASSERT_EQ(balloons.size(), 1);
        EXPECT_EQ(balloons[0][0].toString(), TrayBalloonTitle);
        EXPECT_EQ(balloons[0][1].toString(), QString::fromUtf8(step.Balloon));
    }
}

// Qt drops a message to an icon not shown yet, and an XEmbed tray shows one balloon at a time:
// notices wait for the first poll's icon, count as shown only once handed over, and those of one
// moment go out together.
TEST_F(HideFormTest, NoticesWaitForTheIconAndThoseOfOneMomentGoOutAsOneBalloon) {
    Router(SetConnectedRouter);
    THideForm& form = Form();
    QSignalSpy balloons(&form, &THideForm::BalloonShown);
    QStringList handed;
    form.ShowQuotaAlert(QStringLiteral("今夜は制限されています"), [&] { handed << "evening"; });
    form.ShowQuotaAlert(QStringLiteral("3日間 90 %"), [&] { handed << "warning"; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(balloons.isEmpty());
    EXPECT_TRUE(handed.isEmpty());

    Poll();
    ASSERT_TRUE(TrayIcon(form)->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !balloons.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(balloons.size(), 1);
    EXPECT_EQ(balloons[0][1].toString(), "今夜は制限されています\n3日間 90 %");
    EXPECT_EQ(handed, QStringList({"evening", "warning"}));

    // One that comes while the balloon is on screen waits until it is gone.
    auto* onScreen = Control<QTimer>(&form, HideFormControls::BalloonTimer);
    ASSERT_TRUE(onScreen->isActive());
    form.ShowQuotaAlert(QStringLiteral("ノーリミットへ自動切替しました"));
    QCoreApplication::processEvents();
    EXPECT_EQ(balloons.size(), 1);
    onScreen->start(0);
    ASSERT_TRUE(WaitUntil([&] { return balloons.size() == 2; }));
    EXPECT_EQ(balloons[1][1].toString(), "ノーリミットへ自動切替しました");
}

// A router that accepts and never answers: the icon and its menu show in the no-answer state
// after one request's time-out, while the first poll is still out, and the end is at once.
TEST_F(HideFormTest, AHungRouterShowsTheIconAndItsMenuBeforeTheFirstPollEnds) {
    FSim.AddFault({}, {TSimFault::Hang}, -1);
    THideForm& form = Form();
    QSignalSpy polled(&form, &THideForm::PollFinished);
    Control<QTimer>(&form, HideFormControls::FirstPollTimer)->setInterval(100);
    form.Timer_StateCheckTimer();
    ASSERT_TRUE(WaitUntil([&] { return TrayIcon(form)->isVisible(); }));
    EXPECT_TRUE(polled.isEmpty());
    EXPECT_EQ(TrayIcon(form)->toolTip(), "データ取得失敗");
    EXPECT_EQ(ShownImage(form), Expected(-1, -1, -1, NetNoStatus));
    EXPECT_FALSE(FPoll.Reading().Status.has_value());  // not read yet, until the poll ends

    QSignalSpy ended(&form, &THideForm::EndReady);
    Item(form, HideFormControls::ExitItem)->trigger();
    EXPECT_TRUE(ended.wait(3000));
}

TEST_F(HideFormTest, AnEndWaitsForEveryCommandWordAskedBeforeItButCutsOffPolls) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString file = work.filePath("t.csv");
    THideForm& form = Form();
    SlowAnswer("api/monitoring/month_statistics", 200);
    TSimFault hang;
    hang.Kind = TSimFault::Hang;
    FSim.AddFault("api/monitoring/status", hang, -1);
    // A poll hangs, then one start hands over a save and a later one the end.
    form.Timer_StateCheckTimer();
    form.RoamletExecuteMacro({"/T=" + file});
    form.RoamletExecuteMacro({"/X"});
    EXPECT_TRUE(form.Ending());
    ASSERT_TRUE(WaitUntil([&] { return !form.HWD15->IsBusy(); }));
    EXPECT_TRUE(QFile::exists(file));
    // Words that come after the end are not carried out.
    form.RoamletExecuteMacro({"/T=" + file + ".late"});
    EXPECT_FALSE(form.HWD15->IsBusy());
    EXPECT_FALSE(QFile::exists(file + ".late"));
}

// In both languages, the menus built inside the language's scope: the English carries no
// Japanese and keeps each menu's Alt letters apart.
TEST_F(HideFormTest, EveryMenuCaptionIsDrawnWholeTheBoldDefaultItemIncluded) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        const TEnglishWords words(english);
        FForm.reset();
        THideForm& form = Form();
        for (QMenu* menu : {Control<QMenu>(&form, HideFormControls::Menu),
                            Control<QMenu>(&form, HideFormControls::ToolsMenu)}) {
            ASSERT_NE(menu, nullptr);
            menu->popup(QPoint(100, 100));
            ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
            // The painter gets a caption in runs (script, mnemonic); an elided one has a "…"
            // inside.
            const QString drawn = DrawnTexts(*menu).join(QString());
            QString letters;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) {
                    continue;
                }
                EXPECT_TRUE(drawn.contains(QString(a->text()).remove(u'&')))
                    << a->text().toStdString();
                EXPECT_EQ(HasJapanese(a->text()), !english) << a->text().toStdString();
                const QChar letter = AltLetter(a->text());
                EXPECT_FALSE(letter.isNull() || letters.contains(letter))
                    << a->text().toStdString();
                letters += letter;
            }
            menu->hide();
        }
        // Shown in the menu only for a router without modes.
        EXPECT_EQ(HasJapanese(Item(form, "pop_ModeNone")->text()), !english);
    }
}

TEST_F(HideFormTest, AnEndWaitsForAModeSwitchChosenFromTheMenu) {
    Router([](TSimRouterState& r) {
        r.WimaxMode = ModeHighSpeed;
        r.LimitEnable = "0";
    });
    SlowAnswer("api/net/net-mode-wimax", 300);
    THideForm& form = Form();
    QSignalSpy ended(&form, &THideForm::EndReady);
    form.pop_ModeHighSpeedClick(Item(form, HideFormControls::NoLimitItem));
    ASSERT_TRUE(FSim.WaitForRequests(2));  // the login page, then the slow mode read
    form.pop_ExitClick();
    ASSERT_TRUE(ended.wait(10000));
    int mode = ModeUnknown;
    FSim.WithState([&](TSimState& s) { mode = s.Router.WimaxMode; });
    EXPECT_EQ(mode, ModeNoLimit);
    EXPECT_EQ(FSim.Requests().constLast().Method, "POST");
}

TEST_F(HideFormTest, MenuOpeningsReuseTheReadsStillWaitingSoPollsAndCommandsAreNotHeldUp) {
    SlowAnswer("api/net/net-wimax-limit", 400);
    THideForm& form = Form();
    QSignalSpy updated(&form, &THideForm::ModeItemsUpdated);
    for (int i = 0; i < 5; ++i) {
        form.PopupMenu1Popup();
        EXPECT_EQ(FWorker->PendingJobs(), 1);
    }
    form.Timer_StateCheckTimer();
    form.RoamletExecuteMacro({"/M=NL"});
    EXPECT_EQ(FWorker->PendingJobs(), 3);
    ASSERT_TRUE(WaitUntil([&] { return updated.size() == 5; }));
    // The reads after the poll and the switch are asked once those are handed back.
    QStringList asked;
    ASSERT_TRUE(WaitUntil([&] {
        asked = Paths();
        asked.removeAll("html/login.htm");
        return asked.size() >= 7 && !FWorker->IsBusy();
    })) << asked.join(' ').toStdString();
    // The switch reads and posts; then the reads after the first poll and after the switch.
    EXPECT_EQ(asked, (QStringList{"api/net/net-wimax-limit", "api/net/net-mode-wimax",
                                  "api/monitoring/status", "api/net/net-mode-wimax",
                                  "api/net/net-mode-wimax", "api/net/net-mode-wimax",
                                  "api/net/net-mode-wimax"}));
}

TEST_F(HideFormTest, TheFirstPollComesASecondAfterTheStartsOwnWordsWereCarriedOut) {
    Router([](TSimRouterState& r) {
        r.WimaxMode = ModeHighSpeed;
        r.LimitEnable = "0";
    });
    SlowAnswer("api/net/net-mode-wimax", 300);
    THideForm& form = Form({"/M=NL"});
    EXPECT_FALSE(StateCheckTimer(form)->Enabled());
    ASSERT_TRUE(WaitUntil([&] { return StateCheckTimer(form)->Enabled(); }));
    // The switch went out first; the read of the mode it left may follow.
    const auto requests = FSim.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const TSimRequest& r) { return r.Method == "POST"; }));
    EXPECT_FALSE(Paths().contains("api/monitoring/status"));
    EXPECT_EQ(StateCheckTimer(form)->Interval(), 1000u);
}

// A status request tells the charging the poll read, and the mode: read after the first poll,
// after every switch (from the menu or handed over) and after the recorder's own reads, which
// catch a change made elsewhere; the polls themselves never ask for it.
TEST_F(HideFormTest, TheModeIsReadAfterTheFirstPollEverySwitchAndTheRecordersReads) {
    Router([](TSimRouterState& r) {
        r.BatteryCharging = true;
        r.WimaxMode = ModeNoLimit;
        r.LimitEnable = "0";
        r.ModeSwitchDelayMs = 0;
    });
    TUsageHistory history(FConfig.path() + "/usage.sqlite");
    TUsageRecorder recorder(*FWorker, history, IniFile());
    MakeForm({}, &recorder);
    THideForm& form = *FForm;
    EXPECT_EQ(FPoll.Reading().Mode, ModeUnknown);
    EXPECT_FALSE(FPoll.Reading().Charging.has_value());
    struct TStep {
        const char* Name;
        std::function<void()> Act;
        int Mode;
    };
    const TStep steps[] = {
        {"the first poll", [&] { Poll(); }, ModeNoLimit},
        {"a switch from the menu", [&] { Item(form, HideFormControls::HighSpeedItem)->trigger(); },
         ModeHighSpeed},
        {"a switch handed over", [&] { form.RoamletExecuteMacro({"/M=HSP"}); }, ModeHighSpeedPlus},
        {"the recorder's read after a switch elsewhere",
         [&] {
             Router([](TSimRouterState& r) { r.WimaxMode = ModeNoLimit; });
             recorder.ReadNow();
         },
         ModeNoLimit},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Act();
        EXPECT_TRUE(WaitUntil([&] { return FPoll.Reading().Mode == step.Mode; }))
            << FPoll.Reading().Mode;
    }
    EXPECT_EQ(FPoll.Reading().Charging, true);
    FSim.ClearLog();
    Router([](TSimRouterState& r) { r.WimaxMode = ModeHighSpeed; });
    Poll();
    ASSERT_TRUE(WaitUntil([&] { return !FWorker->IsBusy(); }));
    EXPECT_FALSE(Paths().contains("api/net/net-mode-wimax"));
    EXPECT_EQ(FPoll.Reading().Mode, ModeNoLimit);
    FForm.reset();  // before the recorder it listens to
}

// The icon carries every size, each redrawn when the state changes, also where the 16 px
// picture stays the same (a battery at 3 % has no gauge column at 16 px, two at 64 px).
TEST_F(HideFormTest, EverySizeOfTheIconFollowsTheRouter) {
    Router([](TSimRouterState& r) {
        SetConnectedRouter(r);
        r.BatteryPercent = 0;
    });
    THideForm& form = Form();
    // The client's clock, moved past the answer cache's life between the polls.
    auto now = std::make_shared<std::atomic<qint64>>(0);
    FWorker->Run(&form, TRouterJobKind::Command,
                 [now](THWD15& c) { c.SetClock([now] { return now->load(); }); });
    for (const int battery : {0, 3}) {
        SCOPED_TRACE(battery);
        Router([battery](TSimRouterState& r) { r.BatteryPercent = battery; });
        *now += 60000;
        Poll();
        const QIcon icon = TrayIcon(form)->icon();
        for (const int size : TrayIconSizes) {
            EXPECT_EQ(
                icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
                TransparentImage(DrawTrayImage(3, 4, battery, NetWimax2, size), TrayTransColor))
                << size;
        }
    }
}

// A click polls and a double click opens the data usage window; a StatusNotifier tray's
// left click (it has no double click) does both.
TEST_F(HideFormTest, ClicksPollOrOpenTheUsageWindow) {
    struct TCase {
        void (THideForm::*Handler)();
        bool Polls;
        bool Opens;
    };
    THideForm& form = Form();
    Poll();
    for (const TCase& c : {TCase{&THideForm::TrayIcon1Click, true, false},
                           TCase{&THideForm::TrayIcon1DblClick, false, true},
                           TCase{&THideForm::TrayIcon1Activate, true, true}}) {
        QSignalSpy opened(&form, &THideForm::TrafficFormRequested);
        QSignalSpy polled(&form, &THideForm::PollFinished);
        (form.*c.Handler)();
        EXPECT_EQ(opened.count(), c.Opens ? 1 : 0);
        // A poll under way has the timer off until it is drawn.
        EXPECT_EQ(!StateCheckTimer(form)->Enabled(), c.Polls);
        if (c.Polls) {
            EXPECT_TRUE(polled.wait(10000));
        }
    }
}
