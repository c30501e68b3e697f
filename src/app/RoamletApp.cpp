#include "app/RoamletApp.h"

#include <QApplication>

#include "common/CommonLib.h"
#include "router/HWD15Worker.h"
#include "shell/SettingsFile.h"
#include "tools/ApiForm.h"
#include "tools/ApiList.h"
#include "tray/HideForm.h"

TProgramSetup UserProgramSetup() {
    TProgramSetup setup;
    setup.IniFileName =
        GetFolder_UserApp(QStringLiteral("Roamlet"), true) + QStringLiteral("/Roamlet.ini");
    setup.HostName = THWD15::ResolveHostName(
        TSettingsFile(setup.IniFileName)
            .ReadString(QStringLiteral("Router"), QStringLiteral("Host"), QString()));
    return setup;
}

QString ProgramApiListFileName() {
    return ApiListFileName(QCoreApplication::applicationFilePath(),
                           QStringLiteral(ROAMLET_DATA_FOLDER));
}

TRoamletApp::TRoamletApp(const TProgramSetup& ASetup, const QStringList& AParams)
    : FHWD15(std::make_unique<THWD15Worker>(std::make_unique<THWD15>(ASetup.HostName))) {
    FHideForm = std::make_unique<THideForm>(*FHWD15, ASetup.IniFileName, AParams);
    FApiForm = std::make_unique<TApiForm>(*FHWD15, ProgramApiListFileName());
    QObject::connect(FHideForm.get(), &THideForm::ApiFormRequested, FApiForm.get(), [this] {
        FApiForm->show();
        FApiForm->raise();
        FApiForm->activateWindow();
    });
}

TRoamletApp::~TRoamletApp() {
    FApiForm.reset();
    FHideForm.reset();
    FHWD15.reset();
}

void RunFirstStart(QApplication& App, const QStringList& AParams) {
    // The program lives in the tray: closing a tool window must not end it.
    App.setQuitOnLastWindowClosed(false);
    TRoamletApp program(UserProgramSetup(), AParams);
    App.exec();
}
