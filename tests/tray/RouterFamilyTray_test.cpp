/*
 * Runs the form against several simulated router models and compares the tray icon, its tool tip
 * and its menu with what the model sends. Model sets the simulator's state, then a poll or an
 * opening of the menu makes the form take it up, and the tests read the result back from the
 * form's named controls. The drawing test builds a new client and form for each row. The menu test
 * keeps one form and changes the model under it.
 */
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include "common/NetworkColors.h"
#include "router/RouterCodes.h"
#include "sim/SimModels.h"
#include "support/ControlNames.h"
#include "support/HideFormFixture.h"
#include "tray/PollRules.h"
#include "tray/TrayIconPainter.h"

// The tray against the other routers the simulator plays: the drawing, the hint and the menu.
namespace {

QSystemTrayIcon* FamilyTrayIcon(const THideForm& AForm) {
    return Control<QSystemTrayIcon>(&AForm, HideFormControls::TrayIcon);
}

// The fixed format matters because the result is compared as a whole image with an expected
// picture converted to the same format.
QImage FamilyShownImage(const THideForm& AForm) {
    return FamilyTrayIcon(AForm)->icon().pixmap(16, 16).toImage().convertToFormat(
        QImage::Format_ARGB32);
}

class RouterFamilyTrayTest : public HideFormTest {
protected:
    // The state is reset before the model is applied, so nothing of an earlier model remains, and
    // AChange runs last so that it can override the model's values. A failed ASSERT_TRUE leaves
    // only the inner lambda: AChange is then skipped, but the test itself goes on.
    void Model(const char* AName, const std::function<void(TSimRouterState&)>& AChange = {}) {
        Router([&](TSimRouterState& s) {
            s = TSimRouterState{};
            ASSERT_TRUE(ApplySimModel(s, QString::fromLatin1(AName)));
            if (AChange) {
                AChange(s);
            }
        });
    }
};

TEST_F(RouterFamilyTrayTest, EachModelIsDrawnAndNamedByWhatItSends) {
    struct TCase {
        const char* Name;
        const char* Model;
        std::function<void(TSimRouterState&)> Change;
        int Signal, Bars, Batt, Net;  // what the picture shows
        const char* Hint;
        QColor Color;  // of the strongest lit bar
    };
    const TCase cases[] = {
        {.Name = "home router",
         .Model = "lte-home",
         .Change = {},
         .Signal = 5,
         .Bars = 5,
         .Batt = -1,
         .Net = NetLte,
         .Hint = "LTE (Example Mobile)",
         .Color = LteColor},
        {.Name = "pocket router",
         .Model = "lte-pocket",
         .Change = {},
         .Signal = 4,
         .Bars = 5,
         .Batt = 80,
         .Net = NetLte,
         .Hint = "LTE (Example Mobile)",
         .Color = LteColor},
        {.Name = "3G, three of five",
         .Model = "lte-home",
         .Change =
             [](TSimRouterState& s) {
                 // Only the type and the level change. The operator stays the home router's and
                 // still appears in the hint.
                 s.NetworkTypeEx = QStringLiteral("46");
                 s.SignalIcon = 3;
             },
         .Signal = 3,
         .Bars = 5,
         .Batt = -1,
         .Net = Net3G,
         .Hint = "3G (Example Mobile)",
         .Color = Net3GColor},
        {.Name = "a type no table knows",
         .Model = "lte-home",
         .Change = [](TSimRouterState& s) { s.NetworkTypeEx = QStringLiteral("123"); },
         .Signal = 5,
         .Bars = 5,
         .Batt = -1,
         .Net = NetUnknownTypeBase + 123,
         .Hint = "種別 123 (Example Mobile)",
         .Color = OtherNetColor},
        {.Name = "no operator on the HWD15",
         .Model = "hwd15",
         .Change = {},
         .Signal = 4,
         .Bars = 4,
         .Batt = 80,
         .Net = NetWimax2,
         .Hint = "WiMAX2+",
         .Color = Wimax2Color},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new client each time, whose answer cache knows no other model.
        FForm.reset();
        // This assignment destroys the previous worker, so the form has to be reset before it and
        // not after.
        FWorker = std::make_unique<THWD15Worker>(std::make_unique<THWD15>(FSim.HostPort()));
        Model(c.Model, c.Change);
        Poll();
        const QImage shown = FamilyShownImage(Form());
        EXPECT_EQ(shown,
                  TransparentImage(DrawTrayImage(c.Signal, c.Bars, c.Batt, c.Net), TrayTransColor)
                      .convertToFormat(QImage::Format_ARGB32));
        // Only the first line of the tool tip is compared. It holds the network name with the
        // operator in brackets, or the name alone when the model sends no operator.
        EXPECT_EQ(FamilyTrayIcon(Form())->toolTip().section(u'\n', 0, 0),
                  QString::fromUtf8(c.Hint));
        // The last bar of five (columns 13-14) or four (12-14) stands up to row 0.
        const int x = c.Bars == 5 ? 13 : 12;
        // Row 1 is reached by the last bar alone. With three of five that bar is grey, so the 3G
        // colour is covered by the whole-picture comparison above.
        EXPECT_EQ(QColor(shown.pixel(x, 1)), c.Signal >= c.Bars ? c.Color : QColor(128, 128, 128));
        // No battery: row 15 carries nothing.
        EXPECT_EQ(qAlpha(shown.pixel(0, 15)) != 0, c.Batt >= 0);
    }
}

TEST_F(RouterFamilyTrayTest, AMenuWithoutModesGreysThemWithItsReasonAndSendsNoSwitch) {
    Model("lte-home");
    THideForm& form = Form();
    QAction* items[] = {Control<QAction>(&form, HideFormControls::HighSpeedItem),
                        Control<QAction>(&form, HideFormControls::HighSpeedPlusItem),
                        Control<QAction>(&form, HideFormControls::NoLimitItem)};
    // The action exists on the form even while the menu does not list it, so it can be looked up
    // before the first opening.
    QAction* reason = Control<QAction>(&form, "pop_ModeNone");
    QMenu* menu = Control<QMenu>(&form, HideFormControls::Menu);
    EXPECT_FALSE(menu->actions().contains(reason));
    // The spy has to exist before the menu opens, or an update signalled during the call would be
    // missed.
    QSignalSpy updated(&form, &THideForm::ModeItemsUpdated);
    form.PopupMenu1Popup();
    ASSERT_TRUE(updated.wait(10000));
    for (QAction* a : items) {
        EXPECT_FALSE(a->isEnabled());
        EXPECT_FALSE(a->isChecked());
    }
    // Right below the three items, once however often the menu opens.
    const QList<QAction*> shown = menu->actions();
    // indexOf gives -1 for an absent action, so this also fails when the reason is not in the
    // menu.
    EXPECT_EQ(shown.indexOf(reason), shown.indexOf(items[2]) + 1);
    EXPECT_FALSE(reason->isEnabled());
    EXPECT_EQ(reason->text(), NoModeApiReason);
    EXPECT_EQ(form.LastWimaxMode(), ModeUnsupported);

    // A mode word is not carried out: nothing is posted.
    FSim.ClearLog();
    // The log is cleared first, so it holds only what follows the macro. One request must arrive,
    // and a full menu update then runs before the log is read, which gives a late POST time to
    // show up.
    form.RoamletExecuteMacro({"/M=NL"});
    ASSERT_TRUE(FSim.WaitForRequests(1));
    QSignalSpy again(&form, &THideForm::ModeItemsUpdated);
    form.PopupMenu1Popup();
    ASSERT_TRUE(again.wait(10000));
    EXPECT_EQ(menu->actions().count(reason), 1);
    for (const TSimRequest& r : FSim.Requests()) {
        EXPECT_NE(r.Method, "POST") << r.Path.toStdString();
    }

    // Back on the HWD15 the items come back and the reason goes.
    Model("hwd15");
    // The form and its client are the same as before, so this shows that the greyed state is
    // undone by the next menu update alone.
    QSignalSpy back(&form, &THideForm::ModeItemsUpdated);
    form.PopupMenu1Popup();
    ASSERT_TRUE(back.wait(10000));
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(menu->actions().contains(reason));
}

}  // namespace
