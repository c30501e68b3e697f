/*
 * Builds the settings dialog, fills it from the settings file and the login entry whenever the
 * program shows it, and writes everything back on OK. The constructor makes the controls once and
 * reads no settings; showEvent leads to FormShow, which loads them. In between, changes to the
 * limits, boxes and times run ShowWhatTakesEffect and ShowEveningSpan, which touch only the look
 * of the controls. OK stores the values, emits UpdateSettingsRequested and hides the window, while
 * Cancel just hides it.
 */
#include "tools/SetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "common/CommonLib.h"
#include "common/CommonLibGui.h"
#include "common/TabKeysGui.h"
#include "history/EveningRules.h"
#include "shell/GuardSettings.h"
#include "shell/QuotaSettings.h"
#include "shell/SettingsFile.h"
#include "shell/TaskTraySettings.h"
#include "tools/SetupRules.h"

namespace {

// The caption is shown as given, so the caller translates it where it needs translating. AName
// becomes the object name, under which findChild can reach the button.
QPushButton* NewButton(const QString& ACaption, const char* AName, QWidget* AParent) {
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QLatin1String(AName));
    // Enter and Escape press no button of this dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Every number field of the dialog takes typing, grouping and focus alike.
QSpinBox* NewNumberField(const char* AName, int AMin, int AMax, QWidget* AParent) {
    auto* upDown = new QSpinBox(AParent);
    upDown->setObjectName(QLatin1String(AName));
    // The range also bounds what FormShow puts in: setValue moves a number outside it to the
    // nearer end, so a field never holds a value that its setting does not allow.
    upDown->setRange(AMin, AMax);
    upDown->setSingleStep(1);
    // The grouping sign and digits follow the desktop's locale, whatever language the dialog's
    // words are in.
    upDown->setLocale(QLocale::system());
    upDown->setGroupSeparatorShown(true);
    upDown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return upDown;
}

// The short note beside a setting that does nothing until a limit is set.
QLabel* NewInertNote(const QString& AText, const char* AName, QWidget* AParent) {
    // The note gets no buddy, so the loop at the end of ShowWhatTakesEffect, which sets the state
    // of labels that have one, leaves it grey.
    auto* note = new QLabel(AText, AParent);
    note->setObjectName(QLatin1String(AName));
    note->setEnabled(false);  // drawn greyed, as what it explains
    return note;
}

// Shared by the evening notes on two pages, as both settings wait for the same limit. It goes
// through TSetupForm::tr so that the text is looked up among the form's translations, although
// this is a free function.
QString RecentLimitNeeded() {
    return TSetupForm::tr("直近の上限を設定すると有効になります");
}

QTimeEdit* NewTimeField(const char* AName, QWidget* AParent) {
    auto* edit = new QTimeEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    // Hours run from 00 to 23 in every locale, and seconds can be neither seen nor edited.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Up from 23:59 goes on to 00:00, as the evening's end usually lies past midnight.
    edit->setWrapping(true);
    return edit;
}

}  // namespace

// CustomizeWindowHint turns off the default title bar hints, so only the title, the system menu
// and the close button are asked for, with no minimize or maximize button to go with the fixed
// size. FOpenFolder starts out as a call to ShellExec.
TSetupForm::TSetupForm(const QString& AIniFileName, const TAutoStart& AAutoStart, QWidget* AParent)
    : QWidget(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      IniFileName(AIniFileName),
      AutoStart(AAutoStart),
      FOpenFolder([](const QString& AFolder) { ShellExec(AFolder, QString(), true); }) {
    setObjectName(QStringLiteral("SetupForm"));
    //: the window title
    setWindowTitle(tr("設定"));
    // The controls must exist first, as FormCreate uses the tab widget and the memo.
    CreateControls();
    FormCreate();
}

void TSetupForm::CreateControls() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    AddTabSwitchKeys(PageControl1);
    // The page functions make their pages without a parent; addTab hands each one to the tab
    // widget, which then owns it and everything on it.
    PageControl1->addTab(CreateTrayPage(), tr("タスクトレイ"));
    PageControl1->addTab(CreateOtherPage(), tr("その他"));
    // The signals connected on this page lead to ShowWhatTakesEffect, which also touches the
    // controls of the guard page. No connected limit or box may therefore change its value before
    // both pages have been made; the first values come in FormShow.
    PageControl1->addTab(CreateQuotaPage(), tr("通信量"));
    PageControl1->addTab(CreateGuardPage(), tr("自動切替"));

    Button1 = NewButton(QStringLiteral("OK"), "Button1", this);
    Button2 = NewButton(tr("キャンセル"), "Button2", this);
    connect(Button1, &QPushButton::clicked, this, &TSetupForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetupForm::Button2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    // All pages and buttons have to be in the layout before the fixed size is worked out below,
    // because minimumSizeHint asks the layout for the room they need.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // The limits' tab needs more height than the others; the width stays unless the words need
    // more, as the English do.
    setFixedSize(std::max(308, minimumSizeHint().width()),
                 std::max(232, minimumSizeHint().height()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // The size is final by now, so the window can be centred in the part of the screen that
        // panels leave free. With 1920 by 1040 free, a window of 308 by 232 goes to 806, 404.
        // Without a screen the position is left to the window system.
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                 screen->availableGeometry())
                 .topLeft());
    }
}

