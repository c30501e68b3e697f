/*
 * Shows message boxes and opens files or URLs through Qt. MsgDlg settles on an owner, builds the
 * box, relabels its OK button and blocks in exec until the user answers; the centring happens
 * later, inside the box's own show event. ShellExec either opens the target directly or starts a
 * TShellExecuteThread, which works out the URL on its own thread and posts the open to the
 * application object's thread. Both ways share UrlToOpen, so a name is read alike in each.
 */
#include "common/CommonLibGui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QWidget>

namespace {

QString CaptionFor(QMessageBox::Icon AKind) {
    switch (AKind) {
        case QMessageBox::Information:
            return QCoreApplication::translate("CommonLibGui", "情報");
        case QMessageBox::Critical:
            return QCoreApplication::translate("CommonLibGui", "エラー");
        case QMessageBox::Warning:
            return QCoreApplication::translate("CommonLibGui", "警告");
        case QMessageBox::Question:
            return QCoreApplication::translate("CommonLibGui", "確認");
        case QMessageBox::NoIcon:
            break;
    }
    // NoIcon leaves the switch by its break, so a box without an icon carries the program's
    // display name.
    return QGuiApplication::applicationDisplayName();
}

// A message box that, once Qt has sized it, centres itself on a given screen rectangle.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(Icon AKind, const QString& AMsg, StandardButtons AButtons, QWidget* AOwner,
                       const QRect& AOwnerRect, bool ASnapCursor)
        : QMessageBox(AKind, CaptionFor(AKind), AMsg, AButtons, AOwner),
          FOwnerRect(AOwnerRect),
          FSnapCursor(ASnapCursor) {
        // Messages carry file names and router answers: shown as they are, never as markup.
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* AEvent) override {
        // The base sizes the box and lets QDialog place it inside the screen; place it again.
        QMessageBox::showEvent(AEvent);
        // Spontaneous show events come from the window system, for instance when a minimised
        // window is restored; centring again then would undo a move made by the user.
        if (AEvent->spontaneous()) {
            return;
        }
        // With an owner at left 100 and 800 wide, a box 300 wide goes to 100 + 500 / 2 = 350, and
        // one 1000 wide to 100 - 200 / 2 = 0.
        const QSize size = frameGeometry().size();
        // Integer division truncates toward zero, also for a box larger than its owner.
        move(FOwnerRect.left() + (FOwnerRect.width() - size.width()) / 2,
             FOwnerRect.top() + (FOwnerRect.height() - size.height()) / 2);
        // The box is the context object of the queued call, so Qt drops the call if the box is
        // destroyed first.
        if (FSnapCursor) {
            // QDialog picks its default button only after the show event.
            QMetaObject::invokeMethod(
                this, [this] { MoveMouseCursorToDefaultButton(this); }, Qt::QueuedConnection);
        }
    }

private:
    QRect FOwnerRect;
    bool FSnapCursor;
};

// A window's frame geometry is already in screen coordinates, while a child's position is relative
// to its parent and has to be mapped.
QRect ScreenRect(const QWidget* AWidget) {
    if (AWidget->isWindow()) {
        return AWidget->frameGeometry();
    }
    return QRect(AWidget->mapToGlobal(QPoint(0, 0)), AWidget->size());
}

// button() gives null for a box without an OK button, which is then left unchanged.
void LabelOkButton(QMessageBox& ABox) {
    if (QAbstractButton* ok = ABox.button(QMessageBox::Ok)) {
        ok->setText(QStringLiteral("OK"));
    }
}

// A text with a scheme ("https://...", "mailto:...") is a URL; anything else, and anything that
// names an existing file, is a local path.
QUrl UrlToOpen(const QString& AFile) {
    if (!AFile.startsWith(QLatin1Char('/')) && !QFileInfo::exists(AFile)) {
        // Strict parsing makes malformed text invalid instead of repairing it, so it ends up as a
        // local path. A plain "notes.txt" can parse as a relative URL, hence the extra test for a
        // scheme.
        const QUrl url(AFile, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            return url;
        }
    }
    return QUrl::fromLocalFile(QFileInfo(AFile).absoluteFilePath());
}

}  // namespace

QMessageBox::StandardButton MsgDlg(const QString& AMsg, QMessageBox::Icon AKind,
                                   QMessageBox::StandardButtons AButtons, QWidget* AOwner) {
    if (AOwner == nullptr) {
        AOwner = QApplication::activeWindow();
    }
    if (AOwner == nullptr) {
        QMessageBox box(AKind, CaptionFor(AKind), AMsg, AButtons);
        LabelOkButton(box);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    // Read before the box is shown, since the box itself can become the active window afterwards.
    const bool active = QApplication::activeWindow() != nullptr;
    TCentredMessageBox box(AKind, AMsg, AButtons, AOwner, ScreenRect(AOwner), active);
    LabelOkButton(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MoveMouseCursorToDefaultButton(QWidget* AWindow) {
    MoveMouseCursorToDefaultButton(AWindow, false);
}

void MoveMouseCursorToDefaultButton(QWidget* AWindow, bool ASnapToDefaultButton) {
    if (!ASnapToDefaultButton || AWindow == nullptr) {
        return;
    }
    const QList<QPushButton*> buttons = AWindow->findChildren<QPushButton*>();
    // Searching backwards means the last default button in findChildren order wins; without one
    // the pointer stays where it is.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
        if ((*it)->isDefault()) {
            const QPushButton* button = *it;
            QCursor::setPos(button->mapToGlobal(QPoint(0, 0)) +
                            QPoint(button->width() / 2, button->height() / 2));
            return;
        }
    }
}

bool ShellExec(const QString& AFile, const QString& AParams, bool AInThread) {
    if (AInThread) {
        // No pointer is kept here: the thread object deletes itself after it finishes. Both values
        // are set before start(), so run() reads them without a lock.
        auto* thread = new TShellExecuteThread;
        thread->SetFileName(AFile);
        thread->SetParameter(AParams);
        thread->start();
        return true;
    }
    if (AFile.isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(UrlToOpen(AFile));
}

// The object belongs to the thread that created it, and deleteLater runs in that thread's event
// loop, so instances must be created with new.
TShellExecuteThread::TShellExecuteThread(QObject* AParent) : QThread(AParent) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TShellExecuteThread::run() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || FExecFile.isEmpty()) {
        return;
    }
    // Resolved here so that the file lookup does not hold up the caller. The lambda takes a copy
    // of the URL, because this object may be gone by the time it runs.
    const QUrl url = UrlToOpen(FExecFile);
    QMetaObject::invokeMethod(
        app, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
}
