// The floor a one-shot "roamlet --status" is measured against: a Qt Core program that sets up
// its application object and ends at once.
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