QWidget* TSetupForm::CreateTrayPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    CheckBox_ShowSignal = new QCheckBox(tr("アンテナレベル(&S)"), TabSheet3);
    CheckBox_ShowSignal->setObjectName(QStringLiteral("CheckBox_ShowSignal"));
    CheckBox_ShowBattLevel = new QCheckBox(tr("バッテリー残量(&B)"), TabSheet3);
    CheckBox_ShowBattLevel->setObjectName(QStringLiteral("CheckBox_ShowBattLevel"));

    auto* label = new QLabel(tr("更新間隔(&U):"), TabSheet3);
    label->setObjectName(QStringLiteral("Label1"));
    // The up-down control holds the position; its own field is the number field.
    UpDown_UpdateSec = NewNumberField("UpDown_UpdateSec", UpdateSecMin, UpdateSecMax, TabSheet3);
    // Tab passes the interval by; a click or the label's mnemonic still reaches it.
    UpDown_UpdateSec->setFocusPolicy(Qt::ClickFocus);
    // A QSpinBox has its line edit from its constructor on, so the search finds it here. The spin
    // box goes on owning it; Edit2 is only a second pointer to the same field.
    Edit2 = UpDown_UpdateSec->findChild<QLineEdit*>();
    Edit2->setObjectName(QStringLiteral("Edit2"));
    UpDown_UpdateSec->setFixedWidth(72);
    label->setBuddy(UpDown_UpdateSec);
    //: the unit of the update interval
    auto* unit = new QLabel(tr("秒"), TabSheet3);
    unit->setObjectName(QStringLiteral("Label2"));

    auto* interval = new QHBoxLayout;
    interval->addWidget(label);
    interval->addWidget(UpDown_UpdateSec);
    interval->addWidget(unit);
    interval->addStretch();
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(CheckBox_ShowSignal);
    layout->addWidget(CheckBox_ShowBattLevel);
    layout->addSpacing(8);
    layout->addLayout(interval);
    layout->addStretch();
    return TabSheet3;
}

QWidget* TSetupForm::CreateOtherPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Button3 = NewButton(tr("設定ファイルの場所を開く(&O)"), "Button3", TabSheet1);
    Button4 = NewButton(tr("Roamlet の &Webサイト"), "Button4", TabSheet1);
    connect(Button3, &QPushButton::clicked, this, &TSetupForm::Button3Click);
    CheckBox_AutoStart = new QCheckBox(tr("ログイン時に起動(&L)"), TabSheet1);
    CheckBox_AutoStart->setObjectName(QStringLiteral("CheckBox_AutoStart"));
    // Without a file name there is no login entry to switch, so the box is greyed. OK still works
    // then, because TAutoStart::Set returns true at once for an empty name.
    CheckBox_AutoStart->setEnabled(!AutoStart.FileName.isEmpty());
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, so that the keyboard does not get stuck in the text.
    Memo1->setTabChangesFocus(true);

    // "&G" (gengo) is the LTE switch's letter; "&I" is free in both languages.
    auto* label = new QLabel(tr("言語(&I):"), TabSheet1);
    label->setObjectName(QStringLiteral("Label_Language"));
    ComboBox_Language = new QComboBox(TabSheet1);
    ComboBox_Language->setObjectName(QStringLiteral("ComboBox_Language"));
    // The row number stands for the choice: FormShow sets it from UiLanguageRow and OK passes it
    // to UiLanguageToWrite. The order of these three items must therefore stay in step with those
    // functions.
    ComboBox_Language->addItem(tr("デスクトップの言語"));
    // Each language under its own name, so that a reader of either finds it in the other.
    ComboBox_Language->addItem(QStringLiteral("日本語"));  // words: kept
    ComboBox_Language->addItem(QStringLiteral("English"));
    label->setBuddy(ComboBox_Language);
    // The words are loaded once, at the start.
    auto* note = new QLabel(tr("次回の起動から有効になります"), TabSheet1);
    note->setObjectName(QStringLiteral("Label_LanguageNote"));
    auto* language = new QGridLayout;
    language->setVerticalSpacing(2);
    language->addWidget(label, 0, 0);
    language->addWidget(ComboBox_Language, 0, 1);
    language->addWidget(note, 1, 1);
    // The empty third column takes the spare width, which keeps the label and the box together at
    // the left.
    language->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setSpacing(4);
    layout->addWidget(Button3, 0, Qt::AlignLeft);
    layout->addWidget(Button4, 0, Qt::AlignLeft);
    layout->addWidget(CheckBox_AutoStart);
    layout->addLayout(language);
    layout->addWidget(Memo1);
    return TabSheet1;
}

