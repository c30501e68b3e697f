/*
 * Drives the settings dialog as a user would, by clicks, keys and arrows, and compares the widgets
 * with the settings file and the login entry. The form is built hidden, reads the file at each
 * showing, and writes it on OK; so a test puts a file, shows the form, changes something, clicks
 * OK and reads the file back. Where a refusal is expected, the message box is closed from a timer
 * while the click is still running. The layout and language tests build forms of their own after
 * switching the words.
 */
#include "tools/SetupForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "common/CommonLib.h"
#include "history/EveningRules.h"
#include "shell/QuotaSettings.h"
#include "shell/SettingsFile.h"
#include "support/AppEnvironment.h"
#include "support/ControlNames.h"
#include "support/Controls.h"
#include "support/EnglishWords.h"
#include "support/IniFileFixture.h"
#include "support/QtPrinters.h"

namespace {

// The dialog on a settings file of its own; opening the folder is only recorded.
class SetupFormTest : public TIniFileFixture {
protected:
    // Builds the form without showing it. What a test puts into the file before show() is
    // therefore what the dialog loads.
    void SetUp() override {
        FForm = std::make_unique<TSetupForm>(FPath, FAutoStart);
        // Replaces the real opener, so that a click on the folder button starts no file manager
        // and leaves the path in FOpened.
        FForm->SetFolderOpener([this](const QString& AFolder) { FOpened << AFolder; });
    }

    QCheckBox* Signal() const {
        return Control<QCheckBox>(FForm.get(), SetupFormControls::ShowSignalBox);
    }
    QCheckBox* Batt() const {
        return Control<QCheckBox>(FForm.get(), SetupFormControls::ShowBattLevelBox);
    }
    QSpinBox* UpDown() const {
        return Control<QSpinBox>(FForm.get(), SetupFormControls::UpdateSecField);
    }
    QLineEdit* Edit2() const {
        return Control<QLineEdit>(FForm.get(), SetupFormControls::UpdateSecEdit);
    }
    QPushButton* Button(const char* AName) const {
        return Control<QPushButton>(FForm.get(), AName);
    }
    QSpinBox* Field(const char* AName) const { return Control<QSpinBox>(FForm.get(), AName); }
    // The line edit inside a spin box holds the text as shown, which may differ from value() while
    // a typed number is not taken.
    static QLineEdit* EditOf(QSpinBox* AField) { return AField->findChild<QLineEdit*>(); }

    // Types into a number field as a user would, over what it shows.
    static void Type(QSpinBox* AField, const QString& AText) {
        QLineEdit* edit = EditOf(AField);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, AText);
    }
    void Type(const QString& AText) { Type(UpDown(), AText); }

    // Lies in the fixture's folder, so that no test touches the real login entries. Declared
    // before FForm, and so destroyed after it.
    TAutoStart FAutoStart{FDir.filePath("autostart/roamlet.desktop"), "/usr/bin/roamlet"};
    std::unique_ptr<TSetupForm> FForm;
    QStringList FOpened;
};

// Runs AAction and closes the message box it opens, giving the box's caption, icon and text.
struct TShownBox {
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};
// An open message box runs an event loop of its own, and AAction does not return until the box is
// closed. The timer fires inside that loop and closes it. This works only for an action that opens
// a modal box before it returns.
TShownBox CloseBoxOf(const std::function<void()>& AAction) {
    // Stays empty with NoIcon when no box comes up, so the caller's compare of the text fails
    // instead of the test hanging.
    TShownBox shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The modal widget may be another one, or none yet; the cast passes over both and the next
        // tick tries again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Read before done(), as the box may be gone once AAction goes on.
            shown = {box->windowTitle(), box->text(), box->icon()};
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(10);
    AAction();
    return shown;
}

TEST_F(SetupFormTest, BuiltHiddenAsAFixedDialogOnItsFirstTab) {
    TSetupForm& f = *FForm;
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("設定"));
    // The limits' tab makes it taller than 232, never wider.
    EXPECT_EQ(f.width(), 308);
    EXPECT_GE(f.height(), 232);
    // Equal minimum and maximum sizes are what makes the dialog fixed.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred means that the gaps on both sides are equal, give or take the pixel an odd rest
    // leaves. QRect::right() is the last column inside, hence the - 1: on a desk from 0 to 1919 a
    // width of 308 at x = 806 ends at 1113 and leaves 806 on either side.
    EXPECT_NEAR(f.x() - desk.x(), desk.right() - (f.x() + f.width() - 1), 1);
    EXPECT_NEAR(f.y() - desk.y(), desk.bottom() - (f.y() + f.height() - 1), 1);
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_TRUE(flags & Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto* pages = Control<QTabWidget>(FForm.get(), SetupFormControls::Pages);
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->widget(0)->objectName(), SetupFormControls::TrayPage);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("タスクトレイ"));
    EXPECT_EQ(pages->widget(1)->objectName(), SetupFormControls::OtherPage);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("その他"));
    EXPECT_EQ(pages->widget(2)->objectName(), SetupFormControls::QuotaPage);
    EXPECT_EQ(pages->tabText(2), QStringLiteral("通信量"));
    EXPECT_EQ(pages->widget(3)->objectName(), SetupFormControls::GuardPage);
    EXPECT_EQ(pages->tabText(3), QStringLiteral("自動切替"));

    QSpinBox* upDown = UpDown();
    EXPECT_EQ(upDown->minimum(), 5);
    EXPECT_EQ(upDown->maximum(), 3600);
    EXPECT_EQ(upDown->singleStep(), 1);
    EXPECT_TRUE(upDown->alignment() & Qt::AlignRight);
    // The interval's field takes no focus from Tab, unlike the other number fields, which a later
    // test walks through.
    EXPECT_FALSE(upDown->focusPolicy() & Qt::TabFocus);
    // The edit found by name is the spin box's own inner one, so text read from it is the field's
    // text.
    EXPECT_EQ(Edit2()->parent(), upDown);
    struct TCase {
        const char* Name;
        int Min, Max;
        const char* Caption;
    };
    // The amounts go down to 0, which stands for no limit. The days and the percentage start at 1,
    // as they have no such value.
    const TCase quota[] = {
        {.Name = SetupFormControls::RecentDaysField,
         .Min = 1,
         .Max = 31,
         .Caption = "直近の日数(&D):"},
        {.Name = SetupFormControls::RecentMBField,
         .Min = 0,
         .Max = 10'000'000,
         .Caption = "直近の上限(&R):"},
        {.Name = SetupFormControls::MonthLteMBField,
         .Min = 0,
         .Max = 10'000'000,
         .Caption = "今月の LTE 上限(&M):"},
        {.Name = SetupFormControls::MonthMBField,
         .Min = 0,
         .Max = 10'000'000,
         .Caption = "今月の上限(&T):"},
        {.Name = SetupFormControls::AlertPercentField,
         .Min = 1,
         .Max = 100,
         .Caption = "警告する割合(&A):"},
    };
    const auto labels = pages->widget(2)->findChildren<QLabel*>();
    for (const auto& q : quota) {
        QSpinBox* field = Field(q.Name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->minimum(), q.Min) << q.Name;
        EXPECT_EQ(field->maximum(), q.Max) << q.Name;
        EXPECT_TRUE(pages->widget(2)->isAncestorOf(field)) << q.Name;
        // The same typing as the interval field.
        EXPECT_TRUE(field->isGroupSeparatorShown()) << q.Name;
        EXPECT_TRUE(field->alignment() & Qt::AlignRight) << q.Name;
        // The Alt letter of a caption moves the focus only when the label has the field as its
        // buddy, so the text alone would not be enough.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) {
            return l->buddy() == field && l->text() == QString::fromUtf8(q.Caption);
        })) << q.Name;
    }

    auto* memo = Control<QPlainTextEdit>(FForm.get(), SetupFormControls::VersionMemo);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The version stands on the memo's second line. value(1) gives an empty string when there is
    // no such line, and the check below makes sure that two empty strings do not pass as equal.
    EXPECT_EQ(memo->toPlainText().split(u'\n').value(1), GetApplicationVersion());
    EXPECT_FALSE(GetApplicationVersion().isEmpty());
}

