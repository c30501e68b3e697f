#pragma once

#include <QMessageBox>
#include <QString>
#include <QThread>

class QWidget;

// A standard message box centred on AOwner's window rectangle, even where that puts part of it
// off the screen. Without AOwner the active window stands in for it; with neither the box takes
// its default place. Captions: "情報" for information, "エラー" for error. Returns the button
// that closed the box.
QMessageBox::StandardButton MsgDlg(const QString& AMsg, QMessageBox::Icon AKind,
                                   QMessageBox::StandardButtons AButtons, QWidget* AOwner);

// Moves the mouse pointer to the centre of the window's default push button when the desktop
// asks for that. No public desktop setting exists for it here, so this form does nothing; Qt's
// dialogs already follow the platform's own setting where there is one.
void MoveMouseCursorToDefaultButton(QWidget* AWindow);
// The same with the desktop's preference given.
void MoveMouseCursorToDefaultButton(QWidget* AWindow, bool ASnapToDefaultButton);

// Opens a file, folder or URL with the desktop's default handler: a folder shows in the file
// manager. Never goes through a shell, so quotes, blanks or ";" in a name are just part of the
// name. AParams cannot be handed to a desktop handler and is not used. Without AInThread the
// result says whether the desktop accepted the request. With AInThread the open is handed off
// and true comes back at once.
bool ShellExec(const QString& AFile, const QString& AParams, bool AInThread);

// Carries out one open off the caller's path and deletes itself when done. Desktop services
// belong to the GUI thread, so the thread hands the request over to it (queued) and ends.
class TShellExecuteThread : public QThread {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Parameter READ Parameter WRITE SetParameter)

public:
    explicit TShellExecuteThread(QObject* AParent = nullptr);

    QString FileName() const { return FExecFile; }
    void SetFileName(const QString& AValue) { FExecFile = AValue; }
    QString Parameter() const { return FParam; }
    void SetParameter(const QString& AValue) { FParam = AValue; }

protected:
    void run() override;

private:
    QString FExecFile;
    QString FParam;
};
