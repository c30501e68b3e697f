// The floor for the tray benchmark: a tray icon with a small menu and nothing else.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

#include "RssProbe.h"

// Runs the event loop for the milliseconds in the first argument, 2000 without one, then prints
// the process's peak memory and CPU time, start-up included.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runMs = argc > 1 ? atoi(argv[1]) : 2000;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QMenu menu;
    menu.addAction(QStringLiteral("一"));
    menu.addAction(QStringLiteral("二"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("終了"), &app, &QApplication::quit);
    QSystemTrayIcon tray(QIcon(QPixmap::fromImage(image)));
    tray.setContextMenu(&menu);
    tray.setToolTip(QStringLiteral("floor"));
    tray.show();
    // The countdown is served by exec(); choosing the last menu entry ends the run sooner, and the
    // figures then cover less time.
    QTimer::singleShot(runMs, &app, &QApplication::quit);
    app.exec();
    std::printf("minimal-tray peak_rss_kib=%ld cpu_s=%.3f\n", PeakRssKiB(), CpuSeconds());
    return 0;
}
