#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "history/HistoryRules.h"
#include "router/HWD15Worker.h"
#include "usage/TrafficRules.h"

class QCheckBox;
class QLabel;
class THistoryChart;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TUsageRecorder;

// The data usage window: today's traffic per network since the program's first start of the
// day, and the router's own counters, refreshed every five seconds while shown. Created hidden
// at start-up; closing hides it.
class TTrafficForm : public QDialog {
    Q_OBJECT
public:
    using TClock = std::function<QDateTime()>;

    // AHWD15: the one router client, which outlives the window. AFirstReadKind: the creation's
    // read of the counters is a command when the start is told to end at once, so that the end
    // waits for the day's baseline; otherwise an end must not wait for it. AClock gives local
    // now (the wall clock when empty). ARecorder: the usage history's recorder, which outlives
    // the window; it books every read and fills the history tab (none: no history).
    TTrafficForm(THWD15Worker& AHWD15, const QString& AIniFileName,
                 TRouterJobKind AFirstReadKind = TRouterJobKind::Background, TClock AClock = {},
                 TUsageRecorder* ARecorder = nullptr, QWidget* AParent = nullptr);
    ~TTrafficForm() override;

    THWD15Worker* const HWD15;
    const QString IniFileName;
    TUsageRecorder* const Recorder;
    QString DefCaption;

    // The refresh timer is due: read the counters again (while the window is shown).
    void Timer_CheckTrafficTimer();
    // The clock timer is due: a new day takes a new baseline.
    void Timer_DayChangeTimer();
    // "MB/KB表示" changed: show the counts again at once.
    void CheckBox1Click();
    // Copies the shown tab's table.
    void Button1Click();
    // Closes the window.
    void Button2Click();

Q_SIGNALS:
    // A refresh's continuation is done (tests wait for it).
    void RefreshFinished();
    // A clock tick's continuation is done.
    void DayChangeFinished();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void CreatePages();
    void CreateHistoryPage();
    void CreateButtons();
    void CreateTimers();
    // The window's fixed size and where each control sits in it.
    void PlaceControls();
    void FormCreate(TRouterJobKind AFirstReadKind);
    void FormShow();
    // Reads the counters; on success updates the settings file and the lists. AThen runs
    // whatever happened.
    void UpdateTraffic(TRouterJobKind AKind, std::function<void()> AThen);
    // AReadJob: the worker's job that made the read, so that the recorder books it once.
    void ApplyTraffic(const TTrafficRead& ARead, THWD15Worker::JobId AReadJob);
    void RefreshTraffic(TRouterJobKind AKind);
    void ReadBattery();
    void FillList(QTableWidget* AList, const TTrafficCounters& ACounters);
    // The history tab: the last 31 days and the totals, while the window is shown.
    void FillHistory();
    // Today and the 30 days before it; none while the history is paused.
    std::optional<QList<THistoryDay>> ShownDays() const;

    TClock FClock;
    bool FRefreshing = false;
    QDate FLastTickDate;
    // The day's sections while the settings file refuses them.
    std::optional<TTrafficUnsaved> FUnsaved;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QTableWidget* ListView1 = nullptr;
    QTableWidget* ListView2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    THistoryChart* HistoryChart1 = nullptr;
    QLabel* Label_Totals = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label_Status = nullptr;  // says that the day's baseline could not be saved
    QPushButton* Button2 = nullptr;
    QTimer* Timer_CheckTraffic = nullptr;
    QTimer* Timer_DayChange = nullptr;
};
