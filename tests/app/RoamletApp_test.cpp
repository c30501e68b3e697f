#include "app/RoamletApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include "history/EveningRules.h"
#include "history/UsageHistory.h"
#include "history/UsageRecorder.h"
#include "router/PollState.h"
#include "support/ConnectedRouter.h"
#include "support/ControlNames.h"
#include "support/Controls.h"
#include "support/EnglishWords.h"
#include "support/FakeLogind.h"
#include "support/QtPrinters.h"
#include "support/WindowFixture.h"
#include "tools/ApiForm.h"
#include "tools/SetupForm.h"
#include "tray/HideForm.h"
#include "tray/StateCheckTimer.h"
#include "usage/TrafficDay.h"
#include "usage/TrafficForm.h"

namespace {

// The whole program against the simulated router.
class RoamletAppTest : public TWindowFixture {};

QImage TrayImage(const THideForm& AForm) {
    return Control<QSystemTrayIcon>(&AForm, HideFormControls::TrayIcon)
        ->icon()
        .pixmap(16, 16)
        .toImage();
}

TEST_F(RoamletAppTest, TraySettingsItemShowsTheDialogAndItsOkPollsAtOnce) {
    FSim.WithState(SetConnectedRouter);
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    THideForm& tray = app.HideForm();
    TSetupForm& setup = app.SetupForm();
    EXPECT_TRUE(setup.isHidden());
    // Every poll then reaches the router, none is answered from the client's cache.
    app.HWD15().Run(&tray, TRouterJobKind::Command, [](THWD15& c) { c.SetCacheTimeSec(0); });

    QSignalSpy polled(&tray, &THideForm::PollFinished);
    ASSERT_TRUE(polled.wait(10000));
    const QImage withBars = TrayImage(tray);
    ASSERT_EQ(Control<TStateCheckTimer>(&tray, HideFormControls::PollTimer)->Interval(), 10000u);
    FSim.ClearLog();

    Control<QAction>(&tray, HideFormControls::SettingsItem)->trigger();
    EXPECT_TRUE(setup.isVisible());

    Control<QCheckBox>(&setup, SetupFormControls::ShowSignalBox)->setChecked(false);
    Control<QSpinBox>(&setup, SetupFormControls::UpdateSecField)->setValue(30);
    Control<QPushButton>(&setup, SetupFormControls::OkButton)->click();
    EXPECT_TRUE(setup.isHidden());
    // Every poll then reaches the router, none is answered from the client's cache.
    app.HWD15().Run(&tray, TRouterJobKind::Command, [](THWD15& c) { c.SetCacheTimeSec(0); });
    // The timer's own poll is ten seconds away: this one is the dialog's.
    ASSERT_TRUE(polled.wait(5000));
    EXPECT_TRUE(Paths().contains(QStringLiteral("api/monitoring/status")));
    EXPECT_EQ(Control<TStateCheckTimer>(&tray, HideFormControls::PollTimer)->Interval(), 30000u);
    EXPECT_NE(TrayImage(tray), withBars);
}

}  // namespace

namespace {

// A window that has tabs, and the name of its tab control.
struct TTabbedWindow {
    QWidget* Window;
    const char* Pages;
};

// The windows that have tabs; asking builds those made on first use.
QList<TTabbedWindow> TabbedWindows(TRoamletApp& AApp) {
    return {{&AApp.TrafficForm(), TrafficFormControls::Pages},
            {&AApp.SetupForm(), SetupFormControls::Pages},
            {&AApp.ApiForm(), ApiFormControls::Pages}};
}

// The Alt letter a control answers to: its own caption's, or a buddied label's.
QKeySequence MnemonicOf(const QWidget* AControl, QString* varCaption) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(AControl)) {
        text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(AControl)) {
        text = label->buddy() != nullptr ? label->text() : QString();
    }
    *varCaption = text;
    return QKeySequence::mnemonic(text);
}

