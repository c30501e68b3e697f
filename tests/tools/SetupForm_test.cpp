#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/CommonLib.h"
#include "shell/SettingsFile.h"
#include "support/AppEnvironment.h"
#include "support/IniFileFixture.h"
#include "tools/SetupForm.h"

namespace {

// The dialog on a settings file of its own; opening the folder is only recorded.
class SetupFormTest : public IniFileFixture {
protected:
    void SetUp() override {
        FForm = std::make_unique<TSetupForm>(Path, FAutoStart);
        FForm->SetFolderOpener([this](const QString& AFolder) { FOpened << AFolder; });
    }

    template <typename T>
    T* Child(const char* AName) const {
        T* w = FForm->findChild<T*>(QLatin1String(AName));
        EXPECT_NE(w, nullptr) << AName;
        return w;
    }
    QCheckBox* Signal() const { return Child<QCheckBox>("CheckBox_ShowSignal"); }
    QCheckBox* Batt() const { return Child<QCheckBox>("CheckBox_ShowBattLevel"); }
    QSpinBox* UpDown() const { return Child<QSpinBox>("UpDown_UpdateSec"); }
    QLineEdit* Edit2() const { return Child<QLineEdit>("Edit2"); }
    QPushButton* Button(const char* AName) const { return Child<QPushButton>(AName); }

    // Types into the interval field as a user would, over what it shows.
    void Type(const QString& AText) {
        Edit2()->selectAll();
        QTest::keyClick(Edit2(), Qt::Key_Backspace);
        QTest::keyClicks(Edit2(), AText);
    }

    TAutoStart FAutoStart{Dir.filePath("autostart/roamlet.desktop"), "/usr/bin/roamlet"};
    std::unique_ptr<TSetupForm> FForm;
    QStringList FOpened;
};

// Runs AAction and closes the message box it opens, giving the box's caption, icon and text.
struct TShownBox {
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};
TShownBox CloseBoxOf(const std::function<void()>& AAction) {
    TShownBox shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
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
    EXPECT_EQ(f.size(), QSize(308, 232));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(f.x() - desk.x(), desk.right() - (f.x() + f.width() - 1), 1);
    EXPECT_NEAR(f.y() - desk.y(), desk.bottom() - (f.y() + f.height() - 1), 1);
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_TRUE(flags & Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto* pages = Child<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->widget(0)->objectName(), "TabSheet3");
    EXPECT_EQ(pages->tabText(0), QStringLiteral("タスクトレイ"));
    EXPECT_EQ(pages->widget(1)->objectName(), "TabSheet1");
    EXPECT_EQ(pages->tabText(1), QStringLiteral("その他"));

    QSpinBox* upDown = UpDown();
    EXPECT_EQ(upDown->minimum(), 5);
    EXPECT_EQ(upDown->maximum(), 3600);
    EXPECT_EQ(upDown->singleStep(), 1);
    EXPECT_TRUE(upDown->alignment() & Qt::AlignRight);
    EXPECT_FALSE(upDown->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Edit2()->parent(), upDown);

    auto* memo = Child<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->toPlainText().split(u'\n').value(1), GetApplicationVersion());
    EXPECT_FALSE(GetApplicationVersion().isEmpty());
}

TEST_F(SetupFormTest, EnterAndEscapePressNoButton) {
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    for (const char* name : {"Button1", "Button2", "Button3", "Button4"}) {
        EXPECT_FALSE(Button(name)->isDefault() || Button(name)->autoDefault()) << name;
    }
    QTest::keyClick(Button("Button1"), Qt::Key_Return);
    QTest::keyClick(Button("Button2"), Qt::Key_Enter);
    QTest::keyClick(FForm.get(), Qt::Key_Escape);
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(applied.count(), 0);
    EXPECT_FALSE(QFile::exists(Path));
}

TEST_F(SetupFormTest, NoSettingsFileShowsDefaultsAndOkWritesThem) {
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    EXPECT_TRUE(Signal()->isChecked());
    EXPECT_TRUE(Batt()->isChecked());
    EXPECT_EQ(UpDown()->value(), 10);
    EXPECT_EQ(Edit2()->text(), "10");

    Button("Button1")->click();
    EXPECT_EQ(get(), "[TaskTray]\r\nSignalVisible=1\r\nBattLevelVisible=1\r\nUpdateSec=10\r\n");
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(FForm->isHidden());
}

TEST_F(SetupFormTest, OkWritesEveryKeyEvenWhenUnchanged) {
    put("[TaskTray]\nUpdateSec=0x1E\nOther=x\n");
    FForm->show();
    EXPECT_EQ(UpDown()->value(), 30);
    Signal()->setChecked(false);
    Button("Button1")->click();
    EXPECT_EQ(get(), "[TaskTray]\nUpdateSec=30\nOther=x\nSignalVisible=0\nBattLevelVisible=1\n");
}

TEST_F(SetupFormTest, CancelAndCloseWriteNothingAndTheNextShowingReloads) {
    put("[TaskTray]\nSignalVisible=0\nBattLevelVisible=1\nUpdateSec=30\n");
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    EXPECT_FALSE(Signal()->isChecked());
    EXPECT_TRUE(Batt()->isChecked());
    EXPECT_EQ(UpDown()->value(), 30);

    Signal()->setChecked(true);
    Batt()->setChecked(false);
    UpDown()->stepBy(5);
    Button("Button2")->click();
    EXPECT_TRUE(FForm->isHidden());

    FForm->show();
    EXPECT_FALSE(Signal()->isChecked());
    EXPECT_TRUE(Batt()->isChecked());
    EXPECT_EQ(UpDown()->value(), 30);

    UpDown()->stepBy(1);
    EXPECT_TRUE(FForm->close());
    EXPECT_TRUE(FForm->isHidden());
    EXPECT_EQ(get(), "[TaskTray]\nSignalVisible=0\nBattLevelVisible=1\nUpdateSec=30\n");
    EXPECT_EQ(applied.count(), 0);

    // A value written meanwhile, here by hand, shows at the next showing.
    put("[TaskTray]\nUpdateSec=45\n");
    FForm->show();
    EXPECT_EQ(UpDown()->value(), 45);
}