TEST_F(SetupFormTest, EnterAndEscapePressNoButton) {
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    for (const char* name :
         {SetupFormControls::OkButton, SetupFormControls::CancelButton,
          SetupFormControls::OpenFolderButton, SetupFormControls::WebSiteButton}) {
        // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter would
        // then press one of them from another field.
        EXPECT_FALSE(Button(name)->isDefault() || Button(name)->autoDefault()) << name;
    }
    // Return and Enter go to the buttons themselves, Escape to the dialog, where it would normally
    // close it. Nothing may be hidden, applied or written by any of the three.
    QTest::keyClick(Button(SetupFormControls::OkButton), Qt::Key_Return);
    QTest::keyClick(Button(SetupFormControls::CancelButton), Qt::Key_Enter);
    QTest::keyClick(FForm.get(), Qt::Key_Escape);
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(applied.count(), 0);
    EXPECT_FALSE(QFile::exists(FPath));
}

TEST_F(SetupFormTest, NoSettingsFileShowsDefaultsAndOkWritesThem) {
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    EXPECT_TRUE(Signal()->isChecked());
    EXPECT_TRUE(Batt()->isChecked());
    EXPECT_EQ(UpDown()->value(), 10);
    EXPECT_EQ(Edit2()->text(), "10");
    // A limit of 0 is shown as a word instead of a number; the days and the percentage show their
    // defaults.
    const struct {
        const char* Name;
        const char* Shown;
    } quota[] = {{SetupFormControls::RecentDaysField, "3"},
                 {SetupFormControls::RecentMBField, "なし"},
                 {SetupFormControls::MonthLteMBField, "なし"},
                 {SetupFormControls::MonthMBField, "なし"},
                 {SetupFormControls::AlertPercentField, "80"}};
    for (const auto& q : quota) {
        EXPECT_EQ(EditOf(Field(q.Name))->text(), QString::fromUtf8(q.Shown)) << q.Name;
    }

    Button(SetupFormControls::OkButton)->click();
    // The whole file is compared, so order, line ends and the blank line between sections count
    // too. A new file gets CR LF. No Language key appears, as no language was chosen.
    EXPECT_EQ(Get(),
              "[TaskTray]\r\nSignalVisible=1\r\nBattLevelVisible=1\r\nUpdateSec=10\r\n\r\n"
              "[Quota]\r\nRecentDays=3\r\nRecentMB=0\r\nMonthLteMB=0\r\nMonthMB=0\r\n"
              "AlertPercent=80\r\nEveningFrom=18:00\r\nEveningTo=02:00\r\n"
              "LteGuard=0\r\nLteGuardPercent=95\r\nEveningGuard=0\r\n");
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(FForm->isHidden());
}

// An existing file keeps its form: LF line ends, the order of its keys and the unknown key Other
// stay, and missing keys go to the end of their section. Numbers may stand in hexadecimal, 0x1E
// for 30 and $800 for 2048, and are written back in decimal.
TEST_F(SetupFormTest, OkWritesEveryKeyEvenWhenUnchanged) {
    Put("[TaskTray]\nUpdateSec=0x1E\nOther=x\n[Quota]\nAlertPercent=90\nRecentMB=$800\n");
    FForm->show();
    EXPECT_EQ(UpDown()->value(), 30);
    EXPECT_EQ(Field(SetupFormControls::RecentMBField)->value(), 2048);
    Signal()->setChecked(false);
    // The top of the range is shown with separators but must reach the file as bare digits.
    Field(SetupFormControls::MonthLteMBField)->setValue(10'000'000);
    Field(SetupFormControls::MonthMBField)->setValue(7168);
    Button(SetupFormControls::OkButton)->click();
    EXPECT_EQ(Get(),
              "[TaskTray]\nUpdateSec=30\nOther=x\nSignalVisible=0\nBattLevelVisible=1\n"
              "[Quota]\nAlertPercent=90\nRecentMB=2048\nRecentDays=3\nMonthLteMB=10000000\n"
              "MonthMB=7168\nEveningFrom=18:00\nEveningTo=02:00\nLteGuard=0\nLteGuardPercent=95\n"
              "EveningGuard=0\n");
}