// The top-level window of AName, or null while none is built.
QWidget* TopLevel(const char* AName) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(AName)) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(RoamletAppTest, NoTwoControlsSeenTogetherAnswerToTheSameAltLetterInEitherLanguage) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        const TEnglishWords words(english);
        // Built inside the language's scope: the captions are set as the windows are made.
        TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
        for (const TTabbedWindow& tabbed : TabbedWindows(app)) {
            QWidget* window = tabbed.Window;
            const auto* tabs = Control<QTabWidget>(window, tabbed.Pages);
            ASSERT_NE(tabs, nullptr);
            // What shows with every page (the window's own controls), then each page's own.
            QList<QList<const QWidget*>> shown(tabs->count() + 1);
            for (const QWidget* control : window->findChildren<QWidget*>()) {
                int page = 0;
                for (int i = 0; i < tabs->count(); ++i) {
                    page = tabs->widget(i)->isAncestorOf(control) ? i + 1 : page;
                }
                shown[page].append(control);
            }
            for (int i = 0; i < tabs->count(); ++i) {
                SCOPED_TRACE((window->objectName() + u' ' + tabs->tabText(i)).toStdString());
                QMap<QString, QString> taken;  // letter, caption
                for (const QWidget* control : shown[0] + shown[i + 1]) {
                    QString caption;
                    const QKeySequence letter = MnemonicOf(control, &caption);
                    if (letter.isEmpty()) {
                        continue;
                    }
                    const QString key = letter.toString();
                    EXPECT_FALSE(taken.contains(key))
                        << key.toStdString() << ": \"" << taken.value(key).toStdString()
                        << "\" and \"" << caption.toStdString() << '"';
                    taken.insert(key, caption);
                }
            }
        }
    }
}

TEST_F(RoamletAppTest, CtrlTabSwitchesTheTabsFromAnywhereInsideThem) {
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    for (const TTabbedWindow& tabbed : TabbedWindows(app)) {
        QWidget* window = tabbed.Window;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto* tabs = Control<QTabWidget>(window, tabbed.Pages);
        ASSERT_NE(tabs, nullptr);
        const int count = tabs->count();
        for (int i = 0; i < count; ++i) {
            tabs->setCurrentIndex(i);
            QList<QWidget*> inside = tabs->currentWidget()->findChildren<QWidget*>();
            inside.append(tabs->tabBar());
            for (QWidget* control : inside) {
                if (control->focusPolicy() == Qt::NoFocus || !control->isVisible()) {
                    continue;
                }
                SCOPED_TRACE((window->objectName() + u' ' + control->objectName() + u' ' +
                              control->metaObject()->className())
                                 .toStdString());
                const struct {
                    Qt::Key Key;
                    Qt::KeyboardModifiers Modifiers;
                    int Step;
                } keys[] = {
                    {Qt::Key_Tab, Qt::ControlModifier, 1},
                    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                };
                for (const auto& k : keys) {
                    tabs->setCurrentIndex(i);
                    control->setFocus();
                    QTest::keyClick(control, k.Key, k.Modifiers);
                    EXPECT_EQ(tabs->currentIndex(), (i + k.Step + count) % count);
                }
            }
        }
        window->hide();
    }
}

TEST_F(RoamletAppTest, TheStartTakesTheDayBaselineAndTheTrayBuildsTheDataUsageWindowToShowIt) {
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    // The start's read takes the day's baseline with no window built.
    ASSERT_TRUE(WaitUntil([&] { return app.TrafficDay().LastRead().has_value(); }));
    EXPECT_NE(TSettingsFile(IniFile()).ReadString("TrafficStart", "Time", {}), "");
    EXPECT_EQ(TopLevel("TrafficForm"), nullptr);
    // The recorder's own reads count for the day too.
    app.HWD15().Run(nullptr, TRouterJobKind::Command, [](THWD15& c) { c.SetCacheTimeSec(0); });
    Router([](TSimRouterState& r) { r.LteDown += 2 << 20; });
    QSignalSpy changed(&app.TrafficDay(), &TTrafficDay::Changed);
    app.Recorder().ReadNow();
    ASSERT_TRUE(changed.wait(10000));
    ASSERT_TRUE(app.TrafficDay().Today());
    EXPECT_EQ(app.TrafficDay().Today()->Today.LteDown, 2 << 20);

    Q_EMIT app.HideForm().TrafficFormRequested();
    QWidget* window = TopLevel("TrafficForm");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // At once what the day holds, before the showing's own read comes back.
    EXPECT_EQ(
        Control<QTableWidget>(window, TrafficFormControls::SinceStartList)->item(1, 1)->text(),
        u"2 MB"_qs);
}