TEST_F(SetupFormTest, OnlyTypedNumbersInRangeAreTaken) {
    struct Case {
        const char* typed;
        const char* shown;  // what the field holds after typing
        const char* written;
    };
    const Case cases[] = {
        {"30", "30", "30"},     {"4", "4", "20"},  // below the range: not taken
        {"", "", "20"},                            // empty: not taken
        {"3601", "360", "360"},  // the last digit is refused; 360 was taken on the way
        {"9999", "999", "999"}, {"-7", "7", "7"},  // no sign can be typed
        {"1 0", "10", "10"},
    };
    for (const Case& c : cases) {
        put("[TaskTray]\nUpdateSec=15\n");
        FForm->show();
        EXPECT_EQ(Edit2()->text(), "15") << "left from before " << c.typed;
        UpDown()->stepBy(5);  // the arrows make it 20
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(Edit2()->text(), c.shown) << c.typed;
        Button("Button1")->click();
        EXPECT_EQ(get(), "[TaskTray]\nUpdateSec=" + QByteArray(c.written) +
                             "\nSignalVisible=1\nBattLevelVisible=1\n")
            << c.typed;
        EXPECT_TRUE(FForm->isHidden());
    }
}

TEST_F(SetupFormTest, ArrowsStayWithinTheRange) {
    put("[TaskTray]\nUpdateSec=6\n");
    FForm->show();
    UpDown()->stepBy(-3);
    EXPECT_EQ(UpDown()->value(), 5);
    UpDown()->stepBy(5000);
    EXPECT_EQ(UpDown()->value(), 3600);
}

TEST_F(SetupFormTest, AHandEditedIntervalOutsideTheRangeShowsAndIsWrittenAsItsNearestEnd) {
    const struct {
        const char* inFile;
        int shown;
    } cases[] = {{"0", 5}, {"-3", 5}, {"4", 5}, {"3601", 3600}, {"0x7fffffff", 3600}};
    for (const auto& c : cases) {
        put("[TaskTray]\nUpdateSec=" + QByteArray(c.inFile) + "\n");
        FForm->show();
        EXPECT_EQ(UpDown()->value(), c.shown) << c.inFile;
        Button("Button1")->click();
        EXPECT_EQ(TSettingsFile(Path).ReadInteger("TaskTray", "UpdateSec", -1), c.shown)
            << c.inFile;
    }
}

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
    Type(QStringLiteral("1.500"));
    EXPECT_EQ(UpDown()->value(), 1500);
    Type(QStringLiteral("2,5"));
    EXPECT_EQ(Edit2()->text(), "25");
}

TEST_F(SetupFormTest, ARefusedWriteShowsTheErrorKeepsTheDialogAndAppliesNothing) {
    const QByteArray before = "[TaskTray]\nSignalVisible=1\nBattLevelVisible=1\nUpdateSec=10\n";
    put(before);
    ASSERT_TRUE(
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QSignalSpy applied(FForm.get(), &TSetupForm::UpdateSettingsRequested);
    FForm->show();
    Signal()->setChecked(false);
    UpDown()->setValue(30);

    const TShownBox box = CloseBoxOf([&] { Button("Button1")->click(); });
    EXPECT_EQ(box.Text, Path + QStringLiteral(" に書き込めません"));
    EXPECT_EQ(box.Caption, QStringLiteral("エラー"));
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(get(), before);
    // What the user set is still there to try again.
    EXPECT_FALSE(Signal()->isChecked());
    EXPECT_EQ(UpDown()->value(), 30);
}

TEST_F(SetupFormTest, OpensTheSettingsFolderWithoutTheFile) {
    FForm->show();
    Button("Button3")->click();
    EXPECT_EQ(FOpened, QStringList{Dir.path()});
    EXPECT_TRUE(FForm->isVisible());
}

TEST_F(SetupFormTest, TheLoginBoxWritesTheEntryOnOkAndARefusalWritesNothingAtAll) {
    QCheckBox* login = Child<QCheckBox>("CheckBox_AutoStart");
    FForm->show();
    EXPECT_FALSE(login->isChecked());
    login->setChecked(true);
    Button("Button1")->click();
    EXPECT_TRUE(FAutoStart.Enabled());
    FForm->show();
    EXPECT_TRUE(login->isChecked());

    // A read-only folder: the error names the entry, and the settings stay as they were.
    const QByteArray before = get();
    ASSERT_TRUE(QFile::setPermissions(Dir.filePath("autostart"), QFile::ReadOwner | QFile::ExeOwner));
    login->setChecked(false);
    UpDown()->setValue(30);
    const TShownBox box = CloseBoxOf([&] { Button("Button1")->click(); });
    QFile::setPermissions(Dir.filePath("autostart"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(box.Text, FAutoStart.FileName + QStringLiteral(" に書き込めません"));
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_TRUE(FAutoStart.Enabled());
    EXPECT_EQ(get(), before);
}

}  // namespace
