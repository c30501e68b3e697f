#include "app/CommandLineHelp.h"
#include "app/RoamletApp.h"
#include "router/CurlHttp.h"
#include "shell/CommandWords.h"
#include "shell/MutexCheck.h"
#include "shell/RuntimeDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>

namespace {

const QString GuardName = QStringLiteral("Rirodavizuz Roamlet");
const QString Topic = QStringLiteral("Roamlet");

// The platform to ask Qt for, or empty for Qt's own choice. Without a display the program runs
// headless; an X display that cannot be opened (a DISPLAY inherited by a cron job, a dropped
// remote session) falls back to headless too, instead of aborting before the words are done.
QByteArray PlatformChoice() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return {};
    }
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        return "offscreen";
    }
    return wayland ? QByteArray() : QByteArray("xcb;offscreen");
}

QtMessageHandler QtHandler = nullptr;

// Drops the platform plug-ins' warnings while Qt tries the platforms; keeps everything else.
void QuietPlatformChoice(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const bool Platform = Context.category != nullptr && qstrncmp(Context.category, "qt.qpa", 6) == 0;
    if (Type != QtFatalMsg && Platform) {
        return;
    }
    if (QtHandler != nullptr) {
        QtHandler(Type, Context, Text);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QStringList Params;
    for (int I = 1; I < argc; ++I) {
        Params.append(QString::fromLocal8Bit(argv[I]));
    }
    // Answered before anything else: no guard, no hand-over, no display.
    if (const std::optional<QString> Answer = CommandLineAnswer(Params)) {
        std::fputs(Answer->toLocal8Bit().constData(), stdout);
        return 0;
    }

    // Made before the rest and freed last: the guard outlives everything below.
    TMutexCheck MutexCheck(GuardName);

    if (MutexCheck.AlreadyExists()) {
        // A forwarding start: no display, no application object, no window, no router.
        MutexCheck.PostParamDDE(Topic, Topic, AbsolutiseTrafficPaths(Params, QDir::currentPath()));
        return 0;
    }

    THttpClient::GlobalInit();
    // A start from cron has no runtime folder in its environment; Qt would say so on every start.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString Runtime = RoamletRuntimeDir();
        if (!Runtime.isEmpty()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime));
        }
    }
    const QByteArray Platform = PlatformChoice();
    if (!Platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", Platform);
    }
    // A display that cannot be opened is our message to give, once, not Qt's.
    QtHandler = qInstallMessageHandler(QuietPlatformChoice);
    // The command words are ours alone: Qt sees none of them (no "-platform", "-style", ...).
    int QtArgc = 1;
    char* QtArgv[] = {argv[0], nullptr};
    {
        QApplication App(QtArgc, QtArgv);
        qInstallMessageHandler(QtHandler);
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            if (Platform != "offscreen") {
                std::fprintf(stderr, "roamlet: cannot open the display \"%s\"; running without one\n",
                             qgetenv("DISPLAY").constData());
            }
            // Headless, the tray icon has no platform to talk to; Qt says so at every start, and a
            // cron job's mail would carry it each time.
            QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect.warning=false"));
        }
        RunFirstStart(App, Params);
    }
    return 0;
}
