/*
 * Shows a window for calling the router's API by hand: login and a tree of paths on the left, GET
 * and POST pages on the right. Choosing a leaf fills the path field, which both pages use. Each
 * request goes to the worker as a job, and its answer comes back later through a callback that
 * updates the widgets. The order is the same for each job: Busy, the hand-over, Started, and Done
 * when the answer arrives, so that the wait cursor is given back once per request. Sequence
 * numbers keep an older answer from overwriting a newer one.
 */
#include "tools/ApiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <vector>

#include "common/CommonLib.h"
#include "common/CommonLibGui.h"
#include "common/TabKeysGui.h"
#include "router/HWD15Worker.h"
#include "tools/ApiList.h"

namespace {

// The form asks only for a password; the user name of the login is fixed.
const QString AdminUser = QStringLiteral("admin");

// What a request brought back, with the client's reason when it failed.
struct TApiAnswer {
    bool Ok = false;
    QString Text;
    QString Reason;
};

enum class TLogoutResult { NotLoggedIn, LoggedOut, Failed };

// The result starts as Failed, so a job that sets only a reason still reports a failure.
struct TLogoutAnswer {
    TLogoutResult Result = TLogoutResult::Failed;
    QString Reason;
};

// A failure's text, with the reason below it so that a wrong path can be told from a router
// that does not answer.
QString WithReason(const QString& AText, const QString& AReason) {
    return AReason.isEmpty() ? AText : AText + QLatin1Char('\n') + AReason;
}

// An empty optional means the job brought back no answer. It has no reason to offer, so WithReason
// then shows the general text alone.
QString ReasonOf(const std::optional<TApiAnswer>& AAnswer) {
    return AAnswer ? AAnswer->Reason : QString();
}

QPlainTextEdit* NewMemo(const QString& AName, bool AReadOnly, QWidget* AParent) {
    auto* memo = new QPlainTextEdit(AParent);
    memo->setObjectName(AName);
    memo->setReadOnly(AReadOnly);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines wrap at the widget's width, so there is nothing to scroll to sideways.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

// The buddy makes the "&" letter in the label's text a shortcut that moves the focus to that
// field.
QLabel* NewLabel(const QString& AText, QWidget* ABuddy, QWidget* AParent) {
    auto* label = new QLabel(AText, AParent);
    label->setBuddy(ABuddy);
    return label;
}

}  // namespace

// CustomizeWindowHint drops the default window decorations, so the title, system menu and close
// button are asked for by name. The worker is kept as a plain pointer and not owned: it has to
// outlive the form.
TApiForm::TApiForm(THWD15Worker& AHWD15, const QString& AApiListFileName, QWidget* AParent)
    : QWidget(AParent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      HWD15(&AHWD15),
      FApiListFileName(AApiListFileName) {
    setObjectName(QStringLiteral("ApiForm"));
    setWindowTitle(tr("API接続"));
    resize(739, 489);
    FormCreate();
}

TApiForm::~TApiForm() {
    // Answers that never come back still owe their pointer.
    for (; FBusy > 0; --FBusy) {
        // Override cursors form a stack that belongs to the whole application, so one left on it
        // would keep the wait cursor showing after the form is gone.
        QApplication::restoreOverrideCursor();
    }
}

void TApiForm::FormCreate() {
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    // Each pane joins the splitter by being created as its child, so the order of these two calls
    // decides which is on the left.
    BuildLeftPane();
    BuildRightPane();
    // Index 1 is the right pane: it takes the extra width when the window grows, while the left
    // one keeps its own.
    Splitter1->setStretchFactor(1, 1);
    // The right pane starts with 739 - 280 = 459, where 739 is the window width set in the
    // constructor. Change both together.
    Splitter1->setSizes({280, 739 - 280});
    PageControl1->setCurrentIndex(0);
}

void TApiForm::BuildLeftPane() {
    auto* panel3 = new QWidget(Splitter1);
    panel3->setObjectName(QStringLiteral("Panel3"));
    // As the splitter does not let its panes collapse, this is also the narrowest the user can
    // drag the pane.
    panel3->setMinimumWidth(260);
    auto* panel4 = new QWidget(panel3);
    panel4->setObjectName(QStringLiteral("Panel4"));
    panel4->setFixedHeight(57);

    LabeledEdit1 = new QLineEdit(panel4);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->setEchoMode(QLineEdit::Password);
    // 42 is the Unicode value of "*", which is shown for each typed character.
    LabeledEdit1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Button1 = new QPushButton(tr("ログイン(&L)"), panel4);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("ログアウト(&O)"), panel4);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* grid = new QGridLayout(panel4);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // The field beside its label and the buttons below: the pane may be only 260 wide.
    grid->addWidget(NewLabel(tr("パスワード(&P):"), LabeledEdit1, panel4), 0, 0);
    grid->addWidget(LabeledEdit1, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    TreeView1 = new QTreeWidget(panel3);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setIndentation(19);
    TreeView1->setSortingEnabled(false);

    auto* column = new QVBoxLayout(panel3);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel4);
    column->addWidget(TreeView1, 1);

    connect(Button1, &QPushButton::clicked, this, &TApiForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TApiForm::Button2Click);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* ACurrent) { TreeView1Change(ACurrent); });
}