// Leaves the dialog in two ways, by the Cancel button and by closing the window, with changes
// pending each time.
TEST_F(SetupFormTest, CancelAndCloseWriteNothingAndTheNextShowingReloads) {
    const QByteArray file =
        "[TaskTray]\nSignalVisible=0\nBattLevelVisible=1\nUpdateSec=30\n"
        "[Quota]\nRecentDays=7\nRecentMB=5120\nMonthLteMB=0\nAlertPercent=90\n";
    Put(file);
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    EXPECT_FALSE(Signal()->isChecked());
    EXPECT_TRUE(Batt()->isChecked());
    EXPECT_EQ(UpDown()->value(), 30);
    EXPECT_EQ(Field(SetupFormControls::RecentDaysField)->value(), 7);
    EXPECT_EQ(Field(SetupFormControls::RecentMBField)->value(), 5120);

    // These change the widgets only. If the next showing did not read the file again, they would
    // still be there.
    Signal()->setChecked(true);
    Batt()->setChecked(false);
    UpDown()->stepBy(5);
    Field(SetupFormControls::RecentDaysField)->stepBy(1);
    Field(SetupFormControls::MonthLteMBField)->setValue(4096);
    Button(SetupFormControls::CancelButton)->click();
    EXPECT_TRUE(FForm->isHidden());

    FForm->show();
    EXPECT_FALSE(Signal()->isChecked());
    EXPECT_TRUE(Batt()->isChecked());
    EXPECT_EQ(UpDown()->value(), 30);
    EXPECT_EQ(Field(SetupFormControls::RecentDaysField)->value(), 7);
    EXPECT_EQ(Field(SetupFormControls::MonthLteMBField)->value(), 0);

    UpDown()->stepBy(1);
    Field(SetupFormControls::AlertPercentField)->stepBy(1);
    // The second way out, as by the window's close button: it must count as Cancel.
    EXPECT_TRUE(FForm->close());
    EXPECT_TRUE(FForm->isHidden());
    // Byte for byte the same: even the missing MonthMB is not filled in, as OK would do.
    EXPECT_EQ(Get(), file);
    EXPECT_EQ(applied.count(), 0);

    // A value written meanwhile, here by hand, shows at the next showing.
    Put("[TaskTray]\nUpdateSec=45\n[Quota]\nAlertPercent=50\n");
    FForm->show();
    EXPECT_EQ(UpDown()->value(), 45);
    EXPECT_EQ(Field(SetupFormControls::AlertPercentField)->value(), 50);
    // The new file has no RecentDays, so the default 3 shows and not the 7 of the showing before.
    EXPECT_EQ(Field(SetupFormControls::RecentDaysField)->value(), 3);
}

// A field's text and its value may differ while typing. A number is taken as soon as it lies in
// the range, and a character that could only lead out of it is refused. Typing 3601 takes 360 on
// the way and refuses the 1; a lone 4 stays visible, yet the last value taken is what OK writes.
TEST_F(SetupFormTest, OnlyTypedNumbersInRangeAreTaken) {
    struct TCase {
        const char* Typed;
        const char* Shown;  // what the field holds after typing
        const char* Written;
    };
    const TCase cases[] = {
        {"30", "30", "30"},     {"4", "4", "20"},  // below the range: not taken
        {"", "", "20"},                            // empty: not taken
        {"3601", "360", "360"},  // the last digit is refused; 360 was taken on the way
        {"9999", "999", "999"}, {"-7", "7", "7"},  // no sign can be typed
        {"1 0", "10", "10"},
    };
    for (const TCase& c : cases) {
        // The same form serves every case, so the file must be put back to 15 before each showing.
        Put("[TaskTray]\nUpdateSec=15\n");
        FForm->show();
        EXPECT_EQ(Edit2()->text(), "15") << "left from before " << c.Typed;
        // Makes the last value taken, 20, differ from the one in the file, 15. Without this step a
        // field that fell back to the file's value would pass the cases that are not taken.
        UpDown()->stepBy(5);  // the arrows make it 20
        Type(QString::fromLatin1(c.Typed));
        EXPECT_EQ(Edit2()->text(), c.Shown) << c.Typed;
        Button(SetupFormControls::OkButton)->click();
        // The file had no Quota section: it is added after a blank line, with the file's LF line
        // ends.
        EXPECT_EQ(Get(), "[TaskTray]\nUpdateSec=" + QByteArray(c.Written) +
                             "\nSignalVisible=1\nBattLevelVisible=1\n\n[Quota]\nRecentDays=3\n"
                             "RecentMB=0\nMonthLteMB=0\nMonthMB=0\nAlertPercent=80\n"
                             "EveningFrom=18:00\nEveningTo=02:00\nLteGuard=0\nLteGuardPercent=95\n"
                             "EveningGuard=0\n")
            << c.Typed;
        EXPECT_TRUE(FForm->isHidden());
    }
}

