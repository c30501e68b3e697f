// roamlet-e2e-xgrab: a one-shot helper that end-to-end tests run against an X display, so that
// the test process itself can stay on the offscreen platform.
//
//   roamlet-e2e-xgrab grab             root window as PNG on stdout
//   roamlet-e2e-xgrab owner SELECTION  prints the owner window of a selection (0 when none);
//                                      exit status 0 only when it has an owner
//   roamlet-e2e-xgrab click X Y BUTTON [COUNT]
//                                      moves the pointer and clicks COUNT times (1 unless
//                                      given) through XTest
//   roamlet-e2e-xgrab key KEY...       presses and releases each key through XTest: a letter or
//                                      digit, or Return, Escape, Down
//   roamlet-e2e-xgrab windows          prints the title of each mapped top-level window, one a
//                                      line
//
// The display comes from DISPLAY. Exit status 2 means a usage error or an X failure.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <vector>
#include <xcb/xcb.h>
#ifdef ROAMLET_HAVE_XTEST
#include <xcb/xtest.h>
#endif

namespace {

// Returning the status lets a caller end with "return Fail(...)", and main passes it on as exit
// status 2. The message goes to stderr because stdout carries the result, such as the bytes of a
// PNG.
int Fail(const char* AMessage) {
    std::fprintf(stderr, "roamlet-e2e-xgrab: %s\n", AMessage);
    return 2;
}

// Null when the application does not run on X11, so callers check it before any request. The
// connection is Qt's own and must not be disconnected here.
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
    // The picture is encoded in memory first, so a failed encoding leaves stdout empty instead of
    // holding half a PNG.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!shot.save(&buffer, "PNG")) {
        return Fail("PNG encoding failed");
    }
    // fwrite may only fill the stdio buffer. Without the checked fflush, a write error would first
    // show up at exit, after status 0 had been chosen.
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
    // The 0 (only_if_exists) makes the server create an unknown atom. A selection name nobody has
    // used yet thus counts as "no owner" (status 1) and not as a failure (status 2), which lets a
    // caller poll before the owner exists.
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
    // Without an owner this prints "0x0" and returns 1.
    std::printf("0x%x\n", unsigned(owner->owner));
    return owner->owner != XCB_NONE ? 0 : 1;
}

template <class T>
using TReply = std::unique_ptr<T, decltype(&free)>;

// The title of a window: _NET_WM_NAME, else WM_NAME.
QString Title(xcb_connection_t* AC, xcb_window_t AWindow) {
    const QByteArray netName = "_NET_WM_NAME";
    TReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(AC, xcb_intern_atom(AC, 0, netName.size(), netName.constData()),
                              nullptr),
        &free);
    // If the atom could not be interned, the first round asks for property None. The server
    // refuses that, the reply is null and the loop moves on to WM_NAME.
    for (const xcb_atom_t property :
         {atom ? atom->atom : xcb_atom_t(XCB_NONE), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        // The length counts 32-bit units, so up to 4096 bytes of a title are read. Any property
        // type is accepted, since the two names usually come with different ones.
        TReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                AC, xcb_get_property(AC, 0, AWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr),
            &free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0) {
            // The value has no terminating zero, so its length must be passed along.
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
        }
    }
    return QString();
}

int Windows() {
    xcb_connection_t* c = Connection();
    if (!c) {
        return Fail("not on an X display");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // QueryTree gives only the direct children of the root, so windows nested deeper are not
    // listed.
    TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                        &free);
    if (!tree) {
        return Fail("cannot list the windows");
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        TReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            &free);
        // A window may be destroyed between the two requests; its reply is then null and it is
        // skipped. A viewable window without a title still prints an empty line.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            std::printf("%s\n", Title(c, children[i]).toUtf8().constData());
        }
    }
    return 0;
}

#ifdef ROAMLET_HAVE_XTEST
// Sends fake input events through XTest, each checked.
int FakeInput(xcb_connection_t* AC, const std::vector<xcb_void_cookie_t>& ASteps) {
    // The requests were issued by the caller, and this collects their outcome. xcb_request_check
    // waits for the server's answer, so the input has reached the server before the process exits.
    // A refusal does not end the loop: every cookie is checked, and one error is enough to make
    // the result 2.
    int result = 0;
    for (const auto& step : ASteps) {
        if (xcb_generic_error_t* error = xcb_request_check(AC, step)) {
            free(error);
            result = Fail("XTest refused the input");
        }
    }
    return result;
}

