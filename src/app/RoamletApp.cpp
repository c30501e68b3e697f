#include "app/RoamletApp.h"

#include <QApplication>

#include "common/CommonLib.h"
#include "router/HWD15Worker.h"
#include "shell/SettingsFile.h"
#include "tray/HideForm.h"
#include "usage/TrafficForm.h"

TProgramSetup UserProgramSetup() {
    TProgramSetup setup;
    setup.IniFileName =
        GetFolder_UserApp(QStringLiteral("Roamlet"), true) + QStringLiteral("/Roamlet.ini");
    setup.HostName = THWD15::ResolveHostName(
        TSettingsFile(setup.IniFileName)
            .ReadString(QStringLiteral("Router"), QStringLiteral("Host"), QString()));
    return setup;
}

TRoamletApp::TRoamletApp(const TProgramSetup& ASetup, const QStringList& AParams)
    : FHWD15(std::make_unique<THWD15Worker>(std::make_unique<THWD15>(ASetup.HostName))) {
    FHideForm = std::make_unique<THideForm>(*FHWD15, ASetup.IniFileName, AParams);
    // A start told to end at once still takes the day's traffic baseline before it ends.
    FTrafficForm = std::make_unique<TTrafficForm>(
        *FHWD15, ASetup.IniFileName,
        FHideForm->Ending() ? TRouterJobKind::Command : TRouterJobKind::Background);
    QObject::connect(FHideForm.get(), &THideForm::TrafficFormRequested, FTrafficForm.get(),
                     [form = FTrafficForm.get()] {
                         form->show();
                         form->raise();
                         form->activateWindow();
                     });
}

TRoamletApp::~TRoamletApp() {
    FTrafficForm.reset();
    FHideForm.reset();
    FHWD15.reset();
}

void RunFirstStart(QApplication& App, const QStringList& AParams) {
    // The program lives in the tray: closing a tool window must not end it.
    App.setQuitOnLastWindowClosed(false);
    TRoamletApp program(UserProgramSetup(), AParams);
    App.exec();
}