void TApiForm::BuildRightPane() {
    auto* panel1 = new QWidget(Splitter1);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel2 = new QWidget(panel1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(61);
    Edit1 = new QLineEdit(panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    auto* top = new QVBoxLayout(panel2);
    top->setContentsMargins(6, 6, 6, 6);
    top->setSpacing(2);
    top->addWidget(NewLabel(QStringLiteral("&API:"), Edit1, panel2));
    top->addWidget(Edit1);
    top->addStretch(1);

    PageControl1 = new QTabWidget(panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    AddTabSwitchKeys(PageControl1);

    // The page has no parent yet; addTab hands it over to the tab widget, which then owns it.
    auto* tabSheet1 = new QWidget;
    tabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Memo_GetResponse = NewMemo(QStringLiteral("Memo_GetResponse"), true, tabSheet1);
    CheckBox1 = new QCheckBox(tr("選択と同時にGET(&S)"), tabSheet1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Being on from the start, this makes the choice of a leaf send a GET at once.
    CheckBox1->setChecked(true);
    Button5 = new QPushButton(QStringLiteral("&GET"), tabSheet1);
    Button5->setObjectName(QStringLiteral("Button5"));
    auto* getRow = new QHBoxLayout;
    getRow->addWidget(CheckBox1);
    getRow->addStretch(1);
    getRow->addWidget(Button5);
    auto* getPage = new QVBoxLayout(tabSheet1);
    getPage->addWidget(NewLabel(QStringLiteral("&Response Text"), Memo_GetResponse, tabSheet1));
    getPage->addWidget(Memo_GetResponse, 1);
    getPage->addLayout(getRow);
    PageControl1->addTab(tabSheet1, QStringLiteral("GET"));

    auto* tabSheet2 = new QWidget;
    tabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    Memo_PostXml = NewMemo(QStringLiteral("Memo_PostXml"), false, tabSheet2);
    Button3 = new QPushButton(QStringLiteral("&Clear"), tabSheet2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("POS&T"), tabSheet2);
    Button4->setObjectName(QStringLiteral("Button4"));
    Memo_PostResponse = NewMemo(QStringLiteral("Memo_PostResponse"), true, tabSheet2);
    auto* postRow = new QHBoxLayout;
    postRow->addStretch(1);
    postRow->addWidget(Button3);
    postRow->addWidget(Button4);
    auto* postPage = new QVBoxLayout(tabSheet2);
    postPage->addWidget(NewLabel(QStringLiteral("POST &XML"), Memo_PostXml, tabSheet2));
    postPage->addWidget(Memo_PostXml, 1);
    postPage->addLayout(postRow);
    // The letter R serves both pages, because a shortcut on a hidden page is not active.
    postPage->addWidget(NewLabel(QStringLiteral("&Response Text"), Memo_PostResponse, tabSheet2));
    postPage->addWidget(Memo_PostResponse, 1);
    PageControl1->addTab(tabSheet2, QStringLiteral("POST"));

    auto* column = new QVBoxLayout(panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel2);
    column->addWidget(PageControl1, 1);

    connect(Button5, &QPushButton::clicked, this, &TApiForm::Button5Click);
    connect(Button4, &QPushButton::clicked, this, &TApiForm::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TApiForm::Button3Click);
}

void TApiForm::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // Centring is done for the first show only, so that a window the user has moved stays there
    // when it is shown again.
    if (!FPlaced) {
        FPlaced = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // An empty tree is tried again at each show, so a list file that was missing or unreadable is
    // picked up when the window is reopened. Once filled, the tree is not read again.
    if (TreeView1->topLevelItemCount() == 0) {
        LoadApiList();
    }
}

void TApiForm::LoadApiList() {
    const TApiListFile file = ReadApiListFile(FApiListFileName);
    // A missing list is not an error: the tree stays empty and no message appears.
    if (!file.Exists) {
        return;
    }
    if (!file.Error.isEmpty()) {
        Message(tr("APIリストファイルを読み込めません。\n%1\n%2").arg(FApiListFileName, file.Error),
                QMessageBox::Critical);
        return;
    }
    TApiTree tree;
    bool leftOut = file.Cut;
    for (const QString& line : file.Lines) {
        // AddApi stands to the left of the || so that it runs for each line. The other way round,
        // the first line left out would keep all later ones from being added.
        leftOut = tree.AddApi(line) == TApiTree::TAddResult::TooLong || leftOut;
    }
    // Built apart from the view and handed over at once, so that a long list costs one update.
    std::vector<QTreeWidgetItem*> items(static_cast<size_t>(tree.Count()));
    QList<QTreeWidgetItem*> topLevel;
    for (int i = 0; i < tree.Count(); ++i) {
        const TApiTree::TNode& node = tree.Node(i);
        auto* item = new QTreeWidgetItem(QStringList{node.Text});
        if (node.Parent == TApiTree::NoNode) {
            topLevel.append(item);
        } else {
            // The parent's item must exist already, so this relies on the tree numbering a parent
            // before its children. The parent item owns the child from here on; items without a
            // parent pass to the view below.
            items[static_cast<size_t>(node.Parent)]->addChild(item);
        }
        items[static_cast<size_t>(i)] = item;
    }
    TreeView1->addTopLevelItems(topLevel);
    if (!topLevel.isEmpty()) {
        topLevel.first()->setExpanded(true);
    }
    // One message covers both a cut file and refused lines. It comes after the tree is filled, so
    // the part that was read can be used all the same.
    if (leftOut) {
        Message(
            tr("APIリストファイルの一部を読み込みませんでした。\n%1\n"
               "読み込むのは先頭の 1 MiB、%2 行までで、%3 文字、%4 階層を"
               "超える行は読み込みません。")
                .arg(FApiListFileName, QString::number(ApiListMaxLines),
                     QString::number(ApiListMaxLineLength), QString::number(ApiListMaxSegments)),
            QMessageBox::Critical);
    }
}

// Only a leaf stands for a path to call; a node with children is just a step on the way. Node is
// null when the tree has no current item.
void TApiForm::TreeView1Change(QTreeWidgetItem* Node) {
    if (Node == nullptr || Node->childCount() > 0) {
        return;
    }
    QString path = Node->text(0);
    // The path is put together from the leaf upwards: "c" below "b" below "a" grows from "c" to
    // "b/c" and then "a/b/c".
    for (QTreeWidgetItem* n = Node->parent(); n != nullptr; n = n->parent()) {
        path = n->text(0) + QLatin1Char('/') + path;
    }
    Edit1->setText(path);
    Memo_GetResponse->clear();
    ++FGetSeq;  // an answer still on its way belongs to another path
    if (CheckBox1->isChecked()) {
        Button5Click();
    }
}

void TApiForm::Button5Click() {
    const QString path = Edit1->text();
    // The number goes up even when the path is empty, so that an answer still on its way cannot
    // fill the field that is cleared below.
    const quint64 seq = ++FGetSeq;
    if (path.isEmpty()) {
        Memo_GetResponse->clear();
        return;
    }
    RunRequest([path](THWD15& c, QString& t) { return c.ApiGet(path, t, false); }, true, FGetSeq,
               seq, Memo_GetResponse, tr("(取得できませんでした)"));
}

// ALatestSeq is the live counter and ASeq the number of this one request. If ASeq is 3 and the
// counter has reached 4 when the answer comes, the text is dropped. The callback keeps the
// reference, so the counter must be a member of the form and not a local variable.
void TApiForm::RunRequest(TRawRequest ARequest, bool AReplaceWaiting, const quint64& ALatestSeq,
                          quint64 ASeq, QPlainTextEdit* AMemo, const QString& AFailText) {
    // The job has its own copy of the request and touches no widget; the text travels back in the
    // answer, and the callback below puts it on the form.
    auto job = [request = std::move(ARequest)](THWD15& c) {
        TApiAnswer answer;
        answer.Ok = request(c, answer.Text);
        if (!answer.Ok) {
            answer.Reason = c.LastFailure().Text;
        }
        return answer;
    };
    auto done = [this, &ALatestSeq, ASeq, AMemo, AFailText](std::optional<TApiAnswer> r) {
        // An outdated answer also ends its wait, because its request had its own Busy; only its
        // text is dropped.
        Done();
        if (ASeq == ALatestSeq) {
            AMemo->setPlainText(r && r->Ok ? r->Text : WithReason(AFailText, ReasonOf(r)));
        }
        // This comes last, so that a listener finds the text and the cursor already settled.
        Q_EMIT RequestFinished();
    };
    // Busy has to come before the hand-over, because Started takes it back when the job is
    // refused.
    Busy();
    // Only the latest GET's answer is shown, so one still waiting need not be sent at all. A
    // POST changes the router: the user's command, which the end waits for.
    Started(AReplaceWaiting
                ? HWD15->RunReplacing(this, "console-get", std::move(job), std::move(done))
                : HWD15->Run(this, TRouterJobKind::Command, std::move(job), std::move(done)));
}

void TApiForm::Button4Click() {
    const QString path = Edit1->text();
    // As typed, with the line breaks that the router's own pages send.
    QString xml = Memo_PostXml->toPlainText();
    // A POST needs both a path and a body; otherwise nothing is sent and the last response stays.
    if (!StrIsNotNull(path, true) || !StrIsNotNull(xml, true)) {
        return;
    }
    // toPlainText() ends lines with "\n" alone, so no "\r" is doubled here: "a\nb" becomes
    // "a\r\nb".
    xml.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // POST has a counter of its own, so choosing another path or sending a GET does not discard
    // the answer to a POST.
    const quint64 seq = ++FPostSeq;
    RunRequest([path, xml](THWD15& c, QString& t) { return c.ApiPost(path, xml, t, false); }, false,
               FPostSeq, seq, Memo_PostResponse, tr("取得に失敗しました"));
}

void TApiForm::Button3Click() {
    Memo_PostXml->clear();
    Memo_PostXml->setFocus();
}

void TApiForm::Button1Click() {
    Busy();
    // The password goes to the job by value and nowhere else; it only enters the login hash.
    Started(HWD15->Run(
        this, TRouterJobKind::Command,
        [password = LabeledEdit1->text()](THWD15& c) {
            TApiAnswer answer;
            answer.Ok = c.Login(AdminUser, password);
            if (!answer.Ok) {
                answer.Reason = c.LastFailure().Text;
            }
            return answer;
        },
        [this](std::optional<TApiAnswer> r) {
            // The wait ends before the message appears, so that the box is not shown under this
            // request's wait cursor.
            Done();
            if (r && r->Ok) {
                Message(tr("ログイン完了"), QMessageBox::Information);
            } else {
                Message(WithReason(tr("ログインできませんでした"), ReasonOf(r)),
                        QMessageBox::Critical);
            }
            Q_EMIT RequestFinished();
        }));
}

void TApiForm::Button2Click() {
    Busy();
    Started(HWD15->Run(
        this, TRouterJobKind::Command,
        [](THWD15& c) {
            TLogoutAnswer answer;
            if (!c.LoginEnabled()) {
                const TRouterFailureKind kind = c.LastFailure().Kind;
                // A router that answered says "not logged in"; one that did not says nothing.
                if (kind == TRouterFailureKind::None || kind == TRouterFailureKind::RouterError) {
                    answer.Result = TLogoutResult::NotLoggedIn;
                } else {
                    // Result keeps its default of Failed, and the callback shows this reason below
                    // the general text.
                    answer.Reason = c.LastFailure().Text;
                }
                return answer;
            }
            if (c.Logout()) {
                answer.Result = TLogoutResult::LoggedOut;
            } else {
                answer.Reason = c.LastFailure().Text;
            }
            return answer;
        },
        [this](std::optional<TLogoutAnswer> r) {
            Done();
            // No answer at all counts as a failed logout, without a reason to show.
            const TLogoutResult result = r ? r->Result : TLogoutResult::Failed;
            switch (result) {
                case TLogoutResult::NotLoggedIn:
                    Message(tr("ログインしていません"), QMessageBox::Information);
                    break;
                case TLogoutResult::LoggedOut:
                    Message(tr("ログアウトしました"), QMessageBox::Information);
                    break;
                case TLogoutResult::Failed:
                    Message(WithReason(tr("ログアウトに失敗しました"), r ? r->Reason : QString()),
                            QMessageBox::Critical);
                    break;
            }
            Q_EMIT RequestFinished();
        }));
}

void TApiForm::Message(const QString& AMsg, QMessageBox::Icon AKind) {
    // A login or logout that the end waited for: a box now would only hold the end up.
    if (HWD15->Ending()) {
        return;
    }
    // FMessage, when set, takes the message in place of the dialog box.
    if (FMessage) {
        FMessage(AMsg, AKind);
    } else {
        MsgDlg(AMsg, AKind, QMessageBox::Ok, this);
    }
}

void TApiForm::Busy() {
    // The count matches the cursors this form has pushed, which tells the destructor how many are
    // still to be taken back.
    ++FBusy;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TApiForm::Started(quint64 AId) {
    // Refused because the program is ending: no answer will come to give the pointer back.
    if (AId == 0) {
        Done();
    }
}

void TApiForm::Done() {
    // The cursor stack is shared by the application, so a call without a matching Busy must not
    // take away a cursor that someone else has set.
    if (FBusy > 0) {
        --FBusy;
        QApplication::restoreOverrideCursor();
    }
}