QWidget* TSetupForm::CreateQuotaPage() {
    TabSheet_Quota = new QWidget;
    TabSheet_Quota->setObjectName(QStringLiteral("TabSheet_Quota"));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    // Adds a row below those already there, with the caption, the field and, when given, the unit
    // in columns 0 to 2. It returns the field with its own type, so that one statement can make,
    // place and keep it; the order of the calls is the order on the page.
    const auto addRow = [&]<typename T>(const QString& ACaption, T* AField, const QString& AUnit) {
        const int row = grid->rowCount();
        auto* label = new QLabel(ACaption, TabSheet_Quota);
        // The buddy does two jobs: the caption's mnemonic moves the focus to the field, and
        // ShowWhatTakesEffect uses the link to grey the caption together with the field.
        label->setBuddy(AField);
        grid->addWidget(label, row, 0);
        grid->addWidget(AField, row, 1);
        if (!AUnit.isEmpty()) {
            grid->addWidget(new QLabel(AUnit, TabSheet_Quota), row, 2);
        }
        return AField;
    };
    // A limit of 0 means none, which a bare "0" would not say.
    const auto limitField = [&](const char* AName) {
        // The range has to begin at 0, since a spin box shows its special text only at its
        // minimum.
        QSpinBox* f = NewNumberField(AName, 0, int(QuotaMBMax), TabSheet_Quota);
        //: a limit of 0: no limit
        f->setSpecialValueText(tr("なし"));
        return f;
    };
    UpDown_RecentDays =
        addRow(tr("直近の日数(&D):"),
               NewNumberField("UpDown_RecentDays", RecentDaysMin, RecentDaysMax, TabSheet_Quota),
               //: the unit of the recent days
               tr("日"));
    UpDown_RecentMB =
        addRow(tr("直近の上限(&R):"), limitField("UpDown_RecentMB"), QStringLiteral("MB"));
    // "&L" is the login box's on the other tab.
    UpDown_MonthLteMB =
        addRow(tr("今月の LTE 上限(&M):"), limitField("UpDown_MonthLteMB"), QStringLiteral("MB"));
    UpDown_MonthMB =
        addRow(tr("今月の上限(&T):"), limitField("UpDown_MonthMB"), QStringLiteral("MB"));
    UpDown_AlertPercent = addRow(
        tr("警告する割合(&A):"),
        NewNumberField("UpDown_AlertPercent", AlertPercentMin, AlertPercentMax, TabSheet_Quota),
        QStringLiteral("%"));
    // "&Y" for the evening ("夜"): "&L" is taken.
    CheckBox_Evening = new QCheckBox(tr("夜の速度制限を見込む(&Y)"), TabSheet_Quota);
    CheckBox_Evening->setObjectName(QStringLiteral("CheckBox_Evening"));
    grid->addWidget(CheckBox_Evening, grid->rowCount(), 0, 1, 3);
    // The evening is decided by the recent limit: without it, nothing to foresee.
    Label_EveningNote = NewInertNote(RecentLimitNeeded(), "Label_EveningNote", TabSheet_Quota);
    grid->addWidget(Label_EveningNote, grid->rowCount(), 0, 1, 4);
    TimeEdit_EveningFrom = addRow(tr("夜の制限 開始(&E):"),
                                  NewTimeField("TimeEdit_EveningFrom", TabSheet_Quota), QString());
    TimeEdit_EveningTo =
        addRow(tr("終了(&N):"), NewTimeField("TimeEdit_EveningTo", TabSheet_Quota), QString());
    // The span the two times mean, 24 hours when they are equal.
    Label_EveningSpan = new QLabel(TabSheet_Quota);
    Label_EveningSpan->setObjectName(QStringLiteral("Label_EveningSpan"));
    grid->addWidget(Label_EveningSpan, grid->rowCount(), 0, 1, 4);
    for (QTimeEdit* edit : {TimeEdit_EveningFrom, TimeEdit_EveningTo}) {
        connect(edit, &QTimeEdit::timeChanged, this, &TSetupForm::ShowEveningSpan);
    }
    connect(CheckBox_Evening, &QCheckBox::toggled, this, &TSetupForm::ShowEveningSpan);
    // The box has two slots because both the span's text and the enabled state of the time fields
    // depend on it.
    connect(CheckBox_Evening, &QCheckBox::toggled, this, &TSetupForm::ShowWhatTakesEffect);
    // The limit for the whole month is not among these, as no other control depends on it.
    for (QSpinBox* limit : {UpDown_RecentMB, UpDown_MonthLteMB}) {
        connect(limit, &QSpinBox::valueChanged, this, &TSetupForm::ShowWhatTakesEffect);
    }
    // Column 3 holds no field of its own and takes the spare width; the notes that span four
    // columns can run on into it.
    grid->setColumnStretch(3, 1);

    auto* note = new QLabel(tr("上限は WiMAX 2+ と LTE の合計で、\n"
                               "ノーリミットモードの通信は数えません。\n"
                               "直近の上限は今日を含む日数分です\n"
                               "(1 GB = 1024 MB)。"),
                            TabSheet_Quota);
    note->setObjectName(QStringLiteral("Label_QuotaNote"));

    auto* layout = new QVBoxLayout(TabSheet_Quota);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addStretch();
    return TabSheet_Quota;
}