// The same rules for the limits, where 0 is a valid amount but not a valid number of days. A typed
// number shows as typed, without separators: they come with values that are set. A Written of 5
// marks input that was not taken.
TEST_F(SetupFormTest, TypedLimitsAreTakenAsTheIntervalTakesThem) {
    struct TCase {
        const char* Field;
        const char* Typed;
        const char* Shown;  // what the field holds after typing
        qint64 Written;
    };
    const TCase cases[] = {
        {.Field = SetupFormControls::RecentDaysField, .Typed = "31", .Shown = "31", .Written = 31},
        {.Field = SetupFormControls::RecentDaysField,
         .Typed = "32",
         .Shown = "3",
         .Written = 3},  // the last digit is refused
        {.Field = SetupFormControls::RecentDaysField,
         .Typed = "0",
         .Shown = "0",
         .Written = 5},  // below the range: not taken
        {.Field = SetupFormControls::RecentMBField,
         .Typed = "10000000",
         .Shown = "10000000",
         .Written = 10'000'000},
        {.Field = SetupFormControls::RecentMBField,
         .Typed = "10000001",
         .Shown = "1000000",
         .Written = 1'000'000},
        {.Field = SetupFormControls::RecentMBField,
         .Typed = "0",
         .Shown = "0",
         .Written = 0},  // "なし" need not be typed
        {.Field = SetupFormControls::RecentMBField, .Typed = "", .Shown = "", .Written = 5},
        {.Field = SetupFormControls::MonthLteMBField, .Typed = "-7", .Shown = "7", .Written = 7},
        {.Field = SetupFormControls::MonthMBField, .Typed = "-7", .Shown = "7", .Written = 7},
        {.Field = SetupFormControls::AlertPercentField,
         .Typed = "101",
         .Shown = "10",
         .Written = 10},
    };
    const char* const keys[] = {"RecentDays", "RecentMB", "MonthLteMB", "MonthMB", "AlertPercent"};
    for (const TCase& c : cases) {
        // The 4 fits the range of all five keys, so none of them is changed by loading.
        Put("[Quota]\nRecentDays=4\nRecentMB=4\nMonthLteMB=4\nMonthMB=4\nAlertPercent=4\n");
        FForm->show();
        QSpinBox* field = Field(c.Field);
        field->stepBy(1);  // the arrows make it 5
        Type(field, QString::fromLatin1(c.Typed));
        EXPECT_EQ(EditOf(field)->text(), c.Shown) << c.Field << " " << c.Typed;
        Button(SetupFormControls::OkButton)->click();
        EXPECT_TRUE(FForm->isHidden());
        // The other four keys must still hold their 4, which shows that no field is tied to a
        // neighbour's key.
        for (const char* key : keys) {
            // A number field's name is the prefix and then its key, so the key of the case's own
            // field can be told by its name.
            const bool typedHere =
                QByteArray(c.Field) == QByteArray(SetupFormControls::NumberFieldPrefix) + key;
            // The default -1 lies outside the ranges, so a key that was not written can't pass for
            // a value.
            EXPECT_EQ(TSettingsFile(FPath).ReadInt64("Quota", key, -1), typedHere ? c.Written : 4)
                << c.Field << " " << c.Typed << " " << key;
        }
    }
}

TEST_F(SetupFormTest, ArrowsStayWithinTheRange) {
    Put("[TaskTray]\nUpdateSec=6\n");
    FForm->show();
    // A step beyond an end stops there: 6 - 3 would be 3 and gives 5, and 5 + 5000 gives 3600. It
    // neither wraps round nor is it refused.
    UpDown()->stepBy(-3);
    EXPECT_EQ(UpDown()->value(), 5);
    UpDown()->stepBy(5000);
    EXPECT_EQ(UpDown()->value(), 3600);
}

// Typing refuses what lies outside the range, but a file can hold anything, so loading moves such
// a number to the nearer end. OK then writes that end, even though the user touched nothing. The
// case 99999999999 does not even fit in 32 bits and still has to come out as the top end.
TEST_F(SetupFormTest, AHandEditedNumberOutsideTheRangeShowsAndIsWrittenAsItsNearestEnd) {
    struct TCase {
        const char* Section;
        const char* Key;
        const char* InFile;
        int Shown;
        QString Text;  // as the field shows it
    };
    const TCase cases[] = {
        {.Section = "TaskTray", .Key = "UpdateSec", .InFile = "0", .Shown = 5, .Text = "5"},
        {.Section = "TaskTray", .Key = "UpdateSec", .InFile = "-3", .Shown = 5, .Text = "5"},
        {.Section = "TaskTray", .Key = "UpdateSec", .InFile = "4", .Shown = 5, .Text = "5"},
        {.Section = "TaskTray",
         .Key = "UpdateSec",
         .InFile = "3601",
         .Shown = 3600,
         .Text = IntToCommaStr(3600)},
        {.Section = "TaskTray",
         .Key = "UpdateSec",
         .InFile = "0x7fffffff",
         .Shown = 3600,
         .Text = IntToCommaStr(3600)},
        {.Section = "Quota", .Key = "RecentDays", .InFile = "0", .Shown = 1, .Text = "1"},
        {.Section = "Quota", .Key = "RecentDays", .InFile = "32", .Shown = 31, .Text = "31"},
        {.Section = "Quota",
         .Key = "RecentMB",
         .InFile = "-5",
         .Shown = 0,
         .Text = QStringLiteral("なし")},
        {.Section = "Quota",
         .Key = "RecentMB",
         .InFile = "10000001",
         .Shown = 10'000'000,
         .Text = IntToCommaStr(10'000'000)},
        {.Section = "Quota",
         .Key = "MonthLteMB",
         .InFile = "99999999999",
         .Shown = 10'000'000,
         .Text = IntToCommaStr(10'000'000)},
        {.Section = "Quota", .Key = "AlertPercent", .InFile = "0", .Shown = 1, .Text = "1"},
        {.Section = "Quota", .Key = "AlertPercent", .InFile = "101", .Shown = 100, .Text = "100"},
    };
    for (const auto& c : cases) {
        // Only the case's own key is in the file; the other fields load their defaults.
        Put("[" + QByteArray(c.Section) + "]\n" + c.Key + "=" + c.InFile + "\n");
        FForm->show();
        const QByteArray field = QByteArray(SetupFormControls::NumberFieldPrefix) + c.Key;
        EXPECT_EQ(Field(field.constData())->value(), c.Shown) << c.Key << "=" << c.InFile;
        // The text is checked besides the value, because 0 shows as a word and large numbers are
        // grouped.
        EXPECT_EQ(EditOf(Field(field.constData()))->text(), c.Text) << c.Key << "=" << c.InFile;
        Button(SetupFormControls::OkButton)->click();
        EXPECT_EQ(TSettingsFile(FPath).ReadInt64(c.Section, c.Key, -1), c.Shown)
            << c.Key << "=" << c.InFile;
    }
}

// The grouping follows the field's locale, in what it shows as well as in what may be typed.
TEST_F(SetupFormTest, ThousandsAreGroupedFromOneThousandOn) {
    FForm->show();
    UpDown()->setValue(999);
    EXPECT_EQ(Edit2()->text(), "999");
    UpDown()->setValue(1000);
    EXPECT_EQ(Edit2()->text(), IntToCommaStr(1000));

    // With a locale that groups with ".", "." may be typed and "," may not.
    UpDown()->setLocale(QLocale(QLocale::German, QLocale::Germany));
    UpDown()->setValue(3600);
    EXPECT_EQ(Edit2()->text(), "3.600");
    // The typed point is a separator and not a decimal sign, so this is 1500. In the next line the
    // comma is refused and the digits around it close up to 25.
    Type(QStringLiteral("1.500"));
    EXPECT_EQ(UpDown()->value(), 1500);
    Type(QStringLiteral("2,5"));
    EXPECT_EQ(Edit2()->text(), "25");
}

