// The memory floor for the running instance: the least a Qt tray poller carries. It polls the
// router named by ROAMLET_ROUTER every second with Qt's own HTTP client, draws a bar and a digit
// from the answer into a 16 px icon (text, as Roamlet's icon has) and has a small menu. It runs
// until it is ended.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QUrl url(QStringLiteral("http://%1/api/monitoring/status")
                       .arg(qEnvironmentVariable("ROAMLET_ROUTER", QStringLiteral("127.0.0.1"))));

    QMenu menu;
    menu.addAction(QStringLiteral("一"));
    menu.addAction(QStringLiteral("二"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("終了"), &app, &QApplication::quit);
    QSystemTrayIcon tray;
    tray.setContextMenu(&menu);
    tray.setToolTip(QStringLiteral("floor"));

    QImage image(16, 16, QImage::Format_ARGB32);
    auto draw = [&](qsizetype AAnswerBytes) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(0, 16 - int(AAnswerBytes % 16), 16, 16, Qt::darkBlue);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(AAnswerBytes % 10));
        painter.end();
        tray.setIcon(QIcon(QPixmap::fromImage(image)));
    };
    draw(0);
    tray.show();

    QNetworkAccessManager http;
    QTimer poll;
    poll.setInterval(1000);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QNetworkReply* reply = http.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            draw(reply->readAll().size());
            reply->deleteLater();
        });
    });
    poll.start();
    return app.exec();
}
