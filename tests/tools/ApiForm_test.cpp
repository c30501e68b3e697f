/*
 * Drives the API console window as a user would and checks both what it shows and what a simulated
 * router receives. A click or a tree selection makes the form hand a job to FWorker; the worker
 * talks to FSim, and the answer comes back through the event loop into a memo or a message, which
 * the fixture records instead of opening a box. Tests therefore wait for RequestFinished before
 * they look at results, and clear the simulator's log when earlier traffic would blur the
 * comparison. Faults set on the simulator hold a request in flight, so that queueing, ending and
 * closing can be tested at a known moment.
 */
#include "tools/ApiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "support/ControlNames.h"
#include "support/Controls.h"
#include "support/EnglishWords.h"
#include "support/WindowFixture.h"

namespace {

const QByteArray Declaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";
// The last path begins with a slash, so its first part is empty and it gets a top-level node with
// no text beside "api". The lines end in CRLF, which must not show up in the leaf names.
const QByteArray StandardList =
    "api/monitoring/status\r\napi/monitoring/month_statistics\r\napi/wimax/status\r\n/api/x\r\n";

// One message the form wanted to show, as passed to the function set with SetMessageFunc().
struct TMessage {
    QString Text;
    QMessageBox::Icon Kind;
};

QPushButton* Button(const TApiForm& AForm, const char* AName) {
    return Control<QPushButton>(&AForm, AName);
}
QPlainTextEdit* Memo(const TApiForm& AForm, const char* AName) {
    return Control<QPlainTextEdit>(&AForm, AName);
}
QLineEdit* Edit(const TApiForm& AForm, const char* AName) {
    return Control<QLineEdit>(&AForm, AName);
}
QTreeWidget* Tree(const TApiForm& AForm) {
    return Control<QTreeWidget>(&AForm, ApiFormControls::PathTree);
}

// Holds one console per test, made by the first call of Form(), on top of the worker, simulator
// and configuration folder of the base fixture. Tests that need several consoles build them
// locally and leave FForm empty.
class ApiFormTest : public TWindowFixture {
protected:
    void TearDown() override {
        // The form works on *FWorker, so it goes before the base fixture tears down its own parts.
        FForm.reset();
        TWindowFixture::TearDown();
    }

