#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "tools/AutoStart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTabWidget;
class QWidget;

// The settings dialog: the tray's three settings, the program's version, the folder that holds
// the settings file, the language of the next start, the traffic limits the usage history
// watches, and the automatic mode switches. Not modal; closing it only
// hides it. It reads and writes the settings file itself and asks for the settings to be applied
// through UpdateSettingsRequested.
class TSetupForm : public QWidget {
    Q_OBJECT
public:
    // Opens a folder in the desktop's file manager without waiting for it.
    using TFolderOpener = std::function<void(const QString& AFolder)>;

    // AAutoStart: the login entry that "ログイン時に起動(&L)" writes; none when its name is empty.
    explicit TSetupForm(const QString& AIniFileName, const TAutoStart& AAutoStart = {},
                        QWidget* AParent = nullptr);

    const QString IniFileName;
    const TAutoStart AutoStart;

    // Tests put an opener here that only records the folder.
    void SetFolderOpener(TFolderOpener AOpener) { FOpenFolder = std::move(AOpener); }

    // "OK": writes the settings and closes.
    void Button1Click();
    // "キャンセル": closes without writing.
    void Button2Click();
    // Opens the settings folder.
    void Button3Click();

Q_SIGNALS:
    // "OK" wrote the settings: the tray is to poll at once with them.
    void UpdateSettingsRequested();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void CreateControls();
    QWidget* CreateTrayPage();
    QWidget* CreateOtherPage();
    QWidget* CreateQuotaPage();
    QWidget* CreateGuardPage();
    void FormCreate();
    void FormShow();
    void ShowEveningSpan();
    // Greys what does nothing without its limit, with a note saying so.
    void ShowWhatTakesEffect();

    TFolderOpener FOpenFolder;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QCheckBox* CheckBox_ShowSignal = nullptr;
    QCheckBox* CheckBox_ShowBattLevel = nullptr;
    QSpinBox* UpDown_UpdateSec = nullptr;
    QLineEdit* Edit2 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QCheckBox* CheckBox_AutoStart = nullptr;
    // "言語": the rows of UiLanguageValues; the row shown is written again only when changed.
    QComboBox* ComboBox_Language = nullptr;
    int FShownLanguageRow = 0;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* TabSheet_Quota = nullptr;
    QSpinBox* UpDown_RecentDays = nullptr;
    QSpinBox* UpDown_RecentMB = nullptr;
    QSpinBox* UpDown_MonthLteMB = nullptr;
    QSpinBox* UpDown_MonthMB = nullptr;
    QSpinBox* UpDown_AlertPercent = nullptr;
    QCheckBox* CheckBox_Evening = nullptr;
    QTimeEdit* TimeEdit_EveningFrom = nullptr;
    QTimeEdit* TimeEdit_EveningTo = nullptr;
    QLabel* Label_EveningSpan = nullptr;
    QLabel* Label_EveningNote = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    // The automatic mode switches' tab.
    QWidget* TabSheet_Guard = nullptr;
    QCheckBox* CheckBox_LteGuard = nullptr;
    QSpinBox* UpDown_LteGuardPercent = nullptr;
    QCheckBox* CheckBox_EveningGuard = nullptr;
    QLabel* Label_LteGuardNote = nullptr;
    QLabel* Label_EveningGuardNote = nullptr;
};