// Both switches here depend on limits set on the quota page: the LTE one on the month's LTE limit,
// the evening one on the recent limit. ShowWhatTakesEffect greys them and shows their notes while
// that limit is 0.
QWidget* TSetupForm::CreateGuardPage() {
    TabSheet_Guard = new QWidget;
    TabSheet_Guard->setObjectName(QStringLiteral("TabSheet_Guard"));
    CheckBox_LteGuard = new QCheckBox(
        tr("今月の LTE が上限に近づいたら\nハイスピードに切り替える(&G)"), TabSheet_Guard);
    CheckBox_LteGuard->setObjectName(QStringLiteral("CheckBox_LteGuard"));
    auto* label = new QLabel(tr("上限の割合(&P):"), TabSheet_Guard);
    UpDown_LteGuardPercent = NewNumberField("UpDown_LteGuardPercent", LteGuardPercentMin,
                                            LteGuardPercentMax, TabSheet_Guard);
    UpDown_LteGuardPercent->setFixedWidth(64);
    label->setBuddy(UpDown_LteGuardPercent);
    // The percentage can be edited only while this box is checked. The evening switch below has no
    // field of its own and so needs no such connection.
    connect(CheckBox_LteGuard, &QCheckBox::toggled, this, &TSetupForm::ShowWhatTakesEffect);
    Label_LteGuardNote = NewInertNote(tr("今月の LTE 上限を設定すると有効になります"),
                                      "Label_LteGuardNote", TabSheet_Guard);
    CheckBox_EveningGuard =
        new QCheckBox(tr("速度制限が見込まれる夜は\nノーリミットに切り替える(&V)"), TabSheet_Guard);
    CheckBox_EveningGuard->setObjectName(QStringLiteral("CheckBox_EveningGuard"));
    Label_EveningGuardNote =
        NewInertNote(RecentLimitNeeded(), "Label_EveningGuardNote", TabSheet_Guard);
    auto* note = new QLabel(tr("夜の終わりにハイスピードに戻します。\n"
                               "手動でモードを変えたあとは、LTE は\n"
                               "その月、夜はその夜のあいだ切り替えません。"),
                            TabSheet_Guard);
    note->setObjectName(QStringLiteral("Label_GuardNote"));

    auto* percent = new QHBoxLayout;
    percent->setContentsMargins(20, 0, 0, 0);  // under the box it belongs to
    percent->addWidget(label);
    percent->addWidget(UpDown_LteGuardPercent);
    auto* unit = new QLabel(QStringLiteral("%"), TabSheet_Guard);
    unit->setBuddy(UpDown_LteGuardPercent);  // greyed with its field, as the captions are
    percent->addWidget(unit);
    percent->addStretch();
    auto* layout = new QVBoxLayout(TabSheet_Guard);
    layout->setSpacing(6);
    layout->addWidget(CheckBox_LteGuard);
    layout->addLayout(percent);
    layout->addWidget(Label_LteGuardNote);
    layout->addSpacing(6);
    layout->addWidget(CheckBox_EveningGuard);
    layout->addWidget(Label_EveningGuardNote);
    layout->addSpacing(6);
    layout->addWidget(note);
    layout->addStretch();
    return TabSheet_Guard;
}

