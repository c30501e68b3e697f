// The floor a forwarding start is measured against: a Qt Widgets program that sets up its
// application object on the offscreen platform and ends at once.
#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return 0;
}