TEST_F(SetupFormTest, ARefusedWriteShowsTheErrorKeepsTheDialogAndAppliesNothing) {
    const QByteArray before = "[TaskTray]\nSignalVisible=1\nBattLevelVisible=1\nUpdateSec=10\n";
    Put(before);
    // Takes the write right from the file itself, so that loading still works and saving fails.
    ASSERT_TRUE(
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    Signal()->setChecked(false);
    UpDown()->setValue(30);
    Field(SetupFormControls::RecentMBField)->setValue(3072);

    // The click does not return before the box is closed, hence the helper.
    const TShownBox box = CloseBoxOf([&] { Button(SetupFormControls::OkButton)->click(); });
    EXPECT_EQ(box.Text, FPath + QStringLiteral(" に書き込めません"));
    EXPECT_EQ(box.Caption, QStringLiteral("エラー"));
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    // A failed OK must look as if it had not been pressed: the dialog stays, no signal goes out
    // and the file is untouched.
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(Get(), before);
    // What the user set is still there to try again.
    EXPECT_FALSE(Signal()->isChecked());
    EXPECT_EQ(UpDown()->value(), 30);
    EXPECT_EQ(Field(SetupFormControls::RecentMBField)->value(), 3072);
}

// The fixed size leaves the tabs little room, and the English words are longer: a caption would
// be cut, or run into its neighbour, and a letter taken twice would reach only one of its
// controls. The dialog may grow for the English; the Japanese keeps its width.
TEST_F(SetupFormTest, EveryTabShowsEveryCaptionWholeWithAltLettersOfTheirOwnInBothLanguages) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        // Comes before the form, which is built with the words in force. The fixture's FForm was
        // built in SetUp, so a form of this test's own is needed here.
        const TEnglishWords words(english);
        TSetupForm form(FPath, FAutoStart);
        auto* pages = Control<QTabWidget>(&form, SetupFormControls::Pages);
        // Taken from the whole dialog and not from one tab, because the Alt letters must differ
        // between the tabs and the buttons below them as well.
        const auto everyWidget = form.findChildren<QWidget*>();
        // With every limit set, and with none: the notes that say what a limit turns on.
        for (const char* limits :
             {"RecentMB=10000000\nMonthLteMB=9999999\nMonthMB=9999999\n", "RecentMB=0\n"}) {
            for (int index = 0; index < pages->count(); ++index) {
                SCOPED_TRACE(limits);
                // Equal evening times give the longest span text, with its note of 24 hours, and
                // 100 is the widest percentage: what fits now fits with shorter values.
                Put("[Quota]\n" + QByteArray(limits) +
                    "EveningFrom=13:00\nEveningTo=13:00\nLteGuard=1\nLteGuardPercent=100\n");
                // The file is read at showing, so a form already visible has to be hidden first to
                // take up the new limits.
                form.hide();
                form.show();
                pages->setCurrentIndex(index);
                // Lets the pending layout and show events run; sizes taken before them could be
                // stale.
                QApplication::processEvents();
                // A tab bar that needs more room than it has would put up scroll arrows and hide a
                // tab.
                EXPECT_LE(pages->tabBar()->sizeHint().width(), pages->width());
                QWidget* page = pages->widget(index);
                QList<QWidget*> shown;
                // Direct children only: the parts inside a field, such as a spin box's line edit,
                // overlap their parent by nature. Being siblings, the widgets also share one
                // coordinate system, so their rectangles can be compared as they are.
                for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // A note the form has hidden takes no room, so it may lie where another widget
                    // is.
                    if (!w->isHidden()) {
                        shown << w;
                    }
                }
                for (QWidget* w : shown) {
                    // Read as a property because labels, buttons and boxes have no common class
                    // with a text. A widget without one gives an empty string, which has no Alt
                    // letter either.
                    const QString text = w->property("text").toString();
                    const std::string name = (w->objectName() + " " + text).toStdString();
                    EXPECT_TRUE(page->rect().contains(w->geometry())) << name;
                    for (QWidget* other : shown) {
                        EXPECT_TRUE(other == w || !other->geometry().intersects(w->geometry()))
                            << name << " / " << other->objectName().toStdString();
                    }
                    // A text area scrolls: it needs no room of its own.
                    if (qobject_cast<QPlainTextEdit*>(w) == nullptr) {
                        // The size hint is the room the widget asks for to show its caption whole;
                        // less would cut it.
                        EXPECT_GE(w->width(), w->sizeHint().width()) << name;
                        EXPECT_GE(w->height(), w->sizeHint().height()) << name;
                    }
                    // For a caption such as "直近の日数(&D):" this is Alt+D.
                    const QKeySequence letter = QKeySequence::mnemonic(text);
                    if (letter.isEmpty()) {
                        continue;
                    }
                    for (QWidget* other : everyWidget) {
                        // Leaves out widgets that have no text property at all.
                        if (other != w && other->property("text").canConvert<QString>()) {
                            EXPECT_NE(QKeySequence::mnemonic(other->property("text").toString()),
                                      letter)
                                << name << " / " << other->objectName().toStdString();
                        }
                    }
                }
            }
        }
        // Growing for longer words must not make the dialog resizable.
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        if (!english) {
            EXPECT_EQ(form.width(), 308);
        }
    }
}

