/*
 * Checks the message box, the cursor move and the opening of files and links against a real
 * QApplication, with the desktop itself kept out. A modal box blocks its caller, so a zero timer
 * set beforehand records and closes it from inside the box's own event loop. Opens are caught by
 * URL handlers registered for the life of a TUrlCatcher, which keeps the URLs in order of arrival.
 * Threaded opens arrive later through the GUI thread, so those tests run an event loop until a
 * signal or a hook ends it.
 */
#include "common/CommonLibGui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "support/EnglishWords.h"

namespace {

// The constructor and destructor of TUrlCatcher both walk this list, so a scheme added here is
// registered and released alike. One missing from it would reach the real desktop.
constexpr const char* Schemes[] = {"file", "https"};

// Collects the URLs the desktop would have opened.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    TUrlCatcher() {
        for (const char* scheme : Schemes) {
            // Qt calls the handler by its name, so Open must remain a slot with exactly this name
            // and a QUrl argument; a rename would still compile.
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        }
    }
    // Handlers are registered for the whole process, so they are released here, before a later
    // test opens something.
    ~TUrlCatcher() override {
        for (const char* scheme : Schemes) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    QList<QUrl> FUrls;
    // Optional; runs after the URL has been stored, so a loop it quits finds the URL already in
    // FUrls.
    std::function<void()> FOnOpen;

public Q_SLOTS:
    void Open(const QUrl& AUrl) {
        FUrls << AUrl;
        if (FOnOpen) {
            FOnOpen();
        }
    }
};

// Holds copies, because the box is no longer there to ask once MsgDlg has returned. Found stays
// false when the timer met no box.
struct TSeenBox {
    QRect Frame;
    QString Title;
    QString OkText;
    Qt::TextFormat Format = Qt::AutoText;
    bool Found = false;
};

// Once the modal box is up, records it and clicks its OK button.
void CloseNextBox(TSeenBox& ASeen) {
    // Call this before MsgDlg: the timer cannot fire until an event loop runs, and the first to
    // run is the box's own. ASeen is held by reference and must outlive the timer.
    QTimer::singleShot(0, [&ASeen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // Falls back to any visible message box among the top-level windows, in case the box
            // is up without being the active modal widget.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<QMessageBox*>(w); candidate && w->isVisible()) {
                    box = candidate;
                }
            }
        }
        if (box == nullptr) {
            return;
        }
        // Everything is read before the click, which ends the box.
        ASeen.Found = true;
        ASeen.Frame = box->frameGeometry();
        ASeen.Title = box->windowTitle();
        ASeen.Format = box->textFormat();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ASeen.OkText = ok->text();
            ok->click();
        } else {
            // A box without an OK button still has to be closed, or the test would hang in its
            // loop.
            box->reject();
        }
    });
}

}  // namespace

TEST(MsgDlg, CaptionsAndResult) {
    struct TCase {
        bool English;
        QMessageBox::Icon Kind;
        const char* Title;
    };
    const TCase cases[] = {
        {false, QMessageBox::Information, "情報"},       {false, QMessageBox::Critical, "エラー"},
        {true, QMessageBox::Information, "Information"}, {true, QMessageBox::Critical, "Error"},
        {true, QMessageBox::Warning, "Warning"},         {true, QMessageBox::Question, "Confirm"},
    };
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    for (const TCase& c : cases) {
        // Lives for one row, so the language is chosen afresh for each box.
        const TEnglishWords english(c.English);
        TSeenBox seen;
        CloseNextBox(seen);
        EXPECT_EQ(MsgDlg("message", c.Kind, QMessageBox::Ok, &owner), QMessageBox::Ok);
        ASSERT_TRUE(seen.Found);
        EXPECT_EQ(seen.Title, QString::fromUtf8(c.Title));
        EXPECT_EQ(seen.OkText, "OK");
        // A file name or an answer such as "<b>x</b>" is shown as written.
        EXPECT_EQ(seen.Format, Qt::PlainText);
    }
}

