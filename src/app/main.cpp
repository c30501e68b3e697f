#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>

#include "app/AppLog.h"
#include "app/CommandLineHelp.h"
#include "app/ProgramSetup.h"
#include "app/RoamletApp.h"
#include "app/StatusCommand.h"
#include "common/ProgramLog.h"
#include "shell/CommandWords.h"
#include "shell/MutexCheck.h"
#include "shell/RuntimeDir.h"
#include "shell/TaskTraySettings.h"
#include "shell/UiLanguage.h"

namespace {

const QString GuardName = QStringLiteral("Rirodavizuz Roamlet");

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
void QuietPlatformChoice(QtMsgType AType, const QMessageLogContext& AContext,
                         const QString& AText) {
    const bool platform =
        AContext.category != nullptr && qstrncmp(AContext.category, "qt.qpa", 6) == 0;
    if (AType != QtFatalMsg && platform) {
        return;
    }
    if (QtHandler != nullptr) {
        QtHandler(AType, AContext, AText);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QStringList params;
    for (int i = 1; i < argc; ++i) {
        params.append(QString::fromLocal8Bit(argv[i]));
    }
    // Answered before anything else: no guard, no hand-over, no display.
    if (const std::optional<QString> answer = CommandLineAnswer(params)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A mistyped word is refused before it could be handed over or start a tray.
    if (const std::optional<QString> refusal = RefusedOptionText(params)) {
        std::fputs(refusal->toLocal8Bit().constData(), stderr);
        return 2;
    }
    if (const std::optional<TStatusForm> form = StatusFormAsked(params)) {
        return RunStatusCommand(params, *form);
    }

    // Made before the rest and freed last: the guard outlives everything below.
    TMutexCheck mutexCheck(GuardName);

    if (mutexCheck.AlreadyExists()) {
        // A forwarding start: no display, no application object, no window, no router.
        mutexCheck.PostParamDDE(ChannelTopic, ChannelTopic,
                                AbsolutiseTrafficPaths(params, QDir::currentPath()));
        return 0;
    }

    // A start from cron has no runtime folder in its environment; Qt would say so on every start.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = RoamletRuntimeDir();
        if (!runtime.isEmpty()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
    }
    const QByteArray platform = PlatformChoice();
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
    // A display that cannot be opened is our message to give, once, not Qt's.
    QtHandler = qInstallMessageHandler(QuietPlatformChoice);
    // The command words are ours alone: Qt sees none of them (no "-platform", "-style", ...).
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    {
        QApplication app(qtArgc, qtArgv);
        qInstallMessageHandler(QtHandler);
        InstallUiLanguage(app, ReadUiLanguageChoice(UserIniFileName(false)));
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            if (platform != "offscreen") {
                LogLine(AppLog(),
                        QStringLiteral("cannot open the display \"%1\"; running without one")
                            .arg(qEnvironmentVariable("DISPLAY")));
            }
            // Headless, the tray icon has no platform to talk to; Qt says so at every start, and a
            // cron job's mail would carry it each time.
            QLoggingCategory::setFilterRules(
                QStringLiteral("qt.core.qobject.connect.warning=false"));
        }
        RunFirstStart(app, params);
    }
    return 0;
}
