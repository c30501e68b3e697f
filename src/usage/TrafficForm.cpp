/*
 * Shows the traffic since the day's baseline, the router's counters and, given a recorder, a chart
 * of the last 31 days. The window's own reads hand it no numbers: RefreshTraffic asks the day for
 * a read, the day emits Changed, and ShowDay fills both lists. The history takes a separate path,
 * from the recorder through FillHistory to the chart and its label. Two single-shot timers pace
 * the refresh and the battery caption, each started again when its job ends, the refresh only
 * while the window is visible.
 */
#include "usage/TrafficForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>

#include "common/TabKeysGui.h"
#include "history/EveningRules.h"
#include "history/UsageRecorder.h"
#include "usage/HistoryChart.h"
#include "usage/TrafficDay.h"
#include "usage/TrafficRules.h"

namespace {

constexpr int ColumnCount = 4;
// The macro only marks the captions for translation; CreateList looks them up at run time, under
// the same context name.
const std::array<const char*, ColumnCount> ColumnCaptions = {
    QT_TRANSLATE_NOOP("TTrafficForm", "モード"), QT_TRANSLATE_NOOP("TTrafficForm", "ダウンロード"),
    QT_TRANSLATE_NOOP("TTrafficForm", "アップロード"), QT_TRANSLATE_NOOP("TTrafficForm", "合計")};
constexpr int ShownDayCount = 31;  // the history tab's: today and the 30 days before it

// The width of a cell that shows the widest count whole, exact to the byte, in the list's own
// font and cell margins: the count of the most digits, negative, with each digit as wide as the
// font's widest.
int ByteColumnWidth(QTableWidget* AList) {
    const QLocale locale = QLocale::system();
    const QFontMetrics metrics = AList->fontMetrics();
    QString widestDigit = locale.toString(0);
    for (int d = 1; d <= 9; ++d) {
        const QString digit = locale.toString(d);
        widestDigit = metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widestDigit)
                          ? digit
                          : widestDigit;
    }
    QString widest;
    // Only digits are swapped for the widest one; the sign and the group separators keep their own
    // widths, so the text is as wide as the locale really makes it.
    for (const QChar c : TrafficCellText(std::numeric_limits<qint64>::min(), false)) {
        widest += c.isDigit() ? widestDigit : QString(c);
    }
    // Twenty digits, one more than here and in the same group: 2^64 - 1 shows whole as well.
    widest.insert(widest.indexOf(widestDigit), widestDigit);
    // The view's own measure of a cell holding it, margins and grid line included.
    AList->setRowCount(1);
    // The list owns the probe once it is set, and setting the row count back to 0 deletes it.
    auto* probe = new QTableWidgetItem(widest);
    probe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AList->setItem(0, 1, probe);
    // The cast is needed because QTableView redeclares sizeHintForColumn() as protected, while it
    // is public in QAbstractItemView.
    const int width = static_cast<const QAbstractItemView*>(AList)->sizeHintForColumn(1);
    AList->setRowCount(0);
    return width;
}

QTableWidget* CreateList(QWidget* APage, const char* AName) {
    auto* list = new QTableWidget(0, ColumnCount, APage);
    list->setObjectName(QLatin1String(AName));
    QStringList captions;
    for (const char* caption : ColumnCaptions) {
        captions << QCoreApplication::translate("TTrafficForm", caption);
    }
    list->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < ColumnCount; ++c) {
        list->horizontalHeaderItem(c)->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                                        Qt::AlignVCenter);
    }
    QHeaderView* header = list->horizontalHeader();
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    // With byte columns of 120 pixels the list's minimum is 80 + 3 * 120 = 440 plus its frame; a
    // wider font raises it, and PlaceControls then widens the window through the tab widget's
    // minimum size hint.
    const int bytes = std::max(120, ByteColumnWidth(list));
    header->resizeSection(0, 80);
    header->resizeSection(1, bytes);
    header->resizeSection(2, bytes);
    // The last column stretches, so the list must leave it as much.
    list->setMinimumWidth(80 + 3 * bytes + 2 * list->frameWidth());
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->setShowGrid(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWordWrap(false);
    auto* layout = new QVBoxLayout(APage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

// The four rows with their names and three empty number cells.
void ResetRows(QTableWidget* AList) {
    AList->clearContents();
    AList->setRowCount(static_cast<int>(TrafficRowNames.size()));
    // Each cell gets an item, even an empty one, because FillList writes through item() without a
    // null check.
    for (int r = 0; r < AList->rowCount(); ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item =
                new QTableWidgetItem(c == 0 ? TrafficRowName(static_cast<size_t>(r)) : QString());
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            AList->setItem(r, c, item);
        }
    }
}

// The tab widget's width that shows every tab whole with the longest captions it can get.
int WidthForTabs(const QTabWidget* ATabs) {
    // Two digits each for month, day, hour and minute. The real captions get their dates only
    // later, in ShowDay, when the window's size is already fixed.
    const QDateTime longest(QDate(2000, 12, 31), QTime(23, 59));
    QTabBar probe;
    probe.setFont(ATabs->font());
    probe.addTab(FirstTabCaption(longest));
    probe.addTab(SecondTabCaption(longest));
    // The first two tabs were measured with their dated captions above; the others keep the text
    // they have.
    for (int i = 2; i < ATabs->count(); ++i) {
        probe.addTab(ATabs->tabText(i));
    }
    // The pane's frame beside the bar, and a little air.
    return probe.sizeHint().width() + 8;
}

}  // namespace