// The dialog shows the language the start reads and writes it only when another is chosen: a
// file never chosen in gets no key, and a value written by hand stays.
TEST_F(SetupFormTest, TheLanguageIsWrittenOnlyWhenAnotherIsChosen) {
    auto* box = Control<QComboBox>(FForm.get(), SetupFormControls::LanguageBox);
    ASSERT_NE(box, nullptr);
    struct TCase {
        const char* InFile;  // the section's Language key
        int Shown;           // the desktop's, Japanese, English
        int Chosen;
        const char* Written;  // "-": no key
    };
    const TCase cases[] = {
        {.InFile = "", .Shown = 0, .Chosen = 0, .Written = "-"},
        {.InFile = "", .Shown = 0, .Chosen = 1, .Written = "ja"},
        {.InFile = "", .Shown = 0, .Chosen = 2, .Written = "en"},
        {.InFile = "Language=en\n", .Shown = 2, .Chosen = 0, .Written = ""},
        {.InFile = "Language=ja\n", .Shown = 1, .Chosen = 2, .Written = "en"},
        {.InFile = "Language=ja\n", .Shown = 1, .Chosen = 1, .Written = "ja"},
        {.InFile = "Language=en_US\n", .Shown = 2, .Chosen = 2, .Written = "en_US"},
        {.InFile = "Language=fr\n", .Shown = 0, .Chosen = 0, .Written = "fr"},
        {.InFile = "Language=fr\n", .Shown = 0, .Chosen = 1, .Written = "ja"},
    };
    // Index 0 is the desktop's language, kept as an empty or missing key. Choosing it over "en"
    // empties the key; leaving it as shown writes nothing. So "en_US", shown as English, and "fr",
    // shown as the desktop's since the list does not have it, survive an OK that changes no
    // choice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InFile);
        SCOPED_TRACE(c.Chosen);
        Put("[TaskTray]\n" + QByteArray(c.InFile));
        FForm->show();
        EXPECT_EQ(box->currentIndex(), c.Shown);
        // Where Chosen equals Shown this changes nothing, which is the case of a user who leaves
        // the box alone.
        box->setCurrentIndex(c.Chosen);
        Button(SetupFormControls::OkButton)->click();
        EXPECT_TRUE(FForm->isHidden());
        // The default "-" tells a missing key from one with an empty value: both show as the
        // desktop's language, but only one leaves the file as it was.
        EXPECT_EQ(TSettingsFile(FPath).ReadString("TaskTray", "Language", "-"), c.Written);
    }

    // Each language under its own name in either language; only the desktop's is translated.
    const QStringList japanese{box->itemText(0), box->itemText(1), box->itemText(2)};
    EXPECT_EQ(japanese, QStringList({u"デスクトップの言語"_qs, u"日本語"_qs, u"English"_qs}));
    const TEnglishWords words;
    TSetupForm form(FPath, FAutoStart);
    auto* englishBox = Control<QComboBox>(&form, SetupFormControls::LanguageBox);
    EXPECT_EQ(
        QStringList({englishBox->itemText(0), englishBox->itemText(1), englishBox->itemText(2)}),
        QStringList({u"Desktop's language"_qs, u"日本語"_qs, u"English"_qs}));
}

// A setting that does nothing without its limit is greyed, with a note saying which limit turns it
// on; setting the limit brings it back at once.
TEST_F(SetupFormTest, WhatALimitTurnsOnIsGreyedWithANoteWhileTheLimitIsNone) {
    // Both guards are on in the file although their limits are none, so greyed boxes have
    // something to lose.
    Put("[Quota]\nRecentMB=0\nMonthLteMB=0\nLteGuard=1\nEveningGuard=1\n");
    FForm->show();
    QSpinBox* recent = Field(SetupFormControls::RecentMBField);
    QSpinBox* monthLte = Field(SetupFormControls::MonthLteMBField);
    const auto enabled = [&](const char* AName) {
        return Control<QWidget>(FForm.get(), AName)->isEnabled();
    };
    // isHidden() tells only whether the note itself was hidden. isVisible() would also be false
    // for a note on a tab that is not in front.
    const auto noted = [&](const char* AName) {
        return !Control<QLabel>(FForm.get(), AName)->isHidden();
    };
    struct TCase {
        const char* Name;
        int RecentMB, MonthLteMB;
        bool Evening, LteGuard;  // the settings each limit turns on, enabled
    };
    const TCase cases[] = {
        {.Name = "no limits", .RecentMB = 0, .MonthLteMB = 0, .Evening = false, .LteGuard = false},
        {.Name = "the recent limit",
         .RecentMB = 1000,
         .MonthLteMB = 0,
         .Evening = true,
         .LteGuard = false},
        {.Name = "the LTE limit",
         .RecentMB = 0,
         .MonthLteMB = 1000,
         .Evening = false,
         .LteGuard = true},
        {.Name = "both", .RecentMB = 1000, .MonthLteMB = 1000, .Evening = true, .LteGuard = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // No OK and no new showing between the cases: the change of the value alone has to switch
        // the fields. The order of the cases goes through both directions, on and off again.
        recent->setValue(c.RecentMB);
        monthLte->setValue(c.MonthLteMB);
        for (const char* name :
             {SetupFormControls::EveningBox, SetupFormControls::EveningFromField,
              SetupFormControls::EveningToField, SetupFormControls::EveningGuardBox}) {
            // The recent limit governs the evening's box, its two times and the evening guard; the
            // limit on the month's LTE governs the other guard alone. A note shows exactly while
            // its settings are greyed.
            EXPECT_EQ(enabled(name), c.Evening) << name;
        }
        EXPECT_EQ(noted("Label_EveningNote"), !c.Evening);
        EXPECT_EQ(noted("Label_EveningGuardNote"), !c.Evening);
        EXPECT_EQ(enabled(SetupFormControls::LteGuardBox), c.LteGuard);
        // The percentage needs its own box checked as well. LteGuard=1 in the file sees to that,
        // so only the limit decides here.
        EXPECT_EQ(enabled(SetupFormControls::LteGuardPercentField), c.LteGuard);
        EXPECT_EQ(noted("Label_LteGuardNote"), !c.LteGuard);
    }
    EXPECT_EQ(Control<QLabel>(FForm.get(), "Label_EveningNote")->text(),
              QStringLiteral("直近の上限を設定すると有効になります"));
    EXPECT_EQ(Control<QLabel>(FForm.get(), "Label_LteGuardNote")->text(),
              QStringLiteral("今月の LTE 上限を設定すると有効になります"));
    // Greyed, not changed: what was set is written as it was.
    recent->setValue(0);
    monthLte->setValue(0);
    Button(SetupFormControls::OkButton)->click();
    const TSettingsFile file(FPath);
    EXPECT_EQ(file.ReadString("Quota", "LteGuard", "?"), "1");
    EXPECT_EQ(file.ReadString("Quota", "EveningGuard", "?"), "1");
}

// Tab goes through every number field of the limits' and the guards' tabs; only the interval's
// field is reached by a click or its label's letter alone.
TEST_F(SetupFormTest, TabReachesEveryNumberFieldButTheIntervals) {
    // A greyed field takes no focus. The limits and the guard are set so that the percentage of
    // the LTE guard can be reached too.
    Put("[Quota]\nRecentMB=1000\nMonthLteMB=1000\nLteGuard=1\n");
    auto* pages = Control<QTabWidget>(FForm.get(), SetupFormControls::Pages);
    FForm->show();
    FForm->activateWindow();
    // Key focus needs an active window; without it focusWidget() could be null below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    QSet<QString> reached;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // Starts each tab's round from the tabs themselves, whatever had the focus on the tab
        // before.
        pages->setFocus(Qt::TabFocusReason);
        // A fixed number of presses instead of a search for the end of the round: going round more
        // than once does no harm, as the names are kept in a set.
        for (int i = 0; i < 40; ++i) {
            // Stops the test here, as the next line would send a key to a null widget.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Goes up from the focused widget, so that a spin box counts also when a part inside
            // it has the focus.
            for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
                if (qobject_cast<QSpinBox*>(w) != nullptr) {
                    reached << w->objectName();
                }
            }
        }
    }
    for (const char* name :
         {SetupFormControls::RecentDaysField, SetupFormControls::RecentMBField,
          SetupFormControls::MonthLteMBField, SetupFormControls::MonthMBField,
          SetupFormControls::AlertPercentField, SetupFormControls::LteGuardPercentField}) {
        EXPECT_TRUE(reached.contains(QLatin1String(name))) << name;
    }
    EXPECT_FALSE(reached.contains(QLatin1String(SetupFormControls::UpdateSecField)));
}