    QString ListFile() const { return FConfig.filePath(u"roamlet.api"_qs); }
    // Replaces the whole file. A failed ASSERT here leaves only this function, not the test that
    // called it.
    void WriteList(const QByteArray& ABytes) {
        QFile file(ListFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ABytes);
    }
    // The console, shown, on the given list file.
    TApiForm& Form(const QByteArray& AList = StandardList) {
        // AList counts only for the call that creates the form; later calls return the same form
        // and ignore it. The message function is set before show(), since the list is read on
        // showing and a complaint about it would come then.
        if (!FForm) {
            WriteList(AList);
            FForm = std::make_unique<TApiForm>(*FWorker, ListFile());
            FForm->SetMessageFunc([this](const QString& AMsg, QMessageBox::Icon AKind) {
                FMessages.append({AMsg, AKind});
            });
            FForm->show();
        }
        return *FForm;
    }
    // Runs AAction, which starts one request, and waits for its answer.
    void Request(const std::function<void()>& AAction) {
        // wait() counts only signals emitted after it is called, so the answer must come through
        // the event loop and not from within AAction.
        QSignalSpy finished(FForm.get(), &TApiForm::RequestFinished);
        AAction();
        ASSERT_TRUE(finished.wait(10000));
        // The busy pointer goes back once nothing is pending, so this helper doesn't fit while
        // another request is still in flight.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // A session, as the tray's polls keep one in the running program.
    void Session() {
        bool done = false;
        // Without a session the first request of a test would fetch one itself, and those extra
        // paths would stand in the log. The log is cleared afterwards for the same reason.
        FWorker->Run(
            nullptr, TRouterJobKind::Command, [](THWD15& c) { c.ApiGetToken(); },
            [&done] { done = true; });
        ASSERT_TRUE(WaitUntil([&] { return done; }));
        FSim.ClearLog();
    }
    // Walks down from the top level, one node for each part between slashes. "/api/x" gives the
    // parts "", "api" and "x", and an empty path gives the single part "", which is the top-level
    // node without text. A missing node is recorded as a failure and gives null.
    QTreeWidgetItem* Item(const QString& APath) {
        QTreeWidgetItem* found = nullptr;
        for (const QString& text : APath.split(u'/')) {
            const int count = found ? found->childCount() : Tree(Form())->topLevelItemCount();
            QTreeWidgetItem* next = nullptr;
            // Stops at the first child with the wanted text, so of equal names the upper one is
            // taken.
            for (int i = 0; i < count && next == nullptr; ++i) {
                QTreeWidgetItem* item = found ? found->child(i) : Tree(Form())->topLevelItem(i);
                next = item->text(0) == text ? item : nullptr;
            }
            if (next == nullptr) {
                ADD_FAILURE() << "no node " << APath.toStdString();
                return nullptr;
            }
            found = next;
        }
        return found;
    }
    void Select(const QString& APath) { Tree(Form())->setCurrentItem(Item(APath)); }

    std::unique_ptr<TApiForm> FForm;
    QList<TMessage> FMessages;
};

TEST_F(ApiFormTest, StartsOnGetWithTheTreeLoadedAndOnlyTheFirstTopLevelNodeExpanded) {
    TApiForm& form = Form();
    EXPECT_EQ(form.windowTitle(), u"API接続"_qs);
    EXPECT_EQ(Control<QTabWidget>(&form, ApiFormControls::Pages)->currentIndex(), 0);
    EXPECT_TRUE(Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->isChecked());
    EXPECT_EQ(Edit(form, ApiFormControls::PasswordEdit)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Edit(form, ApiFormControls::PathEdit)->isReadOnly());
    // "api" and the node without text that comes from "/api/x".
    ASSERT_EQ(Tree(form)->topLevelItemCount(), 2);
    EXPECT_TRUE(Item(u"api"_qs)->isExpanded());
    EXPECT_FALSE(Item(u"api/monitoring"_qs)->isExpanded());
    EXPECT_FALSE(Item(u"api/wimax"_qs)->isExpanded());
    EXPECT_FALSE(Item(QString())->isExpanded());
    EXPECT_EQ(Item(u"api/monitoring"_qs)->childCount(), 2);
    EXPECT_TRUE(FMessages.isEmpty());
    // Filling the tree must not count as a selection: the box for getting on selection is checked,
    // yet nothing was sent.
    EXPECT_TRUE(Paths().isEmpty());
}

// Every caption drawn whole and every Alt letter reaching one control of those shown together, in
// Japanese and in the longer English.
TEST_F(ApiFormTest, EveryCaptionIsWholeWithAnAltLetterOfItsOwnInBothLanguages) {
    WriteList(StandardList);
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        // The language is set before the form builds its captions, and being declared first it
        // also outlasts the form.
        const TEnglishWords words(english);
        TApiForm form(*FWorker, ListFile());
        form.show();
        EXPECT_EQ(form.windowTitle(), english ? u"API Console"_qs : u"API接続"_qs);
        auto* pages = Control<QTabWidget>(&form, ApiFormControls::Pages);
        for (int index = 0; index < pages->count(); ++index) {
            // Widgets on the other pages are not visible, so each page is brought to the front in
            // turn, and the events are processed to let its layout settle before anything is
            // measured.
            pages->setCurrentIndex(index);
            QApplication::processEvents();
            QList<QWidget*> shown;
            for (QWidget* w : form.findChildren<QWidget*>()) {
                // Labels, buttons, check boxes and edits all have a "text" property; a widget
                // without one gives an empty string and is left out.
                if (w->isVisible() && !w->property("text").toString().isEmpty()) {
                    shown << w;
                }
            }
            for (QWidget* w : shown) {
                const QString text = w->property("text").toString();
                const std::string name = (w->objectName() + " " + text).toStdString();
                // geometry() is in the parent's coordinates, so it can be compared with the
                // parent's rect() as it is.
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name;
                // A line edit scrolls its text, so its size hint says nothing about whether a
                // caption fits.
                if (qobject_cast<QLineEdit*>(w) == nullptr) {
                    EXPECT_GE(w->width(), w->sizeHint().width()) << name;
                    EXPECT_GE(w->height(), w->sizeHint().height()) << name;
                }
                // A caption "&Get" gives Alt+G, and one without an ampersand gives an empty
                // sequence, which would otherwise clash with every other empty one. Controls on
                // different pages may share a letter, as they are never in the same list.
                const QKeySequence letter = QKeySequence::mnemonic(text);
                for (QWidget* other : shown) {
                    EXPECT_TRUE(other == w || letter.isEmpty() ||
                                QKeySequence::mnemonic(other->property("text").toString()) !=
                                    letter)
                        << name << " / " << other->objectName().toStdString();
                }
            }
        }
    }
}

TEST_F(ApiFormTest, TheListIsReadAtTheFirstShowingThatFindsItAndClosingKeepsEverything) {
    TApiForm& form = Form("");
    // The first showing found an empty list, so the tree is still empty and the next showing tries
    // again. A missing file then is no error and brings no message.
    QFile::remove(ListFile());
    form.close();
    form.show();
    EXPECT_EQ(Tree(form)->topLevelItemCount(), 0);
    EXPECT_TRUE(FMessages.isEmpty());

    WriteList("api/a\n");
    form.close();
    form.show();
    ASSERT_EQ(Tree(form)->topLevelItemCount(), 1);
    // Otherwise the selection below would send a GET.
    Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->setChecked(false);
    Select(u"api/a"_qs);
    Edit(form, ApiFormControls::PasswordEdit)->setText(u"pw"_qs);
    Memo(form, ApiFormControls::PostXmlMemo)->setPlainText(u"<x/>"_qs);

    // The tree is filled by now, so this new list must not be read. Had it been, "other" would
    // appear at the top level and the selection would be lost.
    WriteList("other/b\n");
    form.close();
    EXPECT_FALSE(form.isVisible());
    form.show();
    EXPECT_EQ(Tree(form)->topLevelItem(0)->text(0), u"api"_qs);
    EXPECT_EQ(Tree(form)->topLevelItemCount(), 1);
    EXPECT_EQ(Edit(form, ApiFormControls::PathEdit)->text(), u"api/a"_qs);
    EXPECT_EQ(Edit(form, ApiFormControls::PasswordEdit)->text(), u"pw"_qs);
    EXPECT_EQ(Memo(form, ApiFormControls::PostXmlMemo)->toPlainText(), u"<x/>"_qs);
}

TEST_F(ApiFormTest, AFileThatCannotBeReadOrIsTooLongSaysSoOnce) {
    // TopLevel is the number of top-level nodes left after the complaint: what was read before the
    // trouble stays in the tree.
    const struct {
        const char* Name;
        std::function<void(const QString&)> Make;
        int TopLevel;
    } cases[] = {
        {"a folder", [](const QString& f) { QDir().mkpath(f); }, 0},
        {"too many lines",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // 20000 lines of 6 bytes make 120000 bytes. They all name the same leaf, so they
             // share one top-level node.
             file.write(QByteArray("api/a\n").repeated(20000));
         },
         1},
        {"a line of slashes",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // Split at its slashes, the middle line would be 100001 empty names, each a level
             // below the last. A second top-level node, without text, would show that it had got
             // into the tree.
             file.write("api/a\n" + QByteArray(100000, '/') + "\napi/b\n");
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has a file name of its own, so the folder made by the first doesn't stand in
        // the way of the next.
        const QString file = FConfig.filePath(QString::fromUtf8(c.Name) + u".api"_qs);
        c.Make(file);
        FMessages.clear();
        TApiForm form(*FWorker, file);
        form.SetMessageFunc([this](const QString& AMsg, QMessageBox::Icon AKind) {
            FMessages.append({AMsg, AKind});
        });
        form.show();
        EXPECT_EQ(Tree(form)->topLevelItemCount(), c.TopLevel);
        // Exactly one message, however many lines were left unread.
        ASSERT_EQ(FMessages.size(), 1);
        EXPECT_TRUE(FMessages[0].Text.contains(file));
        EXPECT_EQ(FMessages[0].Kind, QMessageBox::Critical);
    }
}

TEST_F(ApiFormTest, SelectingALeafShowsItsPathAndGetsItWhenTheBoxIsChecked) {
    TApiForm& form = Form();
    Session();
    // Tags, a line break and an entity: a view that took the answer for rich text would drop or
    // change them.
    const QString answer = u"<response><b>raw</b>\n<x>&amp;</x></response>"_qs;
    FSim.SetAnswer(u"api/monitoring/status"_qs, answer);

    Request([&] { Select(u"api/monitoring/status"_qs); });
    EXPECT_EQ(Edit(form, ApiFormControls::PathEdit)->text(), u"api/monitoring/status"_qs);
    EXPECT_EQ(Paths(), QStringList{u"api/monitoring/status"_qs});
    EXPECT_EQ(FSim.Requests().constLast().Method, "GET");
    EXPECT_EQ(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText(),
              answer);  // as it came, markup and all

    // An inner node changes nothing.
    Select(u"api/monitoring"_qs);
    EXPECT_EQ(Edit(form, ApiFormControls::PathEdit)->text(), u"api/monitoring/status"_qs);
    EXPECT_EQ(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText(), answer);

    // With the box off, a selection still shows the path and empties the old answer, which
    // belonged to another path, but sends nothing.
    Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->setChecked(false);
    FSim.ClearLog();
    Select(u"api/wimax/status"_qs);
    EXPECT_EQ(Edit(form, ApiFormControls::PathEdit)->text(), u"api/wimax/status"_qs);
    EXPECT_TRUE(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText().isEmpty());
    Select(u"/api/x"_qs);
    EXPECT_EQ(Edit(form, ApiFormControls::PathEdit)->text(), u"/api/x"_qs);
    // Anything the form had put off until later gets its turn before the log is looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Paths().isEmpty());

    // The button gets the path on show whether or not the box is checked.
    Request([&] { Button(form, ApiFormControls::GetButton)->click(); });
    // The client joins the host and the path with a single "/".
    EXPECT_EQ(Paths(), QStringList{u"api/x"_qs});
    // The router's error answer is shown like any other.
    EXPECT_TRUE(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText().contains(u"<code>"_qs));
}

TEST_F(ApiFormTest, GetBeforeAnySelectionEmptiesTheAnswerAndSendsNothing) {
    TApiForm& form = Form();
    // Put there by hand, so that the emptying can be seen without a request.
    Memo(form, ApiFormControls::GetResponseMemo)->setPlainText(u"old"_qs);
    Button(form, ApiFormControls::GetButton)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText().isEmpty());
    EXPECT_TRUE(Paths().isEmpty());
    EXPECT_EQ(form.PendingRequests(), 0);
}

