// roamlet-e2e-xgrab: a one-shot helper that end-to-end tests run against an X display, so that
// the test process itself can stay on the offscreen platform.
//
//   roamlet-e2e-xgrab grab             root window as PNG on stdout
//   roamlet-e2e-xgrab owner SELECTION  prints the owner window of a selection (0 when none);
//                                      exit status 0 only when it has an owner
//   roamlet-e2e-xgrab click X Y BUTTON moves the pointer and clicks through XTest
//
// The display comes from DISPLAY. Exit status 2 means a usage error or an X failure.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <xcb/xcb.h>
#ifdef ROAMLET_HAVE_XTEST
#include <xcb/xtest.h>
#endif

namespace {

int Fail(const char* AMessage) {
    std::fprintf(stderr, "roamlet-e2e-xgrab: %s\n", AMessage);
    return 2;
}

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int Grab() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return Fail("no screen");
    }
    const QImage shot = screen->grabWindow(0).toImage();
    if (shot.isNull()) {
        return Fail("grab failed");
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!shot.save(&buffer, "PNG")) {
        return Fail("PNG encoding failed");
    }
    if (std::fwrite(png.constData(), 1, png.size(), stdout) != size_t(png.size()) ||
        std::fflush(stdout) != 0) {
        return Fail("cannot write stdout");
    }
    return 0;
}

int Owner(const QByteArray& ASelection) {
    xcb_connection_t* c = Connection();
    if (!c) {
        return Fail("not on an X display");
    }
    const auto atomCookie = xcb_intern_atom(c, 0, ASelection.size(), ASelection.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(c, atomCookie, nullptr), &free);
    if (!atom) {
        return Fail("cannot intern the selection name");
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &free);
    if (!owner) {
        return Fail("cannot read the selection owner");
    }
    std::printf("0x%x\n", unsigned(owner->owner));
    return owner->owner != XCB_NONE ? 0 : 1;
}

int Click(int AX, int AY, int AButton) {
#ifdef ROAMLET_HAVE_XTEST
    xcb_connection_t* c = Connection();
    if (!c) {
        return Fail("not on an X display");
    }
    std::unique_ptr<xcb_test_get_version_reply_t, decltype(&free)> version(
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr), &free);
    if (!version) {
        return Fail("the X server has no XTest extension");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint8_t button = uint8_t(AButton);
    const xcb_void_cookie_t steps[] = {
        xcb_test_fake_input_checked(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(AX),
                                    int16_t(AY), 0),
        xcb_test_fake_input_checked(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                                    0),
        xcb_test_fake_input_checked(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                                    0),
    };
    for (const auto& step : steps) {
        if (xcb_generic_error_t* error = xcb_request_check(c, step)) {
            free(error);
            return Fail("XTest refused the input");
        }
    }
    return 0;
#else
    Q_UNUSED(AX);
    Q_UNUSED(AY);
    Q_UNUSED(AButton);
    return Fail("built without XTest");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && args[0] == u"grab") {
        return Grab();
    }
    if (args.size() == 2 && args[0] == u"owner") {
        return Owner(args[1].toLatin1());
    }
    if (args.size() == 4 && args[0] == u"click") {
        bool okX = false, okY = false, okButton = false;
        const int x = args[1].toInt(&okX), y = args[2].toInt(&okY), b = args[3].toInt(&okButton);
        if (okX && okY && okButton && b >= 1 && b <= 5) {
            return Click(x, y, b);
        }
    }
    return Fail("usage: grab | owner SELECTION | click X Y BUTTON");
}
