#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A private X display (Xvfb) with a real XEmbed tray host (trayer) for end-to-end tests, which
// stay on the offscreen platform themselves and look at the display through screenshots taken
// by the roamlet-e2e-xgrab tool.
//
// Nothing here can see a D-Bus session bus: with a StatusNotifier watcher on the bus Qt would put
// the icon there instead of the XEmbed tray, and QSystemTrayIcon::isSystemTrayAvailable() says
// true either way. Only the screen tells whether the icon is really in the tray.
//
// Every process started here (Xvfb, trayer, programs from Start()) runs in its own process group
// and dies with the harness: the destructor stops the groups, and the kernel ends them should the
// test process die first.
class TXvfbTray {
public:
    // trayer's panel colour; transparent icon pixels show it.
    static constexpr QRgb TrayBackground = qRgb(0x20, 0x60, 0xa0);
    // The height of the tray's icons. Qt draws a tray icon centred into the space the tray gives
    // it, shrunk when the picture is larger, never enlarged: pictures of this size stay unscaled.
    static constexpr int TrayIconSize = 16;
    // Whether Click() can work (the grab tool was built with XTest).
    static constexpr bool CanClick = ROAMLET_E2E_CAN_CLICK;
    static constexpr std::chrono::milliseconds DefaultWait{20000};

    TXvfbTray();
    ~TXvfbTray();
    TXvfbTray(const TXvfbTray&) = delete;
    TXvfbTray& operator=(const TXvfbTray&) = delete;

    // A file of the build tree: $ROAMLET_BUILD_DIR (set by ctest), else the tree this was built in.
    static QString BuildFile(const QString& AName);

    // Each returns false and leaves the reason in Error() when it fails.
    // Starts Xvfb (640×480, 24 bits, black root, no TCP, own authority cookie) on a free display.
    bool StartDisplay();
    // Starts trayer as a panel at the screen's top left, in TrayBackground, and waits until it
    // owns the tray selection and its panel is drawn. May be called after programs started, and
    // again after StopTray().
    bool StartTray();
    void StopTray();
    const QString& Error() const { return FError; }

    // ":N", once the display runs.
    QString DisplayName() const { return FDisplay; }
    // For programs on the display: DISPLAY, XAUTHORITY, QT_QPA_PLATFORM=xcb, a private
    // XDG_RUNTIME_DIR (callers may replace it and set other XDG_* folders), no D-Bus session bus.
    QProcessEnvironment Environment() const;

    // Starts a program with the given environment (Environment() by default). Its stderr goes to
    // the test's; stdout is left for the caller to read. The harness owns and stops it.
    QProcess* Start(const QString& AProgram, const QStringList& AArguments,
                    std::optional<QProcessEnvironment> AEnvironment = std::nullopt);

    // A screenshot of the root window; also kept as LastShot(). Null on failure (see Error()).
    QImage Grab();
    const QImage& LastShot() const { return FLastShot; }
    // Writes LastShot() as "<AName>.png" into $ROAMLET_BUILD_DIR (else the temporary folder),
    // where it outlives the harness for a look after a failure; returns the file's path.
    QString KeepLastShot(const QString& AName) const;

    // Takes screenshots until ACondition holds for one; false when ADeadline passes first.
    bool WaitForShot(const std::function<bool(const QImage&)>& ACondition,
                     std::chrono::milliseconds ADeadline = DefaultWait);

    // More than half of ARegion differs between the two shots (a window opened over it).
    static bool MostlyChanged(const QImage& ABefore, const QImage& AAfter, const QRect& ARegion);
    // The top left corner of the first place on AScreen where AIcon's opaque pixels are, and
    // where its fully transparent pixels show AShowThrough (unless nullopt). Pixels partly
    // transparent are not compared, as blending makes them depend on the ground.
    static std::optional<QPoint> FindIcon(const QImage& AScreen, const QImage& AIcon,
                                          std::optional<QRgb> AShowThrough = TrayBackground);
    // Waits until FindIcon() finds AIcon on screen.
    std::optional<QPoint> WaitForIcon(const QImage& AIcon,
                                      std::optional<QRgb> AShowThrough = TrayBackground,
                                      std::chrono::milliseconds ADeadline = DefaultWait);

    // Moves the pointer to AAt and presses and releases AButton (1 left, 2 middle, 3 right)
    // ACount times in a row (2: a double click) through the XTest extension.
    bool Click(QPoint AAt, int AButton, int ACount = 1);
    // Presses and releases each key in turn through XTest: a letter or digit, or "Return",
    // "Escape", "Down". They go where the keyboard's focus or grab is.
    bool Keys(const QStringList& AKeys);
    // The titles of the mapped top-level windows on the display.
    QStringList WindowTitles();
    // Waits until a mapped top-level window's title begins with ATitle.
    bool WaitForWindow(const QString& ATitle, std::chrono::milliseconds ADeadline = DefaultWait);

private:
    bool Fail(const QString& AMessage);
    // Runs roamlet-e2e-xgrab; its exit code, or -1 when it did not finish normally.
    int RunTool(const QStringList& AArguments, QByteArray* AOutput = nullptr);
    static std::unique_ptr<QProcess> Launch(const QString& AProgram, const QStringList& AArguments,
                                            const QProcessEnvironment& AEnvironment);
    static void Stop(QProcess& AProcess);
    QString LogOf(const QString& AName) const;

    QTemporaryDir FTemp;
    QString FDisplay;
    std::unique_ptr<QProcess> FXvfb;
    std::unique_ptr<QProcess> FTrayer;
    int FTrayStarts = 0;
    std::vector<std::unique_ptr<QProcess>> FPrograms;
    QImage FLastShot;
    QString FError;
};
