#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class THWD15;
class THWD15Worker;

// The API console: a tree of API paths from the API list file, a GET of the selected path with
// its raw answer, a POST of typed XML, and login and logout with the administrator password.
// Every request runs on the router client's thread, and the window stays live. A GET is console
// work (for the eyes only: cut off at the end, and never holding a poll behind more than the one
// being sent); a POST, login and logout change the router and are the user's commands, which the
// end waits for.
class TApiForm : public QWidget {
    Q_OBJECT
public:
    // AApiListFileName: the API list file (it may be missing).
    TApiForm(THWD15Worker& AHWD15, const QString& AApiListFileName, QWidget* AParent = nullptr);
    ~TApiForm() override;

    // Shows a message box; tests put their own in so that nothing blocks.
    using TMessageFunc = std::function<void(const QString& AMsg, QMessageBox::Icon AKind)>;
    void SetMessageFunc(TMessageFunc AFunc) { FMessage = std::move(AFunc); }

    // Fills the tree from the API list file.
    void LoadApiList();
    // A node was selected: its path into the path box (and a GET when asked for).
    void TreeView1Change(QTreeWidgetItem* Node);
    void Button5Click();  // GET
    void Button4Click();  // POST
    void Button3Click();  // Clear
    void Button1Click();  // log in
    void Button2Click();  // log out

    // Requests whose answer has not come back yet.
    int PendingRequests() const { return FBusy; }

Q_SIGNALS:
    // A request's answer was handled (tests wait for it).
    void RequestFinished();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void FormCreate();
    void BuildLeftPane();
    void BuildRightPane();
    void Message(const QString& AMsg, QMessageBox::Icon AKind);
    // The busy pointer for one request; Done() gives it back.
    void Busy();
    void Done();
    // A request was handed to the worker as AId (0: refused).
    void Started(quint64 AId);
    // A raw GET or POST: true with the answer's text, or false.
    using TRawRequest = std::function<bool(THWD15&, QString&)>;
    // Runs ARequest as console work in place of one still waiting when AReplaceWaiting (a GET),
    // else as a command (a POST); its answer, or the failure text with its reason, goes to AMemo
    // unless a later request (ALatestSeq moved past ASeq) was asked meanwhile.
    void RunRequest(TRawRequest ARequest, bool AReplaceWaiting, const quint64& ALatestSeq,
                    quint64 ASeq, QPlainTextEdit* AMemo, const QString& AFailText);

    THWD15Worker* const HWD15;
    const QString FApiListFileName;
    TMessageFunc FMessage;
    int FBusy = 0;
    // Only the answer of the latest GET or POST is shown, so that a slow earlier one cannot
    // overwrite it.
    quint64 FGetSeq = 0;
    quint64 FPostSeq = 0;
    bool FPlaced = false;

    QLineEdit* LabeledEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* Memo_GetResponse = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPlainTextEdit* Memo_PostXml = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPlainTextEdit* Memo_PostResponse = nullptr;
    QSplitter* Splitter1 = nullptr;
};
