#pragma once

// The object names the windows give their controls, one table per window, under what each
// control is for. The names themselves are kept from the original design and say little
// ("Button5" is the console's GET); tests reach controls through these, never by the bare name.

// THideForm: the tray icon, its poll timer and its menu.
namespace HideFormControls {
inline constexpr const char* TrayIcon = "TrayIcon1";
inline constexpr const char* PollTimer = "Timer_StateCheck";
inline constexpr const char* FirstPollTimer = "Timer_FirstPoll";  // the icon for a slow first poll
inline constexpr const char* BalloonTimer = "Timer_Balloon";      // a balloon is on screen
inline constexpr const char* IconSettleTimer = "Timer_IconSettle";  // the icon was just shown
inline constexpr const char* Menu = "PopupMenu1";
inline constexpr const char* HighSpeedItem = "pop_ModeHighSpeed";
inline constexpr const char* HighSpeedPlusItem = "pop_ModeHighSpeedPlus";  // the LTE mode
inline constexpr const char* NoLimitItem = "pop_ModeNoLimit";
inline constexpr const char* ToolsMenu = "pop_Forms";
inline constexpr const char* UsageItem = "pop_DataForm";  // the data usage window
inline constexpr const char* ApiConsoleItem = "pop_ApiDebug";
inline constexpr const char* SettingsItem = "pop_SetupForm";
inline constexpr const char* ExitItem = "pop_Exit";
}  // namespace HideFormControls

// TApiForm: the API console.
namespace ApiFormControls {
inline constexpr const char* Pages = "PageControl1";  // GET, then POST
inline constexpr const char* PathTree = "TreeView1";
inline constexpr const char* PathEdit = "Edit1";  // the path chosen in the tree
inline constexpr const char* PasswordEdit = "LabeledEdit1";
inline constexpr const char* LoginButton = "Button1";
inline constexpr const char* LogoutButton = "Button2";
inline constexpr const char* GetOnSelectBox = "CheckBox1";  // a GET at each selection
inline constexpr const char* GetButton = "Button5";
inline constexpr const char* GetResponseMemo = "Memo_GetResponse";
inline constexpr const char* PostXmlMemo = "Memo_PostXml";
inline constexpr const char* ClearButton = "Button3";  // empties the POST text
inline constexpr const char* PostButton = "Button4";
inline constexpr const char* PostResponseMemo = "Memo_PostResponse";
}  // namespace ApiFormControls

// TSetupForm: the settings dialog.
namespace SetupFormControls {
inline constexpr const char* Pages = "PageControl1";
inline constexpr const char* TrayPage = "TabSheet3";   // the first tab, "タスクトレイ"
inline constexpr const char* OtherPage = "TabSheet1";  // "その他"
inline constexpr const char* QuotaPage = "TabSheet_Quota";
inline constexpr const char* GuardPage = "TabSheet_Guard";
inline constexpr const char* OkButton = "Button1";
inline constexpr const char* CancelButton = "Button2";
inline constexpr const char* OpenFolderButton = "Button3";  // the settings file's folder
inline constexpr const char* WebSiteButton = "Button4";     // has no action
// The tray's page.
inline constexpr const char* ShowSignalBox = "CheckBox_ShowSignal";
inline constexpr const char* ShowBattLevelBox = "CheckBox_ShowBattLevel";
inline constexpr const char* UpdateSecField = "UpDown_UpdateSec";
inline constexpr const char* UpdateSecEdit = "Edit2";  // the number field's own line edit
// The other page.
inline constexpr const char* AutoStartBox = "CheckBox_AutoStart";
inline constexpr const char* LanguageBox = "ComboBox_Language";  // "言語", from the next start
inline constexpr const char* VersionMemo = "Memo1";
// The limits' page; each number field is "UpDown_" and its settings key.
inline constexpr const char* NumberFieldPrefix = "UpDown_";
inline constexpr const char* RecentDaysField = "UpDown_RecentDays";
inline constexpr const char* RecentMBField = "UpDown_RecentMB";
inline constexpr const char* MonthLteMBField = "UpDown_MonthLteMB";
inline constexpr const char* MonthMBField = "UpDown_MonthMB";
inline constexpr const char* AlertPercentField = "UpDown_AlertPercent";
inline constexpr const char* EveningBox = "CheckBox_Evening";
inline constexpr const char* EveningFromField = "TimeEdit_EveningFrom";
inline constexpr const char* EveningToField = "TimeEdit_EveningTo";
inline constexpr const char* EveningSpanLabel = "Label_EveningSpan";
// The switches' page.
inline constexpr const char* LteGuardBox = "CheckBox_LteGuard";
inline constexpr const char* LteGuardPercentField = "UpDown_LteGuardPercent";
inline constexpr const char* EveningGuardBox = "CheckBox_EveningGuard";
}  // namespace SetupFormControls

// TTrafficForm: the data usage window.
namespace TrafficFormControls {
inline constexpr const char* Pages = "PageControl1";
inline constexpr const char* SinceStartList = "ListView1";  // since the program started
inline constexpr const char* RouterCounterList = "ListView2";
inline constexpr const char* HistoryChart = "HistoryChart";
inline constexpr const char* TotalsLabel = "Label_Totals";
inline constexpr const char* CopyButton = "Button1";
inline constexpr const char* UnitsBox = "CheckBox1";  // MB/KB instead of bytes
inline constexpr const char* StatusLabel = "Label_Status";
inline constexpr const char* CloseButton = "Button2";
inline constexpr const char* TrafficTimer = "Timer_CheckTraffic";
inline constexpr const char* DayChangeTimer = "Timer_DayChange";
}  // namespace TrafficFormControls
