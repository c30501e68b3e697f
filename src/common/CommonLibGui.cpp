#include "common/CommonLibGui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QWidget>

namespace {

QString CaptionFor(QMessageBox::Icon kind) {
    switch (kind) {
        case QMessageBox::Information:
            return QStringLiteral("情報");
        case QMessageBox::Critical:
            return QStringLiteral("エラー");
        case QMessageBox::Warning:
            return QStringLiteral("警告");
        case QMessageBox::Question:
            return QStringLiteral("確認");
        case QMessageBox::NoIcon:
            break;
    }
    return QGuiApplication::applicationDisplayName();
}

// A message box that, once Qt has sized it, centres itself on a given screen rectangle.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(Icon kind, const QString& msg, StandardButtons buttons, QWidget* owner,
                       const QRect& ownerRect, bool snapCursor)
        : QMessageBox(kind, CaptionFor(kind), msg, buttons, owner),
          FOwnerRect(ownerRect),
          FSnapCursor(snapCursor) {
        // Messages carry file names and router answers: shown as they are, never as markup.
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The base sizes the box and lets QDialog place it inside the screen; place it again.
        QMessageBox::showEvent(event);
        if (event->spontaneous()) {
            return;
        }
        const QSize size = frameGeometry().size();
        // Integer division truncates toward zero, also for a box larger than its owner.
        move(FOwnerRect.left() + (FOwnerRect.width() - size.width()) / 2,
             FOwnerRect.top() + (FOwnerRect.height() - size.height()) / 2);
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

QRect ScreenRect(const QWidget* widget) {
    if (widget->isWindow()) {
        return widget->frameGeometry();
    }
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void LabelOkButton(QMessageBox& box) {
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(QStringLiteral("OK"));
    }
}

// A text with a scheme ("https://...", "mailto:...") is a URL; anything else, and anything that
// names an existing file, is a local path.
QUrl UrlToOpen(const QString& file) {
    if (!file.startsWith(QLatin1Char('/')) && !QFileInfo::exists(file)) {
        const QUrl url(file, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            return url;
        }
    }
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

}  // namespace

QMessageBox::StandardButton MsgDlg(const QString& msg, QMessageBox::Icon kind,
                                   QMessageBox::StandardButtons buttons, QWidget* owner) {
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    if (owner == nullptr) {
        QMessageBox box(kind, CaptionFor(kind), msg, buttons);
        LabelOkButton(box);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    const bool active = QApplication::activeWindow() != nullptr;
    TCentredMessageBox box(kind, msg, buttons, owner, ScreenRect(owner), active);
    LabelOkButton(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MoveMouseCursorToDefaultButton(QWidget* window) {
    MoveMouseCursorToDefaultButton(window, false);
}

void MoveMouseCursorToDefaultButton(QWidget* window, bool snapToDefaultButton) {
    if (!snapToDefaultButton || window == nullptr) {
        return;
    }
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
        if ((*it)->isDefault()) {
            const QPushButton* button = *it;
            QCursor::setPos(button->mapToGlobal(QPoint(0, 0)) +
                            QPoint(button->width() / 2, button->height() / 2));
            return;
        }
    }
}

bool ShellExec(const QString& file, const QString& params, bool inThread) {
    if (inThread) {
        auto* thread = new TShellExecuteThread;
        thread->SetFileName(file);
        thread->SetParameter(params);
        thread->start();
        return true;
    }
    if (file.isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(UrlToOpen(file));
}

TShellExecuteThread::TShellExecuteThread(QObject* parent) : QThread(parent) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TShellExecuteThread::run() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || FExecFile.isEmpty()) {
        return;
    }
    const QUrl url = UrlToOpen(FExecFile);
    QMetaObject::invokeMethod(
        app, [url] { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
}
