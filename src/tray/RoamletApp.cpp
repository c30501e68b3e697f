#include "RoamletApp.h"

#include "CommandWords.h"
#include "RoamletChannel.h"

#include <QApplication>

// Until the hidden main window takes over, a first start only offers the hand-over and ends
// when asked to; no router is contacted.
int RunFirstStart(QApplication& App, const QStringList& Params) {
    App.setQuitOnLastWindowClosed(false);
    if (PlanCommandWords(Params).End || ParamKeyExistsIn(Params, u"/C")) {
        return 0;
    }
    TRoamletChannel Channel(QStringLiteral("Roamlet"));
    QObject::connect(&Channel, &TRoamletChannel::MacroReceived, &App,
                     [&App](const QStringList& Lines) {
                         if (PlanCommandWords(Lines).End) {
                             App.quit();
                         }
                     });
    return App.exec();
}