TEST_F(ApiFormTest, OnlyTheLatestGetIsShownAndOnlyTheNewestOfThoseWaitingIsSent) {
    TApiForm& form = Form();
    Session();
    FSim.SetAnswer(u"api/monitoring/status"_qs, u"<first/>"_qs);
    FSim.SetAnswer(u"api/wimax/status"_qs, u"<second/>"_qs);
    TSimFault delay;
    delay.Kind = TSimFault::Delay;
    delay.DelayMs = 200;
    FSim.AddFault(u"api/monitoring/status"_qs, delay);
    // Every text the memo takes on is kept, as a stale answer shown for a moment would be gone by
    // the time of the final check.
    QStringList shown;
    QObject::connect(
        Memo(form, ApiFormControls::GetResponseMemo), &QPlainTextEdit::textChanged,
        [&] { shown.append(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText()); });
    QSignalSpy finished(&form, &TApiForm::RequestFinished);
    Select(u"api/monitoring/status"_qs);
    // The first GET must have reached the router before the next selections. While still waiting
    // it would itself be dropped in favour of a newer one, and only one path would be sent.
    ASSERT_TRUE(FSim.WaitForRequests(1));
    // Walking the tree with the arrow keys: the leaf passed by is never asked for.
    Select(u"api/monitoring/month_statistics"_qs);
    Select(u"api/wimax/status"_qs);
    // Three signals for two requests sent: the GET that was dropped while waiting is reported as
    // finished too, so the count of pending ones comes out even.
    ASSERT_TRUE(WaitUntil([&] { return finished.size() == 3; }));
    EXPECT_EQ(Paths(), QStringList({u"api/monitoring/status"_qs, u"api/wimax/status"_qs}));
    EXPECT_EQ(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText(), u"<second/>"_qs);
    // The first answer does arrive, after its 200 ms delay, but by then a newer GET has been asked
    // for.
    EXPECT_FALSE(shown.contains(u"<first/>"_qs));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ApiFormTest, PostSendsTheTypedTextInItsEnvelopeAndNothingWhenBlank) {
    TApiForm& form = Form();
    Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->setChecked(false);
    Memo(form, ApiFormControls::PostXmlMemo)->setPlainText(u"<Control>1</Control>"_qs);
    Button(form, ApiFormControls::PostButton)->click();  // no API path yet
    Select(u"api/monitoring/status"_qs);
    // Now there is a path, so only the text can hold the POST back: once empty, once nothing but
    // white space.
    for (const QString& blank : {QString(), u" \n\t\n "_qs}) {
        Memo(form, ApiFormControls::PostXmlMemo)->setPlainText(blank);
        Button(form, ApiFormControls::PostButton)->click();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(Paths().isEmpty());
    EXPECT_TRUE(Memo(form, ApiFormControls::PostResponseMemo)->toPlainText().isEmpty());
    EXPECT_EQ(form.PendingRequests(), 0);

    FSim.SetAnswer(u"api/monitoring/status"_qs, u"<response>OK</response>"_qs);
    Memo(form, ApiFormControls::PostXmlMemo)->setPlainText(u" <Control>1</Control>\n<Extra/>"_qs);
    Request([&] { Button(form, ApiFormControls::PostButton)->click(); });
    const TSimRequest post = FSim.Requests().constLast();
    EXPECT_EQ(post.Method, "POST");
    EXPECT_EQ(post.Path, u"api/monitoring/status"_qs);
    // The typed text goes between the request tags untouched, with its leading space, except that
    // the line break "\n" is sent as "\r\n". It is not checked to be a single element.
    EXPECT_EQ(post.Body, Declaration + "<request> <Control>1</Control>\r\n<Extra/></request>");
    EXPECT_EQ(Memo(form, ApiFormControls::PostResponseMemo)->toPlainText(),
              u"<response>OK</response>"_qs);

    Button(form, ApiFormControls::ClearButton)->click();
    // Clearing empties only what was typed; the router's last answer stays.
    EXPECT_TRUE(Memo(form, ApiFormControls::PostXmlMemo)->toPlainText().isEmpty());
    EXPECT_EQ(Memo(form, ApiFormControls::PostResponseMemo)->toPlainText(),
              u"<response>OK</response>"_qs);
}

TEST_F(ApiFormTest, LoginSendsTheHashOfTheTypedPasswordAndSaysWhatTheRouterSaid) {
    // The letter outside ASCII makes the hash depend on the encoding of the password, which must
    // be the same on both sides.
    const QString password = u"s3cret-Pässwort"_qs;
    FSim.SetAdminPassword(password);
    TApiForm& form = Form();
    const struct {
        QString Password;
        QString Message;
        QMessageBox::Icon Kind;
    } cases[] = {
        {password, u"ログイン完了"_qs, QMessageBox::Information},
        {u"wrong"_qs, u"ログインできませんでした"_qs, QMessageBox::Critical},
        {QString(), u"ログインできませんでした"_qs, QMessageBox::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Password.toStdString());
        FSim.ClearLog();
        FMessages.clear();
        Edit(form, ApiFormControls::PasswordEdit)->setText(c.Password);
        Request([&] { Button(form, ApiFormControls::LoginButton)->click(); });
        // The login state first says which form of the password the router takes.
        ASSERT_EQ(Paths(), QStringList({u"html/login.htm"_qs, u"api/user/state-login"_qs,
                                        u"api/user/login"_qs}));
        // The password's hash is put between the user name and the token and hashed again, so the
        // value changes with the token. The token is therefore read after the request, when it is
        // the one the login used.
        const QString hash =
            SimSha256Base64(u"admin"_qs + SimSha256Base64(c.Password) + FSim.LastToken());
        EXPECT_TRUE(FSim.Requests().constLast().Body.contains(
            "<Username>admin</Username><Password>" + hash.toLatin1() + "</Password>"));
        ASSERT_EQ(FMessages.size(), 1);
        // Only the first line is compared, as a failure may carry its reason on the lines after
        // it.
        EXPECT_EQ(FMessages[0].Text.section(u'\n', 0, 0), c.Message);
        EXPECT_EQ(FMessages[0].Kind, c.Kind);
        EXPECT_EQ(Edit(form, ApiFormControls::PasswordEdit)->text(), c.Password);
        // Every body contains the empty string, so the check for a password sent in the clear
        // makes sense only for one that isn't empty.
        if (!c.Password.isEmpty()) {
            for (const TSimRequest& request : FSim.Requests()) {
                EXPECT_FALSE(request.Body.contains(c.Password.toUtf8()));
            }
        }
    }
}

TEST_F(ApiFormTest, LogoutSendsNothingWhenNotLoggedInAndLogsOutWhenLoggedIn) {
    TApiForm& form = Form();
    Request([&] { Button(form, ApiFormControls::LogoutButton)->click(); });
    // Only the logout itself must be missing from the log; the form may ask the router for the
    // login state to find out.
    EXPECT_FALSE(Paths().contains(u"api/user/logout"_qs));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0].Text, u"ログインしていません"_qs);
    EXPECT_EQ(FMessages[0].Kind, QMessageBox::Information);

    Edit(form, ApiFormControls::PasswordEdit)->setText(u"admin"_qs);
    Request([&] { Button(form, ApiFormControls::LoginButton)->click(); });
    ASSERT_TRUE(FSim.LoggedIn());
    FMessages.clear();
    Request([&] { Button(form, ApiFormControls::LogoutButton)->click(); });
    EXPECT_TRUE(Paths().contains(u"api/user/logout"_qs));
    EXPECT_FALSE(FSim.LoggedIn());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0].Text, u"ログアウトしました"_qs);
    EXPECT_EQ(FMessages[0].Kind, QMessageBox::Information);
}