TEST(MsgDlg, CentredOnOwnerEvenOffScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct TCase {
        QRect OwnerGeometry;
    };
    const TCase cases[] = {
        {QRect(screen.center() - QPoint(200, 150), QSize(401, 301))},
        // Near the bottom-right corner: the box must stick out rather than be pulled back in.
        {QRect(screen.right() - 60, screen.bottom() - 40, 121, 81)},
        // Near the top-left corner, smaller than the box: negative offsets.
        {QRect(screen.left() - 30, screen.top() - 20, 41, 31)},
    };
    for (const TCase& c : cases) {
        QWidget owner;
        owner.setGeometry(c.OwnerGeometry);
        owner.show();
        // The frame, not the geometry passed in, is what the box is centred on; the two differ
        // when the window system adds borders.
        const QRect ownerFrame = owner.frameGeometry();
        TSeenBox seen;
        CloseNextBox(seen);
        MsgDlg(QStringLiteral("A message that makes the box wider than a small owner"),
               QMessageBox::Information, QMessageBox::Ok, &owner);
        ASSERT_TRUE(seen.Found);
        // Halves truncated toward zero, the way integer division does it.
        const QPoint expected(ownerFrame.left() + (ownerFrame.width() - seen.Frame.width()) / 2,
                              ownerFrame.top() + (ownerFrame.height() - seen.Frame.height()) / 2);
        // With an owner 41 wide and a box 200 wide the offset is (41 - 200) / 2 = -79; rounding
        // down would give -80 and put the box one pixel off.
        EXPECT_EQ(seen.Frame.x(), expected.x()) << "owner at " << ownerFrame.x();
        EXPECT_EQ(seen.Frame.y(), expected.y()) << "owner at " << ownerFrame.y();
    }
}

TEST(MsgDlg, WithoutAnyOwnerStillReturnsTheButton) {
    // Nothing shown and nothing active: the box takes its default place.
    TSeenBox seen;
    CloseNextBox(seen);
    EXPECT_EQ(MsgDlg("message", QMessageBox::Information, QMessageBox::Ok, nullptr),
              QMessageBox::Ok);
    EXPECT_TRUE(seen.Found);
    // No TEnglishWords is in scope here, so the title is the Japanese one.
    EXPECT_EQ(seen.Title, QString::fromUtf8("情報"));
}

TEST(MoveMouseCursorToDefaultButton, MovesToCentreOfDefaultButtonOnlyWhenAsked) {
    QWidget window;
    window.setGeometry(50, 60, 300, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QPushButton("first");
    auto* chosen = new QPushButton("default");
    auto* last = new QPushButton("last");
    layout->addWidget(first);
    layout->addWidget(chosen);
    layout->addWidget(last);
    // The middle button, so that a search which simply took the first or last button would be
    // noticed.
    chosen->setDefault(true);
    window.show();

    // Outside the window, which starts at (50, 60), so any move would show.
    const QPoint start(1, 2);
    QCursor::setPos(start);
    MoveMouseCursorToDefaultButton(&window, false);
    EXPECT_EQ(QCursor::pos(), start);
    MoveMouseCursorToDefaultButton(&window);  // no desktop preference here: off
    EXPECT_EQ(QCursor::pos(), start);
    MoveMouseCursorToDefaultButton(nullptr, true);
    EXPECT_EQ(QCursor::pos(), start);

    MoveMouseCursorToDefaultButton(&window, true);
    EXPECT_EQ(QCursor::pos(),
              chosen->mapToGlobal(QPoint(chosen->width() / 2, chosen->height() / 2)));

    chosen->setDefault(false);
    // The cursor still sits on the button from the step above; without this reset a wrong move to
    // the same place would go unseen.
    QCursor::setPos(start);
    MoveMouseCursorToDefaultButton(&window, true);
    EXPECT_EQ(QCursor::pos(), start);
}

TEST(ShellExec, OpensOddlyNamedFolderAsItselfAndRunsNothing) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // Spaces, quotes and a semicolon are what a shell would split or act on; passed through one,
    // this name would run "touch x".
    const QString odd = base.path() + QStringLiteral("/a \"b\" c; touch x");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString savedCwd = QDir::currentPath();
    // A command run by mistake would leave its file in the current folder, which is where the
    // checks at the end look.
    ASSERT_TRUE(QDir::setCurrent(base.path()));

    TUrlCatcher catcher;
    EXPECT_TRUE(ShellExec(odd, QString(), false));
    ASSERT_EQ(catcher.FUrls.size(), 1);
    EXPECT_EQ(catcher.FUrls[0], QUrl::fromLocalFile(odd));
    EXPECT_EQ(catcher.FUrls[0].toLocalFile(), odd);

    // The threaded form hands the open to the GUI thread and does not wait for it.
    QEventLoop loop;
    // Set before the call, so that the open cannot arrive without ending the loop.
    catcher.FOnOpen = [&loop] { loop.quit(); };
    EXPECT_TRUE(ShellExec(odd, QStringLiteral("; touch y"), true));
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);  // guard against a hang only
    loop.exec();
    ASSERT_EQ(catcher.FUrls.size(), 2);
    EXPECT_EQ(catcher.FUrls[1].toLocalFile(), odd);

    EXPECT_FALSE(QFileInfo::exists(base.path() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(base.path() + "/y"));
    EXPECT_FALSE(QFileInfo::exists(odd + "/x"));
    // Leaves the temporary folder before base goes out of scope and deletes it.
    QDir::setCurrent(savedCwd);
}

