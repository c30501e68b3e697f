// roamlet-routersim: the simulated router on 127.0.0.1, for trying the program without one.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

#include "router/RouterCodes.h"
#include "sim/RouterSim.h"
#include "sim/SimDemo.h"
#include "sim/SimModels.h"

// Checks the options, prepares the router's state, starts the simulator and then runs the event
// loop, which drives the timers. Bad options end with status 2; failing to listen or to write the
// port file ends with status 1. The timer callbacks capture locals of main by reference, which
// holds because those locals outlive app.exec().
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("roamlet-routersim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated router on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the chosen port to FILE."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The admin password (default: admin)."),
                                            QStringLiteral("P"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Play a demo router."));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"),
        QStringLiteral("The mode to start in: 0 high speed (default), 1 high speed plus area, "
                       "2 no limit."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption modelOption(QStringLiteral("model"),
                                         QStringLiteral("The router to play: %1 (default: hwd15).")
                                             .arg(SimModelNames().join(QStringLiteral(", "))),
                                         QStringLiteral("NAME"), QStringLiteral("hwd15"));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        QStringLiteral("Print every request to standard output: time, method, path, body."));
    parser.addOptions({portOption, portFileOption, passwordOption, demoOption, modeOption,
                       modelOption, logOption});
    // Handles --help and unknown options by itself: it prints a message and exits, so the code
    // below sees only options that parsed.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt already refuses "abc" and "-1". The upper bound has to be checked before the cast to
    // quint16 further down, where 65536 would turn into 0 and mean any free port.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "roamlet-routersim: invalid port\n");
        return 2;
    }

    bool modeOk = false;
    const uint mode = parser.value(modeOption).toUInt(&modeOk);
    // ModeNoLimit is the highest mode code, so the range 0 to 2 passes and 3 is refused.
    if (!modeOk || mode > uint(ModeNoLimit)) {
        std::fprintf(stderr, "roamlet-routersim: invalid mode\n");
        return 2;
    }

    // The model is applied to a local state first, so an unknown name ends the program before a
    // simulator exists.
    TSimRouterState model;
    if (!ApplySimModel(model, parser.value(modelOption))) {
        std::fprintf(stderr, "roamlet-routersim: unknown model (one of: %s)\n",
                     qPrintable(SimModelNames().join(QStringLiteral(", "))));
        return 2;
    }

    TRouterSim sim;
    sim.WithRouterState([&](TSimRouterState& s) {
        // The order matters: the assignment replaces the whole state, so the mode has to follow
        // it, and ConnectForMode comes last because the network depends on both the mode and the
        // model. A model without the WiMAX API ends up on LTE in any mode.
        s = model;
        s.WimaxMode = int(mode);
        ConnectForMode(s, s.WimaxMode);
    });
    // Set before Start, so that the first request already meets the chosen password.
    if (parser.isSet(passwordOption)) {
        sim.SetAdminPassword(parser.value(passwordOption));
    }
    if (!sim.Start(quint16(port))) {
        std::fprintf(stderr, "roamlet-routersim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    if (parser.isSet(portFileOption)) {
        // QSaveFile writes to a temporary file and puts it in place on commit, so a script waiting
        // for the file does not read half a number. The port comes from the simulator, since a
        // requested 0 leaves the choice to the system.
        QSaveFile file(parser.value(portFileOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(sim.Port())) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "roamlet-routersim: cannot write the port file\n");
            return 1;
        }
    }
    std::printf(
        "Simulated router listening on %s\nPoint the program at it with:\n"
        "  export ROAMLET_ROUTER=%s\n",
        qPrintable(sim.HostPort()), qPrintable(sim.HostPort()));
    // Output into a pipe or file is usually buffered in blocks, and the program then keeps
    // running; without the flush a reader could wait for these lines indefinitely.
    std::fflush(stdout);

    // The demo router moves on once a second, under the simulator's lock like every answer.
    QTimer demoTimer;
    quint32 tick = 0;
    if (parser.isSet(demoOption)) {
        // A mode switch that has come due is completed first, so DemoStep works on the state after
        // it. The tick starts at 0 and grows by one per step.
        QObject::connect(&demoTimer, &QTimer::timeout, [&] {
            const qint64 now = sim.NowMs();
            sim.WithRouterState([&](TSimRouterState& s) {
                AdvanceSimState(s, now);
                DemoStep(s, tick++);
            });
        });
        demoTimer.start(1000);
    }

    QTimer logTimer;
    if (parser.isSet(logOption)) {
        // Collects the requests that arrived since the last round, about every 100 ms. The time
        // printed is that of the printing, so it can lag the arrival slightly.
        QObject::connect(&logTimer, &QTimer::timeout, [&] {
            for (const TSimRequest& r : sim.TakeRequests()) {
                // Runs of whitespace, line breaks included, become single spaces, which keeps each
                // request on one line.
                const QString body = QString::fromUtf8(r.Body).simplified();
                std::printf("%s %s %s%s%s\n",
                            qPrintable(QDateTime::currentDateTime().toString(
                                QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                            r.Method.constData(), qPrintable(r.Path), body.isEmpty() ? "" : " ",
                            qPrintable(body));
            }
            std::fflush(stdout);
        });
        logTimer.start(100);
    }

    // Runs until killed; there is nothing to save.
    return app.exec();
}