// A POST the user pressed is sent even when the end is handed over right after it, while the
// router answers slowly: the program ends once it is through.
TEST_F(RoamletAppTest, AConsolePostPressedJustBeforeAHandedOverEndStillReachesTheRouter) {
    FSim.AddFault(QString(), {TSimFault::Delay, 300, 0}, -1);
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    TApiForm& console = app.ApiForm();
    console.SetMessageFunc([](const QString&, QMessageBox::Icon) {});
    Control<QCheckBox>(&console, ApiFormControls::GetOnSelectBox)->setChecked(false);
    Control<QLineEdit>(&console, ApiFormControls::PathEdit)->setText(u"api/net/net-mode-wimax"_qs);
    Control<QPlainTextEdit>(&console, ApiFormControls::PostXmlMemo)
        ->setPlainText(u"<wimax_mode>2</wimax_mode>"_qs);
    // Under way: the first poll.
    ASSERT_TRUE(WaitUntil([&] { return !FSim.Requests().isEmpty(); }));

    QSignalSpy ended(&app.HideForm(), &THideForm::EndReady);
    Control<QPushButton>(&console, ApiFormControls::PostButton)->click();
    app.HideForm().RoamletExecuteMacro({u"/X"_qs});
    ASSERT_TRUE(ended.wait(20000));
    QList<QByteArray> posts;
    for (const TSimRequest& r : FSim.Requests()) {
        if (r.Method == "POST" && r.Path == u"api/net/net-mode-wimax"_qs) {
            posts << r.Body;
        }
    }
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts[0].contains("<wimax_mode>2</wimax_mode>"));
}

