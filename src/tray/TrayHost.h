#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Whether something on the desktop can show a tray icon. Qt decides between a StatusNotifierItem
// host on the session bus and an XEmbed tray once, when the icon is created, and remembers it:
// an icon made before the panel comes up at login may never show. So the program looks first.
bool StatusNotifierHostPresent();
bool XEmbedTrayPresent();
inline bool TrayHostPresent() {
    return StatusNotifierHostPresent() || XEmbedTrayPresent();
}

// Waits for a tray host: Ready(true) as soon as one is there, Ready(false) once ALimitMs passed
// without one. The probe is a seam for tests.
class TTrayHostWait : public QObject {
    Q_OBJECT
public:
    TTrayHostWait(int ALimitMs, int AStepMs, std::function<bool()> AProbe,
                  QObject* AParent = nullptr);

Q_SIGNALS:
    void Ready(bool AFound);

private:
    void Check();

    std::function<bool()> FProbe;
    QTimer FStep;
    int FStepsLeft;
};
