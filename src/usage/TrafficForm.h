#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "history/HistoryRules.h"
#include "router/HWD15Worker.h"
#include "router/TrafficLog.h"

class QCheckBox;
class QLabel;
class THistoryChart;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TTrafficDay;
class TUsageRecorder;

// The data usage window: today's traffic per network since the program's first start of the
// day, and the router's own counters, refreshed every five seconds while shown. It shows what
// the day's owner (TTrafficDay) holds, which takes the day's baseline whether the window is
// built or not; built on first use, closing hides it.
class TTrafficForm : public QDialog {
    Q_OBJECT
public:
    // AHWD15: the one router client; ADay: the day's traffic. ARecorder: the usage history's
    // recorder, which fills the history tab (none: no history). All three outlive the window.
    TTrafficForm(THWD15Worker& AHWD15, TTrafficDay& ADay, TUsageRecorder* ARecorder = nullptr,
                 QWidget* AParent = nullptr);
    ~TTrafficForm() override;

    THWD15Worker* const HWD15;
    TTrafficDay* const Day;
    TUsageRecorder* const Recorder;
    QString DefCaption;

    // The refresh timer is due: read the counters again (while the window is shown).
    void Timer_CheckTrafficTimer();
    // The clock timer is due: the battery level in the caption.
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
    void FormCreate();
    void FormShow();
    // The day's traffic, the router's counters and whether the baseline is saved, as the day
    // holds them.
    void ShowDay();
    void RefreshTraffic();
    void FillList(QTableWidget* AList, const TTrafficCounters& ACounters);
    // The history tab: the last 31 days and the totals, while the window is shown.
    void FillHistory();
    // Today and the 30 days before it; none while the history is paused.
    std::optional<QList<THistoryDay>> ShownDays() const;

    bool FRefreshing = false;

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
