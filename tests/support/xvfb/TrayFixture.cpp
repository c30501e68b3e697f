// roamlet-e2e-trayfixture: a minimal tray program with a known icon, to prove the end-to-end
// harness against a real tray host.
//
//   --show-after-ms N   create the tray icon only after N ms (default 0)
//   --exit-after-ms N   quit after N ms (default: run until killed)
//
// It prints one line on stdout when the icon was shown ("shown"), when the tray reported an
// activation ("activated <reason>") and when the menu is about to open ("menu"), so that tests
// can tell what the program saw.
#include <QApplication>
#include <QCommandLineParser>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

#include "support/xvfb/FixtureIcon.h"

namespace {

void Say(const QByteArray& ALine) {
    std::fputs(ALine.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    const QCommandLineOption showAfter("show-after-ms", "Delay before the icon shows.", "ms", "0");
    const QCommandLineOption exitAfter("exit-after-ms", "Quit after this many ms.", "ms", "-1");
    parser.addOptions({showAfter, exitAfter});
    parser.process(app);

    QMenu menu;
    menu.addAction(QStringLiteral("Fixture item"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"), &app, &QCoreApplication::quit);
    QObject::connect(&menu, &QMenu::aboutToShow, [] { Say("menu"); });

    QSystemTrayIcon tray;
    tray.setIcon(QIcon(QPixmap::fromImage(FixtureIcon())));
    tray.setToolTip(QStringLiteral("fixture"));
    tray.setContextMenu(&menu);
    QObject::connect(&tray, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason r) {
        Say("activated " + QByteArray::number(int(r)));
    });

    QTimer::singleShot(parser.value(showAfter).toInt(), &tray, [&tray] {
        tray.show();
        Say("shown");
    });
    if (const int ms = parser.value(exitAfter).toInt(); ms >= 0) {
        QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