TEST(ShellExec, TextChoosesBetweenPathAndUrl) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString savedCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base.path()));
    ASSERT_TRUE(QDir().mkdir("rel:dir"));  // exists, so a path although it looks like a URL

    TUrlCatcher catcher;
    EXPECT_TRUE(ShellExec("rel:dir", QString(), false));
    // The folder does not exist, yet the call succeeds: the text is not a URL, so it is taken as a
    // path under the current folder.
    EXPECT_TRUE(ShellExec("sub/folder", QString(), false));  // relative path made absolute
    EXPECT_TRUE(ShellExec("file:///tmp/some%20where", QString(), false));
    EXPECT_TRUE(ShellExec("https://127.0.0.1/a?b=c", QString(), false));
    // Empty text is refused and opens nothing, which is why five calls leave four URLs.
    EXPECT_FALSE(ShellExec(QString(), QString(), false));
    ASSERT_EQ(catcher.FUrls.size(), 4);
    EXPECT_EQ(catcher.FUrls[0].toLocalFile(), base.path() + "/rel:dir");
    EXPECT_EQ(catcher.FUrls[1].toLocalFile(), base.path() + "/sub/folder");
    // Taken as a URL, so %20 is decoded to a space; taken as a path it would have stayed as
    // written.
    EXPECT_EQ(catcher.FUrls[2].toLocalFile(), "/tmp/some where");
    EXPECT_EQ(catcher.FUrls[3], QUrl("https://127.0.0.1/a?b=c"));
    QDir::setCurrent(savedCwd);
}

TEST(TShellExecuteThread, DeletesItselfWhenDone) {
    TUrlCatcher catcher;
    QEventLoop loop;
    // Never deleted here: the thread owns itself once started, and a second delete would be an
    // error.
    auto* thread = new TShellExecuteThread;
    thread->SetFileName(QStringLiteral("/tmp"));
    thread->SetParameter(QStringLiteral("unused"));
    EXPECT_EQ(thread->property("FileName").toString(), "/tmp");
    QPointer<TShellExecuteThread> watch(thread);
    // Connected before start(), since the thread may be finished and gone soon after.
    QObject::connect(thread, &QObject::destroyed, &loop, &QEventLoop::quit);
    thread->start();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);  // guard against a hang only
    loop.exec();
    EXPECT_TRUE(watch.isNull());
    // The open is delivered through the GUI thread and may still be queued when the thread's end
    // quits the loop, so pending events are run before counting.
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.FUrls.size(), 1);
    EXPECT_EQ(catcher.FUrls[0], QUrl::fromLocalFile("/tmp"));
}

#include "CommonLibGui_test.moc"