// A POST, a login and a logout change the router: asked behind a slow poll, each is still sent
// when the end comes at once, while a GET still waiting is cut off.
TEST_F(ApiFormTest, TheEndWaitsForPostLoginAndLogoutAndCutsOffAGet) {
    TApiForm& form = Form();
    Session();
    Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->setChecked(false);
    Select(u"api/monitoring/status"_qs);
    Memo(form, ApiFormControls::PostXmlMemo)->setPlainText(u"<wimax_mode>2</wimax_mode>"_qs);
    Edit(form, ApiFormControls::PasswordEdit)->setText(u"admin"_qs);
    FSim.AddFault(u"api/wimax/status"_qs, {TSimFault::Delay, 300, 0}, 1);
    // This job keeps the worker busy for 300 ms. Once its request is at the router, the four
    // clicks below are sure to line up behind it.
    FWorker->Run(nullptr, TRouterJobKind::Background,
                 [](THWD15& c) { c.ApiGetEntry(u"api/wimax/status"_qs, u"N"_qs, false, false); });
    ASSERT_TRUE(FSim.WaitForRequests(1));

    for (const char* button : {ApiFormControls::GetButton, ApiFormControls::PostButton,
                               ApiFormControls::LoginButton, ApiFormControls::LogoutButton}) {
        Button(form, button)->click();
    }
    bool ended = false;
    // Called while all four are still waiting, so what is sent from here on shows what the end
    // lets through.
    FWorker->EndAfterCommands(&form, [&] { ended = true; });
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    QStringList sent;
    for (const TSimRequest& r : FSim.Requests()) {
        sent << r.Method + u' ' + r.Path;
    }
    // After the poll come the POST, the three requests of a login, and two looks at the login
    // state before the logout. The GET of api/monitoring/status, clicked first, is missing.
    EXPECT_EQ(sent, QStringList({u"GET api/wimax/status"_qs, u"POST api/monitoring/status"_qs,
                                 u"GET html/login.htm"_qs, u"GET api/user/state-login"_qs,
                                 u"POST api/user/login"_qs, u"GET api/user/state-login"_qs,
                                 u"GET api/user/state-login"_qs, u"POST api/user/logout"_qs}));
    EXPECT_FALSE(FSim.LoggedIn());
    EXPECT_FALSE(Memo(form, ApiFormControls::PostResponseMemo)->toPlainText().isEmpty());
    // No box holds up the end.
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(ApiFormTest, ARouterThatDoesNotAnswerGivesTheTextAndTheReason) {
    TApiForm& form = Form();
    Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->setChecked(false);
    Select(u"api/monitoring/status"_qs);
    Memo(form, ApiFormControls::PostXmlMemo)->setPlainText(u"<Control>1</Control>"_qs);
    // Read while the simulator still runs, as the messages must name the address it had.
    const QString host = FSim.HostPort();
    FSim.Stop();

    Request([&] { Button(form, ApiFormControls::GetButton)->click(); });
    Request([&] { Button(form, ApiFormControls::PostButton)->click(); });
    Request([&] { Button(form, ApiFormControls::LoginButton)->click(); });
    Request([&] { Button(form, ApiFormControls::LogoutButton)->click(); });
    const QString reason = host + u" に接続できません (接続を拒否されました)"_qs;
    // GET and POST report a failure in their own memos, each with a first line of its own and the
    // reason below it. Only login and logout use messages, so four failures leave two of them.
    EXPECT_EQ(Memo(form, ApiFormControls::GetResponseMemo)->toPlainText(),
              u"(取得できませんでした)\n"_qs + reason);
    EXPECT_EQ(Memo(form, ApiFormControls::PostResponseMemo)->toPlainText(),
              u"取得に失敗しました\n"_qs + reason);
    ASSERT_EQ(FMessages.size(), 2);
    EXPECT_EQ(FMessages[0].Text, u"ログインできませんでした\n"_qs + reason);
    // Not "not logged in": the router did not say.
    EXPECT_EQ(FMessages[1].Text, u"ログアウトに失敗しました\n"_qs + reason);
    EXPECT_EQ(FMessages[1].Kind, QMessageBox::Critical);
}

TEST_F(ApiFormTest, TheWindowStaysLiveWhileTheRouterHangs) {
    TApiForm& form = Form();
    Session();
    TSimFault hang;
    hang.Kind = TSimFault::Hang;
    FSim.AddFault(u"api/monitoring/status"_qs, hang, -1);
    Select(u"api/monitoring/status"_qs);
    // From here on the worker is stuck in a request that gets no answer, and whatever the window
    // still does, it does without the worker.
    ASSERT_TRUE(FSim.WaitForRequests(1));
    EXPECT_EQ(form.PendingRequests(), 1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);

    // The GUI thread goes on serving the window meanwhile.
    Control<QCheckBox>(&form, ApiFormControls::GetOnSelectBox)->setChecked(false);
    Select(u"api/wimax/status"_qs);
    EXPECT_EQ(Edit(form, ApiFormControls::PathEdit)->text(), u"api/wimax/status"_qs);
    Control<QTabWidget>(&form, ApiFormControls::Pages)->setCurrentIndex(1);
    bool fired = false;
    // A timer of 0 ms fires only when the event loop turns, so it would stay silent if the GUI
    // thread were blocked on the router.
    QTimer::singleShot(0, &form, [&] { fired = true; });
    EXPECT_TRUE(WaitUntil([&] { return fired; }));
    // Still the hanging GET alone: with the box off, the second selection added none.
    EXPECT_EQ(form.PendingRequests(), 1);

    // The end does not wait for the console.
    bool ended = false;
    FWorker->EndAfterCommands(&form, [&] { ended = true; });
    EXPECT_TRUE(WaitUntil([&] { return ended; }));

    // A console that goes while its answer is owed gives the pointer back.
    FForm.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