// Sets what does not depend on the settings, once for the life of the form. The first tab is
// chosen here and not in FormShow, so a dialog that is opened again keeps the tab it was left on.
void TSetupForm::FormCreate() {
    PageControl1->setCurrentIndex(0);
    Memo1->setPlainText(AboutText(GetApplicationVersion()));
}

void TSetupForm::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Loading the settings then would throw away what the user has changed but not yet saved.
    if (!AEvent->spontaneous()) {
        FormShow();
    }
}

// Reads everything afresh, so edits left from a cancelled visit are gone and changes made
// elsewhere show up. The setters fire the connected slots along the way, while some controls still
// hold old values; the direct calls further down settle the final state.
void TSetupForm::FormShow() {
    const TTaskTraySettings s = ReadTaskTraySettings(IniFileName);
    CheckBox_ShowSignal->setChecked(s.SignalVisible);
    CheckBox_ShowBattLevel->setChecked(s.BattLevelVisible);
    UpDown_UpdateSec->setValue(s.UpdateSec);
    CheckBox_AutoStart->setChecked(AutoStart.Enabled());
    // The row is kept so that OK can compare it with the row chosen by then.
    FShownLanguageRow = UiLanguageRow(ReadUiLanguageChoice(IniFileName));
    ComboBox_Language->setCurrentIndex(FShownLanguageRow);
    const TQuotaSettings q = ReadQuotaSettings(IniFileName);
    UpDown_RecentDays->setValue(q.RecentDays);
    UpDown_RecentMB->setValue(int(q.RecentMB));
    UpDown_MonthLteMB->setValue(int(q.MonthLteMB));
    UpDown_MonthMB->setValue(int(q.MonthMB));
    UpDown_AlertPercent->setValue(q.AlertPercent);
    // Without an evening the fields keep the usual times, for when it is turned on again.
    const TQuotaSettings defaults;
    CheckBox_Evening->setChecked(q.HasEvening());
    TimeEdit_EveningFrom->setTime(q.HasEvening() ? q.EveningFrom : defaults.EveningFrom);
    TimeEdit_EveningTo->setTime(q.HasEvening() ? q.EveningTo : defaults.EveningTo);
    // Needed even though the signals are connected: a setter that changes nothing emits nothing,
    // and the label would keep its old text, or none at the first show.
    ShowEveningSpan();
    const TGuardSettings g = ReadGuardSettings(IniFileName);
    CheckBox_LteGuard->setChecked(g.LteGuard);
    UpDown_LteGuardPercent->setValue(g.LteGuardPercent);
    CheckBox_EveningGuard->setChecked(g.EveningGuard);
    // On a first show with both limits at 0, the limit fields already hold 0 and send no signal,
    // so without this call the settings that depend on them would not be greyed.
    ShowWhatTakesEffect();
}

// Only the enabled state and the notes change here, never a value or a check mark. A switch greyed
// because its limit went to 0 keeps its mark, is still saved by OK, and is usable again as soon as
// the limit is set.
void TSetupForm::ShowWhatTakesEffect() {
    const bool recent = UpDown_RecentMB->value() > 0;
    const bool lte = UpDown_MonthLteMB->value() > 0;
    CheckBox_Evening->setEnabled(recent);
    // The times need both the limit and the box. With a limit of 3000 and the box off, the box can
    // be clicked but the times are grey; with a limit of 0 all three are grey.
    TimeEdit_EveningFrom->setEnabled(recent && CheckBox_Evening->isChecked());
    TimeEdit_EveningTo->setEnabled(TimeEdit_EveningFrom->isEnabled());
    Label_EveningSpan->setEnabled(recent);
    Label_EveningNote->setVisible(!recent);
    CheckBox_EveningGuard->setEnabled(recent);
    Label_EveningGuardNote->setVisible(!recent);
    CheckBox_LteGuard->setEnabled(lte);
    UpDown_LteGuardPercent->setEnabled(lte && CheckBox_LteGuard->isChecked());
    Label_LteGuardNote->setVisible(!lte);
    // A field's caption is greyed with it.
    for (QWidget* page : {TabSheet_Quota, TabSheet_Guard}) {
        // Runs last because it copies the states set above. The "%" beside the guard percentage
        // has a buddy and follows it too; labels without one, such as the notes, are passed over.
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->buddy() != nullptr) {
                label->setEnabled(label->buddy()->isEnabled());
            }
        }
    }
}