// Loads the guards, changes them, saves them, and checks that the percentage is enabled just while
// its box is checked.
TEST_F(SetupFormTest, TheGuardsLoadAndSaveAndThePercentFollowsItsBox) {
    auto* lte = Control<QCheckBox>(FForm.get(), SetupFormControls::LteGuardBox);
    QSpinBox* percent = Field(SetupFormControls::LteGuardPercentField);
    auto* evening = Control<QCheckBox>(FForm.get(), SetupFormControls::EveningGuardBox);
    ASSERT_TRUE(lte && percent && evening);
    EXPECT_EQ(percent->minimum(), 1);
    EXPECT_EQ(percent->maximum(), 100);
    struct TCase {
        const char* InFile;  // the section's guard keys
        bool Lte;
        int Percent;
        bool Evening;
        // Run after the loaded state has been checked and before OK. It holds references to the
        // widgets above, which serve all the cases.
        std::function<void()> Change;
        const char* Written;  // LteGuard/LteGuardPercent/EveningGuard
    };
    const TCase cases[] = {
        {.InFile = "",
         .Lte = false,
         .Percent = 95,
         .Evening = false,
         .Change = [] {},
         .Written = "0/95/0"},
        {.InFile = "LteGuard=1\nLteGuardPercent=90\nEveningGuard=1\n",
         .Lte = true,
         .Percent = 90,
         .Evening = true,
         .Change = [] {},
         .Written = "1/90/1"},
        {.InFile = "",
         .Lte = false,
         .Percent = 95,
         .Evening = false,
         .Change =
             [&] {
                 lte->setChecked(true);
                 percent->setValue(80);
                 evening->setChecked(true);
             },
         .Written = "1/80/1"},
        {.InFile = "LteGuard=1\nEveningGuard=1\n",
         .Lte = true,
         .Percent = 95,
         .Evening = true,
         .Change =
             [&] {
                 lte->setChecked(false);
                 evening->setChecked(false);
             },
         .Written = "0/95/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InFile);
        // With both limits set the guards are not greyed for want of a limit, so what is seen
        // below comes from the box alone.
        Put("[Quota]\nRecentMB=1000\nMonthLteMB=1000\n" + QByteArray(c.InFile));
        FForm->show();
        EXPECT_EQ(lte->isChecked(), c.Lte);
        EXPECT_EQ(percent->value(), c.Percent);
        EXPECT_EQ(percent->isEnabled(), c.Lte);
        EXPECT_EQ(evening->isChecked(), c.Evening);
        c.Change();
        // Checked again after the change: the percentage must follow at once, not only at the next
        // showing.
        EXPECT_EQ(percent->isEnabled(), lte->isChecked());
        // Its caption and its unit are greyed with it.
        for (const QLabel* label : percent->parentWidget()->findChildren<QLabel*>()) {
            if (label->buddy() == percent || label->text() == u"%") {
                EXPECT_EQ(label->isEnabled(), percent->isEnabled()) << label->text().toStdString();
            }
        }
        Button(SetupFormControls::OkButton)->click();
        const TSettingsFile file(FPath);
        // One string for the three keys, in the order of Written. A "?" in it means that the key
        // was not written.
        EXPECT_EQ(QStringList({file.ReadString("Quota", "LteGuard", "?"),
                               file.ReadString("Quota", "LteGuardPercent", "?"),
                               file.ReadString("Quota", "EveningGuard", "?")})
                      .join(u'/'),
                  c.Written);
    }
}

// A missing key and an empty one differ: without keys the evening is on from 18:00 to 2:00, while
// empty keys mean that there is none. The span names the next day when the end is not later than
// the start, so 19:30 to 23:45 goes without it, and equal times run 24 hours into the next day.
TEST_F(SetupFormTest, TheEveningTimesLoadAndSaveAndTheBoxTurnsTheEveningOff) {
    auto* box = Control<QCheckBox>(FForm.get(), SetupFormControls::EveningBox);
    auto* from = Control<QTimeEdit>(FForm.get(), SetupFormControls::EveningFromField);
    auto* to = Control<QTimeEdit>(FForm.get(), SetupFormControls::EveningToField);
    auto* span = Control<QLabel>(FForm.get(), SetupFormControls::EveningSpanLabel);
    ASSERT_TRUE(box && from && to && span);
    struct TCase {
        const char* InFile;  // the section's evening keys
        bool Checked;
        QTime From, To;  // as the fields show them
        std::function<void()> Change;
        const char* Written;
        const char* Span;  // the span shown once changed
    };
    const TCase cases[] = {
        {.InFile = "",
         .Checked = true,
         .From = QTime(18, 0),
         .To = QTime(2, 0),
         .Change = [] {},
         .Written = "18:00/02:00",
         .Span = "夜の制限: 18:00～翌2:00"},
        {.InFile = "EveningFrom=19:30\nEveningTo=01:00\n",
         .Checked = true,
         .From = QTime(19, 30),
         .To = QTime(1, 0),
         .Change = [&] { to->setTime(QTime(23, 45)); },
         .Written = "19:30/23:45",
         .Span = "夜の制限: 19:30～23:45"},
        // No evening: the fields keep the usual times, greyed, until the box is checked.
        {.InFile = "EveningFrom=\nEveningTo=\n",
         .Checked = false,
         .From = QTime(18, 0),
         .To = QTime(2, 0),
         .Change = [] {},
         .Written = "/",
         .Span = "夜の速度制限は見込みません"},
        {.InFile = "EveningFrom=\nEveningTo=\n",
         .Checked = false,
         .From = QTime(18, 0),
         .To = QTime(2, 0),
         .Change =
             [&] {
                 box->setChecked(true);
                 from->setTime(QTime(17, 0));
             },
         .Written = "17:00/02:00",
         .Span = "夜の制限: 17:00～翌2:00"},
        {.InFile = "EveningFrom=20:00\nEveningTo=03:00\n",
         .Checked = true,
         .From = QTime(20, 0),
         .To = QTime(3, 0),
         .Change = [&] { box->setChecked(false); },
         .Written = "/",
         .Span = "夜の速度制限は見込みません"},
        // Equal times: 24 hours, kept as they are.
        {.InFile = "EveningFrom=13:00\nEveningTo=13:00\n",
         .Checked = true,
         .From = QTime(13, 0),
         .To = QTime(13, 0),
         .Change = [] {},
         .Written = "13:00/13:00",
         .Span = "夜の制限: 13:00～翌13:00 (24時間)"},
        {.InFile = "",
         .Checked = true,
         .From = QTime(18, 0),
         .To = QTime(2, 0),
         .Change = [&] { to->setTime(QTime(18, 0)); },
         .Written = "18:00/18:00",
         .Span = "夜の制限: 18:00～翌18:00 (24時間)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InFile);
        // The recent limit is needed, as without it the evening's fields would be greyed whatever
        // the box says.
        Put("[Quota]\nRecentMB=1000\n" + QByteArray(c.InFile));
        FForm->show();
        EXPECT_EQ(box->isChecked(), c.Checked);
        EXPECT_EQ(from->isEnabled(), c.Checked);
        EXPECT_EQ(to->isEnabled(), c.Checked);
        // Holds with the box off too: the fields then show the usual times, ready for when it is
        // checked.
        EXPECT_EQ(from->time(), c.From);
        EXPECT_EQ(to->time(), c.To);
        EXPECT_EQ(from->displayFormat(), "HH:mm");
        c.Change();
        EXPECT_EQ(from->isEnabled(), box->isChecked());
        // The label follows the change before OK, so the user sees the span that would be saved.
        EXPECT_EQ(span->text(), QString::fromUtf8(c.Span));
        Button(SetupFormControls::OkButton)->click();
        const TSettingsFile file(FPath);
        // Just "/" stands for two empty values, the written form of no evening. A key that was
        // missing would give a "?".
        EXPECT_EQ(file.ReadString("Quota", "EveningFrom", "?") + u'/' +
                      file.ReadString("Quota", "EveningTo", "?"),
                  c.Written);
    }

    // The English puts the span after its caption too.
    Put("[Quota]\nRecentMB=1000\nEveningFrom=19:30\nEveningTo=01:00\n");
    const TEnglishWords words;
    TSetupForm english(FPath, FAutoStart);
    english.show();
    // Holds the times just put into the file, so that the expected text comes from the same
    // function as the span and only the words before it are spelled out here.
    TQuotaSettings q;
    q.EveningFrom = QTime(19, 30);
    q.EveningTo = QTime(1, 0);
    EXPECT_EQ(Control<QLabel>(&english, SetupFormControls::EveningSpanLabel)->text(),
              u"Evening slowdown: "_qs + EveningSpanCaption(q));
}

// The folder is opened although nothing was put into the settings file; the button neither needs
// the file nor closes the dialog.
TEST_F(SetupFormTest, OpensTheSettingsFolderWithoutTheFile) {
    FForm->show();
    Button(SetupFormControls::OpenFolderButton)->click();
    EXPECT_EQ(FOpened, QStringList{FDir.path()});
    EXPECT_TRUE(FForm->isVisible());
}

// The login box is backed by the entry file and not by a settings key, so OK has two files to
// write, and a refusal of one must hold back the other.
TEST_F(SetupFormTest, TheLoginBoxWritesTheEntryOnOkAndARefusalWritesNothingAtAll) {
    QCheckBox* login = Control<QCheckBox>(FForm.get(), SetupFormControls::AutoStartBox);
    FForm->show();
    EXPECT_FALSE(login->isChecked());
    login->setChecked(true);
    Button(SetupFormControls::OkButton)->click();
    EXPECT_TRUE(FAutoStart.Enabled());
    // The same form shown again reads the state from the entry.
    FForm->show();
    EXPECT_TRUE(login->isChecked());

    // A read-only folder: the error names the entry, and the settings stay as they were.
    const QByteArray before = Get();
    // Only the entry's folder is locked; the settings file could still be written. Removing the
    // entry needs the write right on that folder.
    ASSERT_TRUE(
        QFile::setPermissions(FDir.filePath("autostart"), QFile::ReadOwner | QFile::ExeOwner));
    login->setChecked(false);
    // A change to the settings along with the login box: if it reached the file in spite of the
    // refusal, the last check would find UpdateSec=30.
    UpDown()->setValue(30);
    const TShownBox box = CloseBoxOf([&] { Button(SetupFormControls::OkButton)->click(); });
    // Given back before the checks, so that the temporary folder can be removed however they end.
    QFile::setPermissions(FDir.filePath("autostart"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(box.Text, FAutoStart.FileName + QStringLiteral(" に書き込めません"));
    EXPECT_TRUE(FForm->isVisible());
    // The entry that could not be removed is whole and still starts the program.
    EXPECT_TRUE(FAutoStart.Enabled());
    EXPECT_EQ(Get(), before);
}

}  // namespace
