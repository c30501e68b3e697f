#include "CommandWords.h"
#include "CurlHttp.h"
#include "MutexCheck.h"
#include "RoamletApp.h"

#include <QApplication>
#include <QDir>

namespace {

const QString GuardName = QStringLiteral("Rirodavizuz Roamlet");
const QString Topic = QStringLiteral("Roamlet");

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    // Made first and freed last: the guard outlives everything below.
    TMutexCheck MutexCheck(GuardName);

    QStringList Params;
    for (int I = 1; I < argc; ++I) {
        Params.append(QString::fromLocal8Bit(argv[I]));
    }

    if (MutexCheck.AlreadyExists()) {
        // A forwarding start: no display, no application object, no window, no router.
        MutexCheck.PostParamDDE(Topic, Topic, AbsolutiseTrafficPaths(Params, QDir::currentPath()));
        return 0;
    }

    THttpClient::GlobalInit();
    if (!HasDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The command words are ours alone: Qt sees none of them (no "-platform", "-style", ...).
    int QtArgc = 1;
    char* QtArgv[] = {argv[0], nullptr};
    {
        QApplication App(QtArgc, QtArgv);
        RunFirstStart(App, Params);
    }
    return 0;
}