TEST_F(RoamletAppTest, TheConsoleAndTheSettingsAreBuiltWhenTheTrayFirstAsksForThem) {
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    const struct {
        const char* Item;
        const char* Window;
    } cases[] = {{HideFormControls::ApiConsoleItem, "ApiForm"},
                 {HideFormControls::SettingsItem, "SetupForm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        EXPECT_EQ(TopLevel(c.Window), nullptr);
        Control<QAction>(&app.HideForm(), c.Item)->trigger();
        QWidget* window = TopLevel(c.Window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        window->hide();
        // Asked again, the same window comes back.
        Control<QAction>(&app.HideForm(), c.Item)->trigger();
        EXPECT_EQ(TopLevel(c.Window), window);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(RoamletAppTest, TheHintTheHistoryTabAndTheStatusAnswerTellTheSameEvenings) {
    Ini("Quota", "RecentDays", "3");
    Ini("Quota", "RecentMB", "1024");
    const TQuotaSettings quota = ReadQuotaSettings(IniFile());
    const QString historyFile = FConfig.path() + "/usage.sqlite";
    const QDate today = QDate::currentDate();
    // 1.1 GB in the three days before today: tonight is limited, unless it is the small hours,
    // when yesterday's evening is tonight's and today's is limited already.
    TDailyTotals booked;
    {
        TUsageHistory history(historyFile);
        TTrafficCounters counters;
        ASSERT_TRUE(
            history.Record({counters, {}, true}, QDateTime(today.addDays(-5), QTime(12, 0))));
        for (const auto& [daysAgo, mb] : {std::pair{4, 300}, {3, 500}, {2, 400}, {1, 200}}) {
            const QDate day = today.addDays(-daysAgo);
            // Read at midnight too, with nothing moved: every byte has its day.
            ASSERT_TRUE(history.Record({counters, {}, true}, QDateTime(day, QTime(0, 0))));
            counters.W2Down += mb * BytesPerMB;
            ASSERT_TRUE(history.Record({counters, {}, true}, QDateTime(day, QTime(12, 0))));
            booked.Add(day, {mb * BytesPerMB, 0, 0, 0, 0, 0});
        }
        // The router's counters where the history left them: the program's reads add nothing.
        Router([&](TSimRouterState& r) {
            r.W2Down = counters.W2Down;
            r.W2Up = r.LteDown = r.LteUp = r.WDown = r.WUp = 0;
        });
    }
    const auto expected = EveningState(booked, quota, QDateTime::currentDateTime());
    ASSERT_TRUE(expected);

    TRoamletApp app({IniFile(), FSim.HostPort(), {}, historyFile}, {});
    QSignalSpy booking(&app.Recorder(), &TUsageRecorder::HistoryChanged);
    ASSERT_TRUE(WaitUntil([&] { return app.PollState().Reading().Status && booking.count() > 0; }));
    ASSERT_TRUE(app.Recorder().Usage() && app.Recorder().Usage()->Evening);
    if (EveningState(booked, quota, QDateTime::currentDateTime())->NextLeft != expected->NextLeft ||
        app.Recorder().Usage()->Evening->Tonight != expected->Tonight) {
        GTEST_SKIP() << "the test crossed the edge of an evening";
    }

    EXPECT_EQ(app.Recorder().Usage()->Evening->TonightBytes, expected->TonightBytes);
    EXPECT_EQ(app.Recorder().Usage()->Evening->NextBytes, expected->NextBytes);
    const QString hint = EveningHintText(*expected);
    EXPECT_TRUE(app.HideForm().TrayHint().endsWith(hint))
        << app.HideForm().TrayHint().toStdString();
    Q_EMIT app.HideForm().TrafficFormRequested();
    const QString totals =
        Control<QLabel>(&app.TrafficForm(), TrafficFormControls::TotalsLabel)->text();
    EXPECT_TRUE(totals.endsWith(EveningTotalsText(*expected, quota))) << totals.toStdString();

    const QJsonObject status = QJsonDocument::fromJson(app.StatusAnswer()).object();
    EXPECT_EQ(status["tonight_limited"].toBool(), expected->TonightLimited.value());
    EXPECT_EQ(status["next_limited"].toBool(), expected->NextLimited.value());
    EXPECT_EQ(status["next_left_bytes"].toInteger(), expected->NextLeft);
    EXPECT_TRUE(status["text"].toString().endsWith(hint))
        << status["text"].toString().toStdString();
}

TEST_F(RoamletAppTest, AReadingIsBookedJustBeforeTheMachineSleepsAndJustAfterItWakes) {
    TFakeLogind logind;
    if (!logind.Start()) {
        GTEST_SKIP() << "dbus-daemon cannot start here";
    }
    TProgramSetup setup{IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"};
    setup.SleepBusAddress = logind.Address();
    TRoamletApp app(setup, {});
    TUsageHistory& history = app.Recorder().History();
    const auto bookedW2Down = [&] {
        const auto last = history.LastReading();
        return last ? last->Counters.W2Down : -1;
    };
    // The start's own read, and the lock that holds the first sleep back.
    ASSERT_TRUE(WaitUntil([&] { return bookedW2Down() == FSim.RouterState().W2Down; }));
    ASSERT_TRUE(WaitUntil([&] { return logind.HeldLocks() == 1; }));

    Router([](TSimRouterState& r) { r.W2Down += 1000; });
    logind.PrepareForSleep(true);
    // Once the lock is let go the machine sleeps: the reading must be booked by then.
    ASSERT_TRUE(WaitUntil([&] { return logind.HeldLocks() == 0; }));
    EXPECT_EQ(bookedW2Down(), FSim.RouterState().W2Down);

    Router([](TSimRouterState& r) { r.W2Down += 2000; });
    logind.PrepareForSleep(false);
    EXPECT_TRUE(WaitUntil([&] { return bookedW2Down() == FSim.RouterState().W2Down; }));
    EXPECT_TRUE(WaitUntil([&] { return logind.HeldLocks() == 1; }));
}

TEST_F(RoamletAppTest, TheLteGuardSwitchesOnceAndTheHintAndTheStatusSaySo) {
    Ini("Quota", "MonthLteMB", "100");
    Ini("Quota", "LteGuard", "1");
    const QString historyFile = FConfig.path() + "/usage.sqlite";
    {
        // 99 MB of LTE this month, past the share of 95; the router's counters where the
        // history left them, in the LTE mode.
        TUsageHistory history(historyFile);
        const QDateTime now = QDateTime::currentDateTime();
        TTrafficCounters counters;
        ASSERT_TRUE(history.Record({counters, {}, true}, now.addSecs(-60)));
        counters.LteDown = 99 * BytesPerMB;
        ASSERT_TRUE(history.Record({counters, {}, true}, now));
        Router([&](TSimRouterState& r) {
            r.W2Down = r.W2Up = r.LteUp = r.WDown = r.WUp = 0;
            r.LteDown = counters.LteDown;
            r.WimaxMode = ModeHighSpeedPlus;
        });
    }
    const auto switches = [this] {
        QStringList bodies;
        for (const TSimRequest& r : FSim.Requests()) {
            if (r.Method == "POST" && r.Path == "api/net/net-mode-wimax") {
                bodies << QString::fromUtf8(r.Body).section("<wimax_mode>", 1).section("<", 0, 0);
            }
        }
        return bodies;
    };
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, historyFile}, {});
    ASSERT_TRUE(WaitUntil([&] { return app.HideForm().TrayHint().endsWith("\nLTE 自動切替済み"); }))
        << app.HideForm().TrayHint().toStdString();
    EXPECT_EQ(switches(), QStringList{"0"});
    // The status answer waits for the tray's first poll.
    ASSERT_TRUE(WaitUntil([&] { return app.PollState().Reading().Status.has_value(); }));
    const QJsonObject status = QJsonDocument::fromJson(app.StatusAnswer()).object();
    EXPECT_EQ(status["lte_guard"].toString(), "acted");
    EXPECT_EQ(status["evening_guard"].toString(), "off");

    // Back to LTE from the menu: the guard stays quiet for the month.
    QSignalSpy booked(&app.Recorder(), &TUsageRecorder::HistoryChanged);
    auto* lte = app.HideForm().findChild<QAction*>(HideFormControls::HighSpeedPlusItem);
    ASSERT_NE(lte, nullptr);
    app.HideForm().pop_ModeHighSpeedClick(lte);
    Router([](TSimRouterState& r) { r.LteDown += BytesPerMB; });
    app.Recorder().ReadNow();
    ASSERT_TRUE(WaitUntil([&] { return booked.count() > 0 && !app.HWD15().IsBusy(); }));
    EXPECT_EQ(switches(), (QStringList{"0", "1"}));
}

namespace {

// The root writes the whole hint: the tray's network words, then the recorder's totals, which
// follow the limits.
TEST_F(RoamletAppTest, TheHintCarriesTheNetworkAndTheUsageTotalsWhileALimitIsSet) {
    FSim.WithState(SetConnectedRouter);
    Ini("Quota", "RecentMB", "10240");
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    QSignalSpy polled(&app.HideForm(), &THideForm::PollFinished);
    ASSERT_TRUE(polled.wait(10000));
    ASSERT_TRUE(WaitUntil([&] { return !app.Recorder().HintLine().isEmpty(); }));
    EXPECT_EQ(app.HideForm().TrayHint(), "WiMAX2+\n" + app.Recorder().HintLine());
    EXPECT_EQ(Control<QSystemTrayIcon>(&app.HideForm(), HideFormControls::TrayIcon)->toolTip(),
              app.HideForm().TrayHint());

    Ini("Quota", "RecentMB", "0");
    app.Recorder().QuotaChanged();
    EXPECT_EQ(app.HideForm().TrayHint(), "WiMAX2+");
}

// A router that accepts and never answers: the first poll goes out before the start's read of
// the counters, so that the icon and its menu come with the poll's own time-out, the end is at
// once, and the hint and "--status" tell the poll's reason.
TEST_F(RoamletAppTest, AHungRouterShowsTheIconWithTheFirstPollsTimeOutAndStatusTellsWhy) {
    FSim.AddFault({}, {TSimFault::Hang}, -1);
    TRoamletApp app({IniFile(), FSim.HostPort(), {}, FConfig.path() + "/usage.sqlite"}, {});
    THideForm& tray = app.HideForm();
    app.HWD15().Run(&tray, TRouterJobKind::Command, [](THWD15& c) { c.SetReadTimeoutSec(1); });
    EXPECT_EQ(QJsonDocument::fromJson(app.StatusAnswer()).object()["error"].toString(),
              "Roamlet はまだルータの状態を読んでいません");

    QSignalSpy polled(&tray, &THideForm::PollFinished);
    ASSERT_TRUE(polled.wait(10000));
    EXPECT_TRUE(Control<QSystemTrayIcon>(&tray, HideFormControls::TrayIcon)->isVisible());
    EXPECT_FALSE(Paths().contains(QStringLiteral("api/monitoring/month_statistics")));
    const QString reason = FSim.HostPort() + u" の応答がありません (タイムアウト)"_qs;
    EXPECT_EQ(QJsonDocument::fromJson(app.StatusAnswer()).object()["error"].toString(), reason);
    // The tray's hint says the same under its own words.
    EXPECT_EQ(tray.TrayHint(), u"データ取得失敗\n"_qs + reason);

    QSignalSpy ended(&tray, &THideForm::EndReady);
    Control<QAction>(&tray, HideFormControls::ExitItem)->trigger();
    EXPECT_TRUE(ended.wait(3000));
}

}  // namespace