TTrafficForm::TTrafficForm(THWD15Worker& AHWD15, TTrafficDay& ADay, TUsageRecorder* ARecorder,
                           QWidget* AParent)
    : QDialog(AParent), HWD15(&AHWD15), Day(&ADay), Recorder(ARecorder) {
    setObjectName(QStringLiteral("TrafficForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("通信量"));

    // The order matters: placing needs all the controls, and FormCreate fills the lists, reads
    // CheckBox1 and uses Timer_DayChange, so it comes after everything is built.
    CreatePages();
    CreateButtons();
    CreateTimers();
    PlaceControls();
    FormCreate();
    connect(Day, &TTrafficDay::Changed, this, &TTrafficForm::ShowDay);
}

void TTrafficForm::CreatePages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    AddTabSwitchKeys(PageControl1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    ListView1 = CreateList(TabSheet1, "ListView1");
    PageControl1->addTab(TabSheet1, tr("アプリの起動時から"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    ListView2 = CreateList(TabSheet2, "ListView2");
    PageControl1->addTab(TabSheet2, tr("ルータのカウンタ"));
    if (Recorder != nullptr) {
        CreateHistoryPage();
    }
}

void TTrafficForm::CreateHistoryPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    HistoryChart1 = new THistoryChart(TabSheet3);
    Label_Totals = new QLabel(TabSheet3);
    Label_Totals->setObjectName(QStringLiteral("Label_Totals"));
    Label_Totals->setWordWrap(true);  // the evening's line is longer than the window is wide
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(HistoryChart1, 1);
    layout->addWidget(Label_Totals);
    PageControl1->addTab(TabSheet3, tr("履歴"));
    // While the window is hidden FillHistory returns at once, so changes cost nothing then;
    // FormShow catches up when it is shown.
    connect(Recorder, &TUsageRecorder::HistoryChanged, this, &TTrafficForm::FillHistory);
    // Must stay after the addTab calls: adding the first tab emits currentChanged, and the slot
    // uses CheckBox1, which CreateButtons makes only later.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int AIndex) {
        // The chart has no units to choose.
        CheckBox1->setEnabled(PageControl1->widget(AIndex) != TabSheet3);
        FillHistory();
    });
}

void TTrafficForm::CreateButtons() {
    Button1 = new QPushButton(tr("コピー(&C)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TTrafficForm::Button1Click);

    CheckBox1 = new QCheckBox(tr("&MB/KB表示"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    connect(CheckBox1, &QCheckBox::clicked, this, &TTrafficForm::CheckBox1Click);

    Label_Status = new QLabel(this);
    Label_Status->setObjectName(QStringLiteral("Label_Status"));

    Button2 = new QPushButton(tr("閉じる"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);  // Enter; Esc closes through the dialog's reject()
    connect(Button2, &QPushButton::clicked, this, &TTrafficForm::Button2Click);
}

void TTrafficForm::CreateTimers() {
    Timer_CheckTraffic = new QTimer(this);
    Timer_CheckTraffic->setObjectName(QStringLiteral("Timer_CheckTraffic"));
    // Single shot, so the 5 seconds count from the end of one read to the start of the next, and
    // slow reads do not pile up.
    Timer_CheckTraffic->setSingleShot(true);
    Timer_CheckTraffic->setInterval(5000);
    connect(Timer_CheckTraffic, &QTimer::timeout, this, &TTrafficForm::Timer_CheckTrafficTimer);

    Timer_DayChange = new QTimer(this);
    Timer_DayChange->setObjectName(QStringLiteral("Timer_DayChange"));
    Timer_DayChange->setSingleShot(true);
    Timer_DayChange->setTimerType(Qt::PreciseTimer);  // a coarse one may fire seconds early
    Timer_DayChange->setInterval(60000);
    connect(Timer_DayChange, &QTimer::timeout, this, &TTrafficForm::Timer_DayChangeTimer);
}

void TTrafficForm::PlaceControls() {
    // The history's tab would not fit beside the two dated captions: the window grows by what
    // it needs, so that no tab hides behind scroll arrows.
    // So do the lists, for the byte counts in the font in use.
    int width = std::max(483, PageControl1->minimumSizeHint().width() + 14);
    // The 14 pixels are what the tab widget leaves free beside it: 8 on the left and 6 on the
    // right.
    width = Recorder != nullptr ? std::max(width, WidthForTabs(PageControl1) + 14) : width;
    setFixedSize(width, 197);
    PageControl1->setGeometry(8, 8, width - 14, 145);
    Button1->setGeometry(8, 159, 81, 25);
    CheckBox1->setGeometry(106, 164, 97, 17);
    // The label takes the room between the check box and Button2. At a width of 483 it gets 483 -
    // 85 - 8 - 210 = 180 pixels, ending at 390, 8 before the button at 398.
    Label_Status->setGeometry(210, 164, width - 85 - 8 - 210, 17);
    Button2->setGeometry(width - 85, 159, 75, 25);
    if (const QScreen* s = screen()) {
        move(s->availableGeometry().center() - rect().center());
    }
}

TTrafficForm::~TTrafficForm() = default;

void TTrafficForm::FormCreate() {
    // The plain title is kept as the base for each battery caption, so that levels do not pile up
    // in the title.
    DefCaption = windowTitle();
    ResetRows(ListView1);
    ResetRows(ListView2);
    PageControl1->setCurrentIndex(0);
    ShowDay();
    Timer_DayChangeTimer();
}

void TTrafficForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // they start no refill or extra read.
    if (!AEvent->spontaneous()) {
        FormShow();
    }
}

void TTrafficForm::FormShow() {
    FillHistory();
    Timer_CheckTrafficTimer();
}

std::optional<QList<THistoryDay>> TTrafficForm::ShownDays() const {
    const QDate today = Recorder->Now().date();
    // Both ends count, hence the minus 1: on 31 March the first day is 1 March, 31 days in all.
    // Recorder is used unchecked, as only the history page leads here and it exists only with a
    // recorder.
    return Recorder->History().Days(today.addDays(-(ShownDayCount - 1)), today);
}

void TTrafficForm::FillHistory() {
    if (Recorder == nullptr || !isVisible()) {
        return;
    }
    const TQuotaSettings& quota = Recorder->Quota();
    const QDate today = Recorder->Now().date();
    // The days before the first one shown decide the first evenings shown.
    const QDate from = today.addDays(-(ShownDayCount - 1) - quota.RecentDays);
    const auto days = Recorder->History().Days(from, today);
    // Stays empty when the days could not be read, which also skips the marks below.
    const auto bounds = days ? Recorder->History().Bounds(from, today) : std::nullopt;
    // Drops the extra leading days again. With RecentDays at 3, the read starts 33 days before
    // today and gives 34 days; mid(34 - 31) keeps the last 31.
    const QList<THistoryDay> shown =
        days ? days->mid(days->size() - ShownDayCount) : QList<THistoryDay>();
    THistoryMarks marks;
    if (bounds) {
        // Bounds are set only when days are, so first() is not called on the empty list a failed
        // read leaves.
        const QDate first = shown.first().Day;
        marks.Limited = LimitedEvenings(*bounds, quota, first, today);
        marks.Unknown = UnknownEvenings(*bounds, quota, first, today);
        // If the spans cannot be read, the chart is still drawn, just without their boxes.
        marks.Spans = Recorder->History().Spans(first, today).value_or(QList<THistorySpan>());
    }
    HistoryChart1->SetDays(shown, quota, marks);
    const auto& usage = Recorder->Usage();
    // The totals come from the recorder's current usage, not from the days read above. If either
    // is missing, the label names the history file instead.
    const auto totals = usage ? std::optional(usage->Totals) : std::nullopt;
    const auto evening = usage ? usage->Evening : std::nullopt;
    QString text = days && totals
                       ? QuotaTotalsText(*totals, quota)
                       : tr("履歴を利用できません: %1").arg(Recorder->History().FileName());
    // The evening may be unknown while the totals are there; then its line and the tool tip with
    // its reasons are both left out.
    if (days && evening) {
        text += u'\n' + EveningTotalsText(*evening, quota);
    }
    Label_Totals->setText(text);
    Label_Totals->setToolTip(days && evening ? EveningReasonsText(*evening) : QString());
}

void TTrafficForm::Timer_CheckTrafficTimer() {
    RefreshTraffic();
}

void TTrafficForm::RefreshTraffic() {
    // A call may come from showing the window or from the check box as well as from the timer, so
    // a pending tick is dropped before it could start a second read.
    Timer_CheckTraffic->stop();
    if (FRefreshing) {
        return;  // the refresh under way starts the timer when it ends
    }
    FRefreshing = true;
    // The callback runs after a failed read too, so the flag is cleared either way. The new
    // numbers have come through Changed by then, not through here.
    Day->Read(TRouterJobKind::Background, [this] {
        FRefreshing = false;
        // Hidden, the window lets the cycle end, and FormShow begins it again. If it is shown
        // again during a read, RefreshTraffic returns early and this line carries the cycle on.
        if (isVisible()) {
            Timer_CheckTraffic->start();
        }
        Q_EMIT RefreshFinished();
    });
}

void TTrafficForm::Timer_DayChangeTimer() {
    Timer_DayChange->stop();
    HWD15->Run(
        this, TRouterJobKind::Background, [](THWD15& c) { return c.GetBatteryLevel(); },
        [this](std::optional<int> ALevel) {
            // Without a level, or with a negative one, the title stays as it was.
            if (ALevel && *ALevel >= 0) {
                setWindowTitle(BatteryCaption(DefCaption, *ALevel));
            }
            // Started whatever the answer was, so one failed battery read does not end the cycle.
            // Unlike the refresh, this goes on while the window is hidden.
            Timer_DayChange->start(DayChangeIntervalMs(Day->Now().time()));
            Q_EMIT DayChangeFinished();
        });
}

void TTrafficForm::ShowDay() {
    // Says so while the baseline cannot be saved, instead of a message at every refresh.
    Label_Status->setText(Day->Saved() ? QString() : tr("基準値を保存できません"));
    Label_Status->setToolTip(Day->SaveError());
    // Until the day has a value, the tab keeps its undated caption and the list its empty cells. A
    // read that takes a new baseline renews the second list but leaves today's as it was.
    if (const auto& today = Day->Today()) {
        PageControl1->setTabText(0, FirstTabCaption(today->Baseline.Time));
        FillList(ListView1, today->Today);
    }
    if (const auto& read = Day->LastRead()) {
        PageControl1->setTabText(1, SecondTabCaption(read->ResetDate));
        FillList(ListView2, read->Counters);
    }
}

void TTrafficForm::FillList(QTableWidget* AList, const TTrafficCounters& ACounters) {
    const TTrafficTable table = TrafficTable(ACounters);
    // The table must not have more rows than ResetRows made, as item() returns null outside them.
    // Column 0 holds the mode names, so value c goes to column c + 1.
    for (int r = 0; r < static_cast<int>(table.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            AList->item(r, c + 1)->setText(TrafficCellText(table[r][c], CheckBox1->isChecked()));
        }
    }
}

void TTrafficForm::CheckBox1Click() {
    // The new unit shows when the next read is applied, so that read is made now rather than after
    // the wait. With a read already under way the timer is off, and FillList finds the new setting
    // when that read is applied.
    if (Timer_CheckTraffic->isActive()) {
        Timer_CheckTraffic->stop();
        Timer_CheckTrafficTimer();
    }
}

void TTrafficForm::Button1Click() {
    // The history is copied as days separated by tabs, not as a picture of the chart. If it cannot
    // be read, the clipboard keeps what it had.
    if (PageControl1->currentWidget() == TabSheet3 && TabSheet3 != nullptr) {
        if (const auto days = ShownDays()) {
            QGuiApplication::clipboard()->setText(HistoryDayTable(*days, u'\t'));
        }
        return;
    }
    // The cells are copied as displayed, so the numbers follow the unit chosen in CheckBox1.
    const QTableWidget* list = PageControl1->currentIndex() == 1 ? ListView2 : ListView1;
    QList<QStringList> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) {
            const QTableWidgetItem* item = list->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    QGuiApplication::clipboard()->setText(TrafficCopyText(rows));
}

void TTrafficForm::Button2Click() {
    // This does not stop Timer_CheckTraffic: while the form lives on hidden, a pending tick makes
    // one more read, whose callback then leaves the timer off.
    close();
}