// Works from the fields as they stand, not from the file, so the text follows each edit. The local
// TQuotaSettings only carries the two times to EveningSpanCaption, and nothing is stored.
void TSetupForm::ShowEveningSpan() {
    TQuotaSettings q;
    q.EveningFrom = TimeEdit_EveningFrom->time();
    q.EveningTo = TimeEdit_EveningTo->time();
    Label_EveningSpan->setText(CheckBox_Evening->isChecked()
                                   ? tr("夜の制限: %1").arg(EveningSpanCaption(q))
                                   : tr("夜の速度制限は見込みません"));
}

// Collects all values first, then writes the login entry, then the settings file. On a failure the
// message is shown and the function returns with the dialog still open, so the user's entries are
// kept for another try. Greyed fields are read like the others.
void TSetupForm::Button1Click() {
    // The up-down control holds the last value in range; whatever else is typed is not taken.
    const TTaskTraySettings s{.SignalVisible = CheckBox_ShowSignal->isChecked(),
                              .BattLevelVisible = CheckBox_ShowBattLevel->isChecked(),
                              .UpdateSec = UpDown_UpdateSec->value()};
    // With the box off both times are stored as null QTime values, which stand for no evening. The
    // times that were in the fields are not kept: FormShow puts the default ones there next time.
    const bool evening = CheckBox_Evening->isChecked();
    const TQuotaSettings q{.RecentDays = UpDown_RecentDays->value(),
                           .RecentMB = UpDown_RecentMB->value(),
                           .MonthLteMB = UpDown_MonthLteMB->value(),
                           .AlertPercent = UpDown_AlertPercent->value(),
                           .EveningFrom = evening ? TimeEdit_EveningFrom->time() : QTime(),
                           .EveningTo = evening ? TimeEdit_EveningTo->time() : QTime(),
                           .MonthMB = UpDown_MonthMB->value()};
    // The login entry first: when it is refused, nothing at all is written.
    if (!AutoStart.Set(CheckBox_AutoStart->isChecked())) {
        MsgDlg(CannotWriteText(AutoStart.FileName), QMessageBox::Critical, QMessageBox::Ok, this);
        return;
    }
    try {
        // Each of these calls may throw ESettingsWriteError; the calls after it are then skipped,
        // no signal is sent and the window stays open.
        WriteTaskTraySettings(IniFileName, s);
        WriteQuotaSettings(IniFileName, q);
        WriteGuardSettings(IniFileName, {.LteGuard = CheckBox_LteGuard->isChecked(),
                                         .LteGuardPercent = UpDown_LteGuardPercent->value(),
                                         .EveningGuard = CheckBox_EveningGuard->isChecked()});
        // An empty result means that the language setting is left untouched in the file.
        if (const std::optional<QString> language =
                UiLanguageToWrite(FShownLanguageRow, ComboBox_Language->currentIndex())) {
            WriteUiLanguageChoice(IniFileName, *language);
        }
    } catch (const ESettingsWriteError& e) {
        MsgDlg(e.Message(), QMessageBox::Critical, QMessageBox::Ok, this);
        return;
    }
    // Sent only after every write has succeeded, so whoever reads the file in answer to it finds
    // the new values.
    Q_EMIT UpdateSettingsRequested();
    hide();
}

// Nothing has to be put back: the edits live only in the controls, and FormShow overwrites them at
// the next show.
void TSetupForm::Button2Click() {
    hide();
}

void TSetupForm::Button3Click() {
    // Goes through the member and not straight to ShellExec, so that whatever function it holds
    // gets the folder. What is opened is the folder of the settings file, not the file itself.
    FOpenFolder(SettingsFolder(IniFileName));
}