xcb_connection_t* XTestConnection() {
    xcb_connection_t* c = Connection();
    if (!c) {
        return nullptr;
    }
    // The version query doubles as the test for the extension: without XTest there is no reply,
    // and callers get null just as they do without an X display.
    TReply<xcb_test_get_version_reply_t> version(
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr), &free);
    return version ? c : nullptr;
}
#endif

int Click(int AX, int AY, int AButton, int ACount) {
#ifdef ROAMLET_HAVE_XTEST
    xcb_connection_t* c = XTestConnection();
    if (!c) {
        return Fail("no X display with the XTest extension");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint8_t button = uint8_t(AButton);
    // The motion goes first so that the presses land on the target. Detail 0 means that the
    // coordinates are absolute, here on the root window.
    std::vector<xcb_void_cookie_t> steps{xcb_test_fake_input_checked(
        c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(AX), int16_t(AY), 0)};
    // Each round adds a press and a release with no delay between them. A count of 2 makes five
    // requests: one motion, then press, release, press, release.
    for (int i = 0; i < ACount; ++i) {
        for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
            steps.push_back(
                xcb_test_fake_input_checked(c, type, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
        }
    }
    return FakeInput(c, steps);
#else
    Q_UNUSED(AX);
    Q_UNUSED(AY);
    Q_UNUSED(AButton);
    Q_UNUSED(ACount);
    return Fail("built without XTest");
#endif
}

int Keys(const QStringList& ANames) {
#ifdef ROAMLET_HAVE_XTEST
    xcb_connection_t* c = XTestConnection();
    if (!c) {
        return Fail("no X display with the XTest extension");
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    // Both ends of the keycode range are included: 8 to 255 gives 255 - 8 + 1 = 248 codes, which
    // still fits the uint8_t of the request.
    const int count = setup->max_keycode - first + 1;
    TReply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr),
        &free);
    if (!mapping) {
        return Fail("cannot read the keyboard mapping");
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // The reply is a flat table with perCode symbols for each keycode. With first = 8 and perCode
    // = 7, the row of keycode 36 starts at index (36 - 8) * 7 = 196.
    const int perCode = mapping->keysyms_per_keycode;
    std::vector<xcb_void_cookie_t> steps;
    for (const QString& name : ANames) {
        xcb_keysym_t sym = 0;
        if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 0x80) {
            // Keysyms of ASCII letters and digits equal their character codes. Lower case is
            // needed because the search below reads only the unshifted column: "Q" and "q" both
            // become 0x71, and no Shift is pressed.
            sym = name[0].toLower().unicode();
        } else if (name == u"Return") {
            sym = 0xff0d;
        } else if (name == u"Escape") {
            sym = 0xff1b;
        } else if (name == u"Down") {
            sym = 0xff54;
        } else {
            return Fail("unknown key name");
        }
        // 0 can stand for "not found" because X keycodes start at 8. The loop ends at the first
        // keycode whose unshifted symbol matches.
        int code = 0;
        for (int i = 0; i < count && code == 0; ++i) {
            code = syms[i * perCode] == sym ? first + i : 0;
        }
        if (code == 0) {
            return Fail("no key gives that symbol");
        }
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            steps.push_back(xcb_test_fake_input_checked(c, type, uint8_t(code), XCB_CURRENT_TIME,
                                                        XCB_NONE, 0, 0, 0));
        }
    }
    return FakeInput(c, steps);
#else
    Q_UNUSED(ANames);
    return Fail("built without XTest");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // This must come before QGuiApplication, which picks its platform plugin while it is
    // constructed. It overrides an inherited value such as "offscreen", with which Connection()
    // would return null.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && args[0] == u"grab") {
        return Grab();
    }
    if (args.size() == 2 && args[0] == u"owner") {
        return Owner(args[1].toLatin1());
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == u"click") {
        // okCount starts out true because the count may be left out; the other three must be set
        // by their conversions.
        bool okX = false, okY = false, okButton = false, okCount = true;
        const int x = args[1].toInt(&okX), y = args[2].toInt(&okY), b = args[3].toInt(&okButton);
        const int n = args.size() == 5 ? args[4].toInt(&okCount) : 1;
        // A value that is no number or out of range is not reported here. It falls through the
        // remaining commands to the usage error, so "click 10 10 6" ends with status 2.
        if (okX && okY && okButton && okCount && b >= 1 && b <= 5 && n >= 1 && n <= 3) {
            return Click(x, y, b, n);
        }
    }
    if (args.size() >= 2 && args[0] == u"key") {
        return Keys(args.mid(1));
    }
    if (args.size() == 1 && args[0] == u"windows") {
        return Windows();
    }
    return Fail("usage: grab | owner SELECTION | click X Y BUTTON [COUNT] | key KEY... | windows");
}
