#include "tools/SetupForm.h"

#include <QCheckBox>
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
#include <QVBoxLayout>

#include "common/CommonLib.h"
#include "common/CommonLibGui.h"
#include "shell/SettingsFile.h"
#include "shell/TaskTraySettings.h"
#include "tools/SetupRules.h"

namespace {

QPushButton* NewButton(const QString& ACaption, const char* AName, QWidget* parent) {
    auto* b = new QPushButton(ACaption, parent);
    b->setObjectName(QLatin1String(AName));
    // Enter and Escape press no button of this dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

TSetupForm::TSetupForm(const QString& AIniFileName, const TAutoStart& AAutoStart, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      IniFileName(AIniFileName),
      AutoStart(AAutoStart),
      FOpenFolder([](const QString& AFolder) { ShellExec(AFolder, QString(), true); }) {
    setObjectName(QStringLiteral("SetupForm"));
    setWindowTitle(QStringLiteral("設定"));
    CreateControls();
    FormCreate();
}

void TSetupForm::CreateControls() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(CreateTrayPage(), QStringLiteral("タスクトレイ"));
    PageControl1->addTab(CreateOtherPage(), QStringLiteral("その他"));

    Button1 = NewButton(QStringLiteral("OK"), "Button1", this);
    Button2 = NewButton(QStringLiteral("キャンセル"), "Button2", this);
    connect(Button1, &QPushButton::clicked, this, &TSetupForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetupForm::Button2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    setFixedSize(308, 232);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                 screen->availableGeometry())
                 .topLeft());
    }
}

QWidget* TSetupForm::CreateTrayPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    CheckBox_ShowSignal = new QCheckBox(QStringLiteral("アンテナレベル(&S)"), TabSheet3);
    CheckBox_ShowSignal->setObjectName(QStringLiteral("CheckBox_ShowSignal"));
    CheckBox_ShowBattLevel = new QCheckBox(QStringLiteral("バッテリー残量(&B)"), TabSheet3);
    CheckBox_ShowBattLevel->setObjectName(QStringLiteral("CheckBox_ShowBattLevel"));

    auto* label = new QLabel(QStringLiteral("更新間隔(&S):"), TabSheet3);
    label->setObjectName(QStringLiteral("Label1"));
    // The up-down control holds the position; its own field is the number field.
    UpDown_UpdateSec = new QSpinBox(TabSheet3);
    UpDown_UpdateSec->setObjectName(QStringLiteral("UpDown_UpdateSec"));
    Edit2 = UpDown_UpdateSec->findChild<QLineEdit*>();
    Edit2->setObjectName(QStringLiteral("Edit2"));
    UpDown_UpdateSec->setRange(UpdateSecMin, UpdateSecMax);
    UpDown_UpdateSec->setSingleStep(1);
    UpDown_UpdateSec->setLocale(QLocale::system());
    UpDown_UpdateSec->setGroupSeparatorShown(true);
    UpDown_UpdateSec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Tab passes the field by; a click or the label's mnemonic still reaches it.
    UpDown_UpdateSec->setFocusPolicy(Qt::ClickFocus);
    UpDown_UpdateSec->setFixedWidth(72);
    label->setBuddy(UpDown_UpdateSec);
    auto* unit = new QLabel(QStringLiteral("秒"), TabSheet3);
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
    Button3 = NewButton(QStringLiteral("設定ファイルの場所を開く(&O)"), "Button3", TabSheet1);
    Button4 = NewButton(QStringLiteral("Roamlet の &Webサイト"), "Button4", TabSheet1);
    connect(Button3, &QPushButton::clicked, this, &TSetupForm::Button3Click);
    CheckBox_AutoStart = new QCheckBox(QStringLiteral("ログイン時に起動(&L)"), TabSheet1);
    CheckBox_AutoStart->setObjectName(QStringLiteral("CheckBox_AutoStart"));
    CheckBox_AutoStart->setEnabled(!AutoStart.FileName.isEmpty());
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setSpacing(4);
    layout->addWidget(Button3, 0, Qt::AlignLeft);
    layout->addWidget(Button4, 0, Qt::AlignLeft);
    layout->addWidget(CheckBox_AutoStart);
    layout->addWidget(Memo1);
    return TabSheet1;
}

void TSetupForm::FormCreate() {
    PageControl1->setCurrentIndex(0);
    Memo1->setPlainText(AboutText(GetApplicationVersion()));
}

void TSetupForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TSetupForm::FormShow() {
    const TTaskTraySettings s = ReadTaskTraySettings(IniFileName);
    CheckBox_ShowSignal->setChecked(s.SignalVisible);
    CheckBox_ShowBattLevel->setChecked(s.BattLevelVisible);
    UpDown_UpdateSec->setValue(s.UpdateSec);
    CheckBox_AutoStart->setChecked(AutoStart.Enabled());
}

void TSetupForm::Button1Click() {
    // The up-down control holds the last value in range; whatever else is typed is not taken.
    const TTaskTraySettings s{CheckBox_ShowSignal->isChecked(), CheckBox_ShowBattLevel->isChecked(),
                              UpDown_UpdateSec->value()};
    // The login entry first: when it is refused, nothing at all is written.
    if (!AutoStart.Set(CheckBox_AutoStart->isChecked())) {
        MsgDlg(QStringLiteral("%1 に書き込めません").arg(AutoStart.FileName), QMessageBox::Critical,
               QMessageBox::Ok, this);
        return;
    }
    try {
        WriteTaskTraySettings(IniFileName, s);
    } catch (const ESettingsWriteError& e) {
        MsgDlg(e.Message(), QMessageBox::Critical, QMessageBox::Ok, this);
        return;
    }
    Q_EMIT UpdateSettingsRequested();
    hide();
}

void TSetupForm::Button2Click() {
    hide();
}

void TSetupForm::Button3Click() {
    FOpenFolder(SettingsFolder(IniFileName));
}
