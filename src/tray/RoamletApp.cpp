#include "RoamletApp.h"

#include <QApplication>

#include "HideForm.h"

int RunFirstStart(QApplication& App, const QStringList& Params) {
    // The program lives in the tray: closing a tool window must not end it.
    App.setQuitOnLastWindowClosed(false);
    THideForm form(Params);
    App.exec();
    return 0;
}
